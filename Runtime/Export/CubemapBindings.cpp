// The internal calls of OrvikEngine.Cubemap, sorted by method name. The face is the image index
// of the texture's pixel operations, which make their own checks (no readable test here). Main
// thread (script code). A dead receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/CubemapBindings.h"

#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Graphics/CubemapTexture.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <algorithm>

namespace
{
Cubemap* CubemapOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<Cubemap>(self);
}

// The side of a face at a mip level: shifts of 32 and above count as 31; at least 1.
int FaceSize(const Cubemap& cubemap, int mipLevel)
{
    const int shift = std::min(std::max(mipLevel, 0), 31);
    return std::max(cubemap.GetDataWidth() >> shift, 1);
}
} // namespace

static void OrvikEngine_Cubemap_Apply(ScriptingObject* self, mono_bool updateMipmaps)
{
    Cubemap* cubemap = CubemapOf(self);
    if (cubemap == nullptr)
        return;
    if (updateMipmaps)
        cubemap->ApplyAndRebuildMipMaps();
    else
        cubemap->ApplyKeepMipMaps();
}

// The whole face at a mip level.
static MonoArray* OrvikEngine_Cubemap_GetPixels(ScriptingObject* self, int face, int mipLevel)
{
    Cubemap* cubemap = CubemapOf(self);
    if (cubemap == nullptr)
        return nullptr;
    const int size = FaceSize(*cubemap, mipLevel);
    MonoArray* colors =
        mono_array_new(mono_domain_get(), GetCommonScriptingClasses().m_Color, static_cast<size_t>(size) * size);
    cubemap->GetPixels(0, 0, size, size, mipLevel, GetManagedArrayData<ColorRGBAf>(colors), face);
    return colors;
}

static void OrvikEngine_Cubemap_INTERNAL_CALL_GetPixel(ScriptingObject* self, int face, int x, int y, ColorRGBAf* color)
{
    if (Cubemap* cubemap = CubemapOf(self))
        *color = cubemap->GetPixel(face, x, y);
}

static void OrvikEngine_Cubemap_INTERNAL_CALL_SetPixel(ScriptingObject* self, int face, int x, int y,
                                                       const ColorRGBAf* color)
{
    if (Cubemap* cubemap = CubemapOf(self))
        cubemap->SetPixel(face, x, y, *color);
}

// Six square faces of `size`; refused parameters destroy the half-made cube map first.
static void OrvikEngine_Cubemap_Internal_Create(ScriptingObject* wrapper, int size, int format, mono_bool mipmap)
{
    Cubemap* cubemap =
        static_cast<Cubemap*>(CreateObjectFromClassId(kClassIDCubemap, 0, nullptr, kCreateObjectDefault));
    cubemap->Reset();
    if (!cubemap->AllocateImage(size, size, static_cast<TextureFormat>(format), mipmap != 0))
    {
        DestroyEngineObject(cubemap);
        return RaiseOrvikException("Failed to create texture because of invalid parameters.");
    }
    ConnectScriptingObject(wrapper, cubemap);
    cubemap->AfterLoad(kAfterLoadMadeByCode);
}

// The whole face; the array's length goes with it, so a short array is refused
// ("Array size must be at least width*height").
static void OrvikEngine_Cubemap_SetPixels(ScriptingObject* self, MonoArray* colors, int face, int mipLevel)
{
    Cubemap* cubemap = CubemapOf(self);
    if (cubemap == nullptr)
        return;
    const int size = FaceSize(*cubemap, mipLevel);
    const size_t count = GetManagedArrayLengthOrZero(colors);
    const ColorRGBAf* data = count != 0 ? GetManagedArrayData<ColorRGBAf>(colors) : nullptr;
    cubemap->SetPixels(0, 0, size, size, data, static_cast<int>(count), mipLevel, face);
}

static int OrvikEngine_Cubemap_get_format(ScriptingObject* self)
{
    Cubemap* cubemap = CubemapOf(self);
    return cubemap != nullptr ? cubemap->GetTextureFormat() : 0;
}

static const InternalCallEntry kCubemapBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Cubemap, Apply),
    ORVIK_INTERNAL_CALL(OrvikEngine, Cubemap, GetPixels),
    ORVIK_INTERNAL_CALL(OrvikEngine, Cubemap, INTERNAL_CALL_GetPixel),
    ORVIK_INTERNAL_CALL(OrvikEngine, Cubemap, INTERNAL_CALL_SetPixel),
    ORVIK_INTERNAL_CALL(OrvikEngine, Cubemap, Internal_Create),
    ORVIK_INTERNAL_CALL(OrvikEngine, Cubemap, SetPixels),
    ORVIK_INTERNAL_CALL(OrvikEngine, Cubemap, get_format),
};

const InternalCallTable kCubemapBindings = ORVIK_INTERNAL_CALL_TABLE(kCubemapBindingsEntries);
