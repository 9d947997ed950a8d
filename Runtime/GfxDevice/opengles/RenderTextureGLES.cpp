// RenderTextureGLES: the render surfaces of ES 1.1.
#include "Runtime/GfxDevice/opengles/RenderTextureGLES.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/RenderTargetsGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace
{
// Makes the GL storage behind render textures for ES 1.1. Both creators test the device
// capabilities first, allocate the surface record, clear old GL errors, specify the storage with
// no pixel data, then hand the record and its estimated size to FinishRenderSurfaceGLES, which
// supplies the result. The byte count is zeroed on entry, so early exits report 0. A texture name
// of 0 means there is no texture to fill: colour then gets no storage here, and depth gets a
// renderbuffer unless its format is none.
bool SurfaceAllowed(int width, int height, bool isPowerOfTwo)
{
    const DeviceCapabilities& caps = GetDeviceCaps();
    return caps.m_HasRenderToTexture && (isPowerOfTwo || caps.m_HasNPOTRenderTexture) && width > 0 && height > 0;
}
} // namespace

RenderSurface* CreateRenderColorSurfaceGLES(GfxDeviceGLES& device, unsigned textureID, int width, int height,
                                            int colorFormat, bool isPowerOfTwo, bool isCube, bool mipmaps,
                                            int64_t& bytes)
{
    bytes = 0;
    const DeviceCapabilities& caps = GetDeviceCaps();
    // The range test on colorFormat must come before the table lookup, which uses it as an index.
    // Rejecting here, before the record is allocated, leaves nothing to release.
    if (!SurfaceAllowed(width, height, isPowerOfTwo) || isCube || colorFormat < 0 || colorFormat >= kRTFormatCount ||
        !caps.m_SupportsRenderTextureFormat[colorFormat])
        return nullptr;
    RenderSurface* surface = NewRenderSurfaceGLES(textureID, width, height, isPowerOfTwo, true, colorFormat);
    // A mipmap request is dropped without an error when the device cannot generate mipmaps for
    // render textures; the surface then has one level.
    surface->m_Mipmaps = mipmaps && caps.m_HasAutoMipMapsForRenderTextures;
    if (IsDepthRenderTextureFormat(colorFormat) || textureID == 0)
        return surface;

    GLenum format = GL_RGBA, type = GL_UNSIGNED_BYTE;
    int bytesPerPixel = GetRenderTextureColorFormatGLES(colorFormat, format, type);
    // Formats outside the table are stored as ARGB32.
    if (bytesPerPixel == 0)
        format = GL_RGBA, type = GL_UNSIGNED_BYTE, bytesPerPixel = 4;
    GLESEntryPoints& gl = GetGLES();
    ClearGLErrorsGLES();
    device.SetTexture(0, textureID, kTexDim2D);
    SetNearestClampSamplingGLES();
    gl.TexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, type, nullptr);
    // Widening before the first multiplication keeps the whole product in 64 bits.
    int64_t made = static_cast<int64_t>(width) * height * bytesPerPixel;
    if (surface->m_Mipmaps)
    {
        // Level 0 must already have its size, because the chain is derived from it.
        gl.GenerateMipmap(GL_TEXTURE_2D);
        // Each level has a quarter of the pixels above it, so the chain adds about a third: 64x64
        // at 4 bytes is 16384 + 5461 = 21845.
        made += made / 3;
    }
    return FinishRenderSurfaceGLES(surface, made, bytes);
}

RenderSurface* CreateRenderDepthSurfaceGLES(GfxDeviceGLES& device, unsigned textureID, int width, int height,
                                            int depthFormat, bool isPowerOfTwo, int64_t& bytes)
{
    bytes = 0;
    if (!SurfaceAllowed(width, height, isPowerOfTwo))
        return nullptr;
    GLESEntryPoints& gl = GetGLES();
    RenderSurface* surface = NewRenderSurfaceGLES(textureID, width, height, isPowerOfTwo, false, depthFormat);
    ClearGLErrorsGLES();
    int64_t made = 0;
    if (textureID != 0)
    {
        device.SetTexture(0, textureID, kTexDim2D);
        // Drivers without GL_OES_depth_texture refuse this; the surface is then not made.
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16_OES, width, height, 0, GL_DEPTH_COMPONENT16_OES,
                      GL_UNSIGNED_BYTE, nullptr);
        made = static_cast<int64_t>(width) * height * 2;
    }
    else if (depthFormat != kDepthFormatNone)
    {
        const bool is16 = depthFormat == kDepthFormat16;
        gl.GenRenderbuffers(1, &surface->m_RenderBuffer);
        gl.BindRenderbuffer(GL_RENDERBUFFER_OES, surface->m_RenderBuffer);
        gl.RenderbufferStorage(GL_RENDERBUFFER_OES, is16 ? GL_DEPTH_COMPONENT16_OES : GL_DEPTH_COMPONENT24_OES, width,
                               height);
        // Depth other than 16-bit is counted at 4 bytes a pixel, so 256x256 gives 262144 bytes
        // against 131072 for 16-bit.
        made = static_cast<int64_t>(width) * height * (is16 ? 2 : 4);
    }
    return FinishRenderSurfaceGLES(surface, made, bytes);
}
