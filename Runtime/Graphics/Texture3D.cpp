// Texture3D: allocation checks and the upload of the slices.
#include "Runtime/Graphics/Texture3D.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/PowerOfTwo.h"
#include "Runtime/Utilities/LogAssert.h"

// Holds a 3D texture to power-of-two sides, then hands its whole slice buffer to the device in one
// call, with the slice count as depth.
ORVIK_IMPLEMENT_CLASS(Texture3D);

Texture3D::Texture3D(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode)
{
}

bool Texture3D::AllocateImage(int width, int height, TextureFormat format, bool hasMipMap, int depth)
{
    // All three sides are checked before the base call, so a refusal leaves the current image
    // untouched.
    if (!::IsPowerOfTwo(width) || !::IsPowerOfTwo(height) || !::IsPowerOfTwo(depth))
    {
        ErrorStringObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    return Super::AllocateImage(width, height, format, hasMipMap, depth);
}

int Texture3D::CountGLMipmaps3D() const
{
    // The largest side decides: 16 x 16 x 64 gives 7 levels.
    return HasMipMap() ? CalculateMipMapCount(GetGLWidth(), GetGLHeight(), GetImageCount()) : 1;
}

void Texture3D::UploadToDevice(bool reupload)
{
    if (GetRawImageData() == nullptr)
    {
        ErrorStringObject("No Texture memory available to upload", GetInstanceID());
        return;
    }
    // Without a device this returns quietly, and the texture is not marked uploaded.
    if (!IsGfxDevice())
        return;
    GetGfxDevice().UploadTexture3D(GetTextureID(), GetRawImageData(), GetGLWidth(), GetGLHeight(), GetImageCount(),
                                   GetTextureFormat(), CountGLMipmaps3D(), reupload ? 1u : 0u);
    ApplySettings();
    SetUploaded(true);
}
