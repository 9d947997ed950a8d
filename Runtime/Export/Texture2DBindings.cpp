// The internal calls of OrvikEngine.Texture2D, sorted by method name: creation, pixel reads and
// writes, uploads, resizing, image files, screen reads and atlas packing. Main thread (script
// code).
//
// Pixel calls first check that the texture keeps its pixels (readable), then, for reads, that
// scripts may read them; either refusal raises and touches nothing. Colour results cross through
// an out pointer. A dead receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/Texture2DBindings.h"

#include "Runtime/Export/GraphicsScriptingState.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/ImageFiles.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Graphics/TexturePacking.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <vector>

namespace
{

Texture2D* Texture2DOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<Texture2D>(self);
}

// True when it raised: the caller returns at once.
bool RaiseUnlessReadable(const Texture2D& texture)
{
    if (texture.IsReadable())
        return false;
    RaiseOrvikException("Texture '%s' is not readable, the texture memory can not be accessed from scripts. You can "
                        "make the texture readable in its import settings.",
                        texture.GetName());
    return true;
}

// Readable, then read-allowed.
bool RaiseUnlessScriptsMayRead(const Texture2D& texture)
{
    if (RaiseUnlessReadable(texture))
        return true;
    if (texture.IsReadAllowed())
        return false;
    RaiseSecurityException("No read access to the texture data: %s", texture.GetName());
    return true;
}
} // namespace

// The block at (x, y) of a mip level; null when its colour count does not fit 32 bits, and null
// (after the texture's out-of-bounds error) for a block wider or taller than the whole texture:
// no level holds it, and an array for it would cost what the script asked for, not what the
// texture has.
static MonoArray* OrvikEngine_Texture2D_GetPixels(ScriptingObject* self, int x, int y, int blockWidth, int blockHeight,
                                                  int mipLevel)
{
    Texture2D* texture = Texture2DOf(self);
    if (texture == nullptr || RaiseUnlessScriptsMayRead(*texture))
        return nullptr;
    const int64_t count = static_cast<int64_t>(blockWidth) * blockHeight;
    if (count != static_cast<int32_t>(count) || count < 0)
        return nullptr;
    if (count > 0 && (blockWidth > texture->GetDataWidth() || blockHeight > texture->GetDataHeight()))
    {
        // Refused by its bounds check before anything is written.
        texture->GetPixels(x, y, blockWidth, blockHeight, mipLevel, nullptr, 0);
        return nullptr;
    }
    MonoArray* colors =
        mono_array_new(mono_domain_get(), GetCommonScriptingClasses().m_Color, static_cast<size_t>(count));
    if (colors == nullptr)
        return RaiseOutOfMemoryException(), nullptr;
    if (count > 0)
        texture->GetPixels(x, y, blockWidth, blockHeight, mipLevel, GetManagedArrayData<ColorRGBAf>(colors), 0);
    return colors;
}

static void OrvikEngine_Texture2D_INTERNAL_CALL_Compress(ScriptingObject* self, mono_bool highQuality)
{
    if (Texture2D* texture = Texture2DOf(self))
        texture->Compress(highQuality != 0);
}

// White when the pixel cannot be read.
static void OrvikEngine_Texture2D_INTERNAL_CALL_GetPixel(ScriptingObject* self, int x, int y, ColorRGBAf* color)
{
    Texture2D* texture = Texture2DOf(self);
    if (texture == nullptr || RaiseUnlessScriptsMayRead(*texture))
        return;
    *color = texture->GetPixel(0, x, y);
}

static void OrvikEngine_Texture2D_INTERNAL_CALL_GetPixelBilinear(ScriptingObject* self, float u, float v,
                                                                 ColorRGBAf* color)
{
    Texture2D* texture = Texture2DOf(self);
    if (texture == nullptr || RaiseUnlessScriptsMayRead(*texture))
        return;
    *color = texture->GetPixelBilinear(0, u, v);
}

// Readable first, then whether scripts may read the screen at all (not after a downloaded
// picture without cross-domain permission was put into a texture).
static void OrvikEngine_Texture2D_INTERNAL_CALL_ReadPixels(ScriptingObject* self, const Rectf* source, int destX,
                                                           int destY, mono_bool recalculateMipMaps)
{
    Texture2D* texture = Texture2DOf(self);
    if (texture == nullptr || RaiseUnlessReadable(*texture))
        return;
    if (!IsScreenReadAllowed())
        return RaiseSecurityException("%s", "Reading from the screen is not allowed when you have used a downloaded "
                                            "texture without proper crossdomain.xml authorization");
    const bool flipped = IsGfxDevice() && GetGfxDevice().IsFramebufferFlippedY();
    texture->ReadPixels(0, static_cast<int>(source->x), static_cast<int>(source->y), static_cast<int>(source->width),
                        static_cast<int>(source->height), destX, destY, flipped, recalculateMipMaps != 0);
}

// The texture checks readability itself here ("Texture is not readable.").
static mono_bool OrvikEngine_Texture2D_INTERNAL_CALL_Resize(ScriptingObject* self, int width, int height, int format,
                                                            mono_bool hasMipMap)
{
    Texture2D* texture = Texture2DOf(self);
    return texture != nullptr && texture->Resize(width, height, static_cast<TextureFormat>(format), hasMipMap != 0);
}

