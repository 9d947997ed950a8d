// Cubemap: allocation checks and the upload of the six faces.
#include "Runtime/Graphics/CubemapTexture.h"

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Math/PowerOfTwo.h"
#include "Runtime/Utilities/LogAssert.h"

// Restricts a Texture2D to six square power-of-two faces and hands them to the device as one cube
// texture. Both AllocateImage forms end in the base class's five-argument version with a count of
// six, after the shape checks. UploadToDevice checks the shape again, since a texture read from a
// file need not have passed through them.
ORVIK_IMPLEMENT_CLASS(Cubemap);

Cubemap::Cubemap(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode)
{
}

bool Cubemap::AllocateImage(int width, int height, TextureFormat format, bool hasMipMap)
{
    // Tested before squareness, so 64 x 48 is reported as a non-power of two size. Both refusals
    // return before the base class touches the existing buffer.
    if (!::IsPowerOfTwo(width) || !::IsPowerOfTwo(height))
    {
        ErrorStringObject("Texture has non-power of two size", GetInstanceID());
        return false;
    }
    if (width != height)
    {
        ErrorStringObject("Cubemap faces must be square", GetInstanceID());
        return false;
    }
    // The Super qualifier matters: an unqualified five-argument call would reach the override
    // below, which calls back here without end.
    return Super::AllocateImage(width, width, format, hasMipMap, 6);
}

bool Cubemap::AllocateImage(int width, int height, TextureFormat format, bool hasMipMap, int)
{
    return AllocateImage(width, height, format, hasMipMap);
}

void Cubemap::UploadToDevice(bool reupload)
{
    if (!IsGfxDevice() || !GetDeviceCaps().m_HasCubeMap)
        return;
    if (GetRawImageData() == nullptr)
    {
        ErrorStringObject("No Texture memory available to upload", GetInstanceID());
        return;
    }
    // This only logs; the stricter test below decides whether the upload stops.
    if (GetGLWidth() != GetGLHeight() || GetImageCount() != 6)
        ErrorStringObject("GetGLWidth() != GetGLHeight() || m_ImageCount != 6", GetInstanceID());
    // The device reads six faces of GL width squared: a file's other shapes hold less than that.
    if (GetImageCount() < 6 || GetDataWidth() != GetGLWidth() || GetDataHeight() != GetGLWidth())
        return;
    GetGfxDevice().UploadTextureCube(GetTextureID(), GetRawImageData(), GetCompleteImageSize(), GetGLWidth(),
                                     CountGLMipmaps(), GetTextureFormat());
    // Set before ApplySettings so that the clamp is part of what gets applied.
    m_TextureSettings.m_WrapMode = kTexWrapClamp;
    ApplySettings();
    SetUploaded(true);
}
