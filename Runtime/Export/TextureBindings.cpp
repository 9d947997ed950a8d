// The internal calls of OrvikEngine.Texture and OrvikEngine.Texture2D, sorted by class and method
// name. Main thread (script code). A dead receiver raises System.NullReferenceException as the
// call returns.
#include "Runtime/Export/TextureBindings.h"

#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"

#include <mono/metadata/object.h>

static int OrvikEngine_Texture_Internal_GetHeight(ScriptingObject* texture)
{
    Texture* self = ScriptingObjectToNative<Texture>(texture);
    return self != nullptr ? self->GetDataHeight() : 0;
}

static int OrvikEngine_Texture_Internal_GetWidth(ScriptingObject* texture)
{
    Texture* self = ScriptingObjectToNative<Texture>(texture);
    return self != nullptr ? self->GetDataWidth() : 0;
}

static void OrvikEngine_Texture2D_INTERNAL_CALL_GetPixel(ScriptingObject* self, int x, int y, ColorRGBAf* color)
{
    *color = ColorRGBAf(0, 0, 0, 0);
    Texture2D* texture = ScriptingObjectToNative<Texture2D>(self);
    if (texture == nullptr)
        return;
    if (!texture->IsReadable())
        return RaiseOrvikException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. "
                                   "You can make the texture readable in its import settings.",
                                   texture->GetName());
    if (!texture->IsReadAllowed())
        return RaiseSecurityException("No read access to the texture data: %s", texture->GetName());
    *color = texture->GetPixel(0, x, y);
}

static void OrvikEngine_Texture2D_Internal_Create(ScriptingObject* wrapper, int width, int height, int format,
                                                  mono_bool mipmap)
{
    Texture2D* texture =
        static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault));
    texture->Reset();
    if (!texture->AllocateImage(width, height, static_cast<TextureFormat>(format), mipmap != 0, 1))
    {
        DestroyEngineObject(texture);
        return RaiseOrvikException("Failed to create texture because of invalid parameters.");
    }
    ConnectScriptingObject(wrapper, texture);
    texture->AfterLoad(kAfterLoadMadeByCode);
}

static mono_bool OrvikEngine_Texture2D_LoadImage(ScriptingObject* self, MonoArray* data)
{
    Texture2D* texture = ScriptingObjectToNative<Texture2D>(self);
    if (texture == nullptr)
        return false;
    const size_t length = data != nullptr ? mono_array_length(data) : 0;
    const void* bytes = length != 0 ? mono_array_addr_with_size(data, 1, 0) : nullptr;
    return LoadImageIntoTexture(*texture, bytes, length);
}

static int OrvikEngine_Texture2D_get_format(ScriptingObject* self)
{
    Texture2D* texture = ScriptingObjectToNative<Texture2D>(self);
    return texture != nullptr ? texture->GetTextureFormat() : 0;
}

static const InternalCallEntry kEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture, Internal_GetHeight),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture, Internal_GetWidth),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, INTERNAL_CALL_GetPixel),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, Internal_Create),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, LoadImage),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, get_format),
};

const InternalCallTable kTextureBindings = ORVIK_INTERNAL_CALL_TABLE(kEntries);
