// The internal calls of OrvikEngine.RenderTexture, sorted by method name: creation, the
// temporary pool, settings (refused with a logged line once the surfaces exist), the surfaces
// themselves and the active target. Main thread (script code). A dead receiver raises
// System.NullReferenceException as the call returns; other dead or wrong-class texture
// arguments count as null.
#include "Runtime/Export/RenderTextureBindings.h"

#include "Runtime/Export/ScriptingPropertyName.h"

#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/object.h>

namespace
{
// The exception for a dead receiver is raised only as the call returns, so native code keeps
// running after a failed lookup. Callers must test the result for null and then do nothing or
// return a neutral value such as 0 or false.
RenderTexture* RenderTextureOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<RenderTexture>(self);
}

// Bridges two pointer types: the object layer deals in ScriptingObject*, while the two calls that
// use this are declared to return MonoObject*. Only the pointer type changes.
MonoObject* Wrap(Object* object)
{
    return reinterpret_cast<MonoObject*>(ObjectToScriptingObject(object));
}

// Bits to a depth buffer format: none, 16-bit up to 16 bits, 24-bit above.
int DepthFormatFromBits(int bits)
{
    // Zero and negative counts both ask for no depth buffer. Odd counts are rounded rather than
    // refused: 1 to 16 give the 16-bit format, and 17, 24 and 32 all give the 24-bit one.
    if (bits <= 0)
        return kDepthFormatNone;
    return bits <= 16 ? kDepthFormat16 : kDepthFormat24;
}

// Undoes DepthFormatFromBits only for 0, 16 and 24. Other counts come back rounded: a script that
// sets 10 reads 16, and one that sets 32 reads 24.
int DepthBitsFromFormat(int format)
{
    switch (format)
    {
    case kDepthFormat16:
        return 16;
    case kDepthFormat24:
        return 24;
    // Takes in kDepthFormatNone as well as values not named above, so an unknown format reads as
    // no depth buffer.
    default:
        return 0;
    }
}
} // namespace

// A pooled texture of exactly these settings (a free one, else a new one); null when refused.
static MonoObject* OrvikEngine_RenderTexture_GetTemporary(int width, int height, int depthBits, int format)
{
    // The bit count is converted before the pool sees it, so requests for 17 and for 24 bits match
    // the same textures. The color format goes through as the script gave it.
    return Wrap(
        GetRenderBufferManager().GetTempBuffer(width, height, DepthFormatFromBits(depthBits), format, false, false));
}

static mono_bool OrvikEngine_RenderTexture_INTERNAL_CALL_Create(ScriptingObject* self)
{
    RenderTexture* texture = RenderTextureOf(self);
    // The null test must come first, since it keeps Create from being called through a null
    // pointer. False therefore stands for both a failed creation and a dead receiver, and only the
    // latter also raises.
    return texture != nullptr && texture->Create();
}

static mono_bool OrvikEngine_RenderTexture_INTERNAL_CALL_IsCreated(ScriptingObject* self)
{
    RenderTexture* texture = RenderTextureOf(self);
    return texture != nullptr && texture->IsCreated();
}

static void OrvikEngine_RenderTexture_INTERNAL_CALL_Release(ScriptingObject* self)
{
    if (RenderTexture* texture = RenderTextureOf(self))
        texture->Release();
}

// The wrapper is not resolved through RenderTextureOf because it gets its native texture only
// here. The steps depend on their order: the object is made and reset, then tied to the wrapper,
// and AfterLoad comes last so that it runs on a texture that already has its wrapper.
static void OrvikEngine_RenderTexture_Internal_CreateRenderTexture(ScriptingObject* wrapper)
{
    // The cast is unchecked and relies on the class ID naming RenderTexture; the two must be
    // changed together.
    RenderTexture* texture =
        static_cast<RenderTexture*>(CreateObjectFromClassId(kClassIDRenderTexture, 0, nullptr, kCreateObjectDefault));
    texture->Reset();
    ConnectScriptingObject(wrapper, texture);
    texture->AfterLoad(kAfterLoadMadeByCode);
}

static int OrvikEngine_RenderTexture_Internal_GetHeight(ScriptingObject* self)
{
    RenderTexture* texture = RenderTextureOf(self);
    return texture != nullptr ? texture->GetHeight() : 0;
}

// Half a texel where the device samples texel corners; (0, 0) on both OpenGL ES devices.
static void OrvikEngine_RenderTexture_Internal_GetTexelOffset(ScriptingObject* self, Vector2f* offset)
{
    // With a dead receiver the function leaves before writing, so the offset keeps whatever the
    // caller had put there.
    RenderTexture* texture = RenderTextureOf(self);
    if (texture == nullptr)
        return;
    // The device is asked only after IsGfxDevice confirms there is one; without a device the
    // offset is zero. Where the half texel applies, a texel size of 0.25 gives an offset of 0.125
    // on that axis.
    if (IsGfxDevice() && GetGfxDevice().UsesHalfTexelOffset())
        *offset = Vector2f(texture->GetTexelSizeX() * 0.5f, texture->GetTexelSizeY() * 0.5f);
    else
        *offset = Vector2f(0.0f, 0.0f);
}

static int OrvikEngine_RenderTexture_Internal_GetWidth(ScriptingObject* self)
{
    RenderTexture* texture = RenderTextureOf(self);
    return texture != nullptr ? texture->GetWidth() : 0;
}

// The height is passed on as given, zero and negative values included; this layer checks nothing
// but the receiver.
static void OrvikEngine_RenderTexture_Internal_SetHeight(ScriptingObject* self, int height)
{
    if (RenderTexture* texture = RenderTextureOf(self))
        texture->SetHeight(height);
}