static void OrvikEngine_Texture2D_INTERNAL_CALL_SetPixel(ScriptingObject* self, int x, int y, const ColorRGBAf* color)
{
    Texture2D* texture = Texture2DOf(self);
    if (texture == nullptr || RaiseUnlessReadable(*texture))
        return;
    texture->SetPixel(0, x, y, *color);
}

// A failed allocation destroys the half-made texture before the exception.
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

static mono_bool OrvikEngine_Texture2D_Internal_ResizeWH(ScriptingObject* self, int width, int height)
{
    Texture2D* texture = Texture2DOf(self);
    if (texture == nullptr || RaiseUnlessReadable(*texture))
        return false;
    return texture->Resize(width, height, texture->GetTextureFormat(), texture->HasMipMap());
}

static void OrvikEngine_Texture2D_Apply(ScriptingObject* self, mono_bool updateMipmaps, mono_bool makeNoLongerReadable)
{
    Texture2D* texture = Texture2DOf(self);
    if (texture == nullptr || RaiseUnlessReadable(*texture))
        return;
    texture->Apply(updateMipmaps != 0, makeNoLongerReadable != 0);
}

// Null when the texture is neither ARGB32 nor RGB24 (the texture logs why).
static MonoArray* OrvikEngine_Texture2D_EncodeToPNG(ScriptingObject* self)
{
    Texture2D* texture = Texture2DOf(self);
    if (texture == nullptr || RaiseUnlessScriptsMayRead(*texture))
        return nullptr;
    std::vector<uint8_t> png;
    if (!texture->EncodeToPNG(png))
        return nullptr;
    return CreateManagedArray(png.data(), png.size(), mono_get_byte_class());
}

// False when no decoder takes the bytes: the texture then holds the 8 x 8 RGB24 question mark.
static mono_bool OrvikEngine_Texture2D_LoadImage(ScriptingObject* self, MonoArray* data)
{
    Texture2D* texture = Texture2DOf(self);
    if (texture == nullptr)
        return false;
    const size_t length = GetManagedArrayLengthOrZero(data);
    const void* bytes = length != 0 ? GetManagedArrayElements(data) : nullptr;
    return LoadImageIntoTexture(*texture, bytes, length);
}

// One rectangle per entry, in order; textures that are not readable are logged and packed as
// missing (an empty rectangle). Null when the textures do not fit.
static MonoArray* OrvikEngine_Texture2D_PackTextures(ScriptingObject* self, MonoArray* textures, int padding,
                                                     int maximumAtlasSize, mono_bool makeNoLongerReadable)
{
    Texture2D* atlas = Texture2DOf(self);
    if (atlas == nullptr)
        return nullptr;
    const size_t count = GetManagedArrayLengthOrZero(textures);
    std::vector<Texture2D*> entries(count, nullptr);
    for (size_t i = 0; i < count; ++i)
    {
        Texture2D* texture =
            ScriptingObjectToNativeOrNull<Texture2D>(GetManagedArrayData<ScriptingObject*>(textures)[i]);
        if (texture != nullptr && !texture->IsReadable())
        {
            LogAtSite(kLogSiteGraphicsBinding, "Texture atlas needs textures to have Readable flag set!", kLogModeError,
                      texture->GetInstanceID());
            texture = nullptr;
        }
        entries[i] = texture;
    }
    std::vector<Rectf> rects(count, Rectf(0.0f, 0.0f, 0.0f, 0.0f));
    if (!PackTextures(*atlas, maximumAtlasSize, static_cast<int>(count), entries.data(), rects.data(), padding,
                      makeNoLongerReadable != 0))
        return nullptr;
    return CreateManagedArray(rects.data(), count, GetCommonScriptingClasses().m_Rect);
}

// The array's own length goes with it: the texture refuses one shorter than the block.
static void OrvikEngine_Texture2D_SetPixels(ScriptingObject* self, int x, int y, int blockWidth, int blockHeight,
                                            MonoArray* colors, int mipLevel)
{
    Texture2D* texture = Texture2DOf(self);
    if (texture == nullptr || RaiseUnlessReadable(*texture))
        return;
    const size_t count = GetManagedArrayLengthOrZero(colors);
    const ColorRGBAf* data = count != 0 ? GetManagedArrayData<ColorRGBAf>(colors) : nullptr;
    texture->SetPixels(x, y, blockWidth, blockHeight, data, static_cast<int>(count), mipLevel, 0);
}

static int OrvikEngine_Texture2D_get_format(ScriptingObject* self)
{
    Texture2D* texture = Texture2DOf(self);
    return texture != nullptr ? texture->GetTextureFormat() : 0;
}

static int OrvikEngine_Texture2D_get_mipmapCount(ScriptingObject* self)
{
    Texture2D* texture = Texture2DOf(self);
    return texture != nullptr ? texture->CountMipmaps() : 0;
}

static const InternalCallEntry kTexture2DBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, Apply),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, EncodeToPNG),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, GetPixels),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, INTERNAL_CALL_Compress),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, INTERNAL_CALL_GetPixel),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, INTERNAL_CALL_GetPixelBilinear),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, INTERNAL_CALL_ReadPixels),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, INTERNAL_CALL_Resize),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, INTERNAL_CALL_SetPixel),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, Internal_Create),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, Internal_ResizeWH),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, LoadImage),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, PackTextures),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, SetPixels),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, get_format),
    ORVIK_INTERNAL_CALL(OrvikEngine, Texture2D, get_mipmapCount),
};

const InternalCallTable kTexture2DBindings = ORVIK_INTERNAL_CALL_TABLE(kTexture2DBindingsEntries);