static void OrvikEngine_RenderTexture_Internal_SetWidth(ScriptingObject* self, int width)
{
    if (RenderTexture* texture = RenderTextureOf(self))
        texture->SetWidth(width);
}

// The texture is an argument here and not a receiver, so the lookup that yields null without
// raising is used. The pool is called even then, with null.
static void OrvikEngine_RenderTexture_ReleaseTemporary(ScriptingObject* temp)
{
    GetRenderBufferManager().ReleaseTempBuffer(ScriptingObjectToNativeOrNull<RenderTexture>(temp));
}

static void OrvikEngine_RenderTexture_SetGlobalShaderProperty(ScriptingObject* self, MonoString* propertyName)
{
    // The name is turned into a property ID only once the receiver has resolved, so a dead one
    // leaves the global properties alone.
    if (RenderTexture* texture = RenderTextureOf(self))
        RenderTexture::SetGlobalTextureProperty(texture, ScriptingStringToPropertyID(propertyName));
}

static MonoObject* OrvikEngine_RenderTexture_get_active()
{
    return Wrap(RenderTexture::GetActive());
}

static int OrvikEngine_RenderTexture_get_depth(ScriptingObject* self)
{
    RenderTexture* texture = RenderTextureOf(self);
    // The bits are worked out from the stored format, as the number the script once set is not
    // kept.
    return texture != nullptr ? DepthBitsFromFormat(texture->GetDepthFormat()) : 0;
}

static mono_bool OrvikEngine_RenderTexture_get_enabled()
{
    return RenderTexture::IsEnabled();
}

static int OrvikEngine_RenderTexture_get_format(ScriptingObject* self)
{
    RenderTexture* texture = RenderTextureOf(self);
    return texture != nullptr ? texture->GetColorFormat() : 0;
}

static mono_bool OrvikEngine_RenderTexture_get_isCubemap(ScriptingObject* self)
{
    RenderTexture* texture = RenderTextureOf(self);
    return texture != nullptr && texture->GetIsCubemap();
}

static mono_bool OrvikEngine_RenderTexture_get_isPowerOfTwo(ScriptingObject* self)
{
    RenderTexture* texture = RenderTextureOf(self);
    return texture != nullptr && texture->GetIsPowerOfTwo();
}

static mono_bool OrvikEngine_RenderTexture_get_useMipMap(ScriptingObject* self)
{
    RenderTexture* texture = RenderTextureOf(self);
    return texture != nullptr && texture->HasMipMap();
}

// Null selects the back buffer.
static void OrvikEngine_RenderTexture_set_active(ScriptingObject* texture)
{
    // Because a destroyed texture counts as null here, activating one switches to the back buffer
    // instead of raising.
    RenderTexture::SetActive(ScriptingObjectToNativeOrNull<RenderTexture>(texture), -1);
}

static void OrvikEngine_RenderTexture_set_depth(ScriptingObject* self, int bits)
{
    if (RenderTexture* texture = RenderTextureOf(self))
        texture->SetDepthFormat(DepthFormatFromBits(bits));
}

// Acts on one setting shared by all render textures, hence no receiver. Any nonzero mono_bool
// counts as true, here and in the other flag setters.
static void OrvikEngine_RenderTexture_set_enabled(mono_bool enabled)
{
    RenderTexture::SetEnabled(enabled != 0);
}

static void OrvikEngine_RenderTexture_set_format(ScriptingObject* self, int format)
{
    if (RenderTexture* texture = RenderTextureOf(self))
        texture->SetColorFormat(format);
}

static void OrvikEngine_RenderTexture_set_isCubemap(ScriptingObject* self, mono_bool cube)
{
    if (RenderTexture* texture = RenderTextureOf(self))
        texture->SetIsCubemap(cube != 0);
}

static void OrvikEngine_RenderTexture_set_isPowerOfTwo(ScriptingObject* self, mono_bool powerOfTwo)
{
    if (RenderTexture* texture = RenderTextureOf(self))
        texture->SetIsPowerOfTwo(powerOfTwo != 0);
}

static void OrvikEngine_RenderTexture_set_useMipMap(ScriptingObject* self, mono_bool mipMap)
{
    if (RenderTexture* texture = RenderTextureOf(self))
        texture->SetUseMipMap(mipMap != 0);
}

// Each row names the namespace, class and method that also make up the function's name above. The
// functions are static, so one without a row here cannot be reached from scripts.
static const InternalCallEntry kRenderTextureBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, GetTemporary),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, INTERNAL_CALL_Create),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, INTERNAL_CALL_IsCreated),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, INTERNAL_CALL_Release),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, Internal_CreateRenderTexture),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, Internal_GetHeight),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, Internal_GetTexelOffset),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, Internal_GetWidth),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, Internal_SetHeight),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, Internal_SetWidth),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, ReleaseTemporary),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, SetGlobalShaderProperty),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, get_active),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, get_depth),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, get_enabled),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, get_format),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, get_isCubemap),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, get_isPowerOfTwo),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, get_useMipMap),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, set_active),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, set_depth),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, set_enabled),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, set_format),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, set_isCubemap),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, set_isPowerOfTwo),
    ORVIK_INTERNAL_CALL(OrvikEngine, RenderTexture, set_useMipMap),
};

// A const at namespace scope stays private to its source file unless declared extern, so the
// header included at the top has to carry that declaration.
const InternalCallTable kRenderTextureBindings = ORVIK_INTERNAL_CALL_TABLE(kRenderTextureBindingsEntries);
