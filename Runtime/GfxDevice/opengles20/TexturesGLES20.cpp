// TexturesGLES20: the render surfaces of ES 2.0.
#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/RenderTargetsGLES.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/PixelConversion.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// Creates the storage behind render textures: a colour surface or a depth surface, held either by
// a texture the caller already named or by a renderbuffer made here. Both creators take the same
// path: check capabilities and size, create the surface record, clear old GL errors, allocate,
// then hand the record and its byte count to FinishRenderSurfaceGLES. A request refused by the
// first checks returns null before any GL call, with bytes at 0. They need a current GL context
// and bind textures on unit 0 as a side effect.
const GLenum kGLDepthStencil = 0x84F9;     // GL_DEPTH_STENCIL_OES
const GLenum kGLUnsignedInt24_8 = 0x84FA;  // GL_UNSIGNED_INT_24_8_OES
const GLenum kGLDepth24Stencil8 = 0x88F0;  // GL_DEPTH24_STENCIL8_OES
const GLenum kGLDepthComponent24 = 0x81A6; // GL_DEPTH_COMPONENT24_OES
} // namespace

RenderSurface* CreateRenderColorSurfaceGLES20(GfxDevice& device, unsigned textureID, int width, int height,
                                              bool isPowerOfTwo, int colorFormat, bool mipmaps, bool isCube,
                                              int64_t& bytes)
{
    bytes = 0;
    const DeviceCapabilities& caps = GetDeviceCaps();
    // The range test on colorFormat has to stay ahead of the capability lookup, which uses it as
    // an array index.
    if (!caps.m_HasRenderToTexture || (!isPowerOfTwo && !caps.m_HasNPOTRenderTexture) || width <= 0 || height <= 0 ||
        colorFormat < 0 || colorFormat >= kRTFormatCount || !caps.m_SupportsRenderTextureFormat[colorFormat])
        return nullptr;

    GLESEntryPoints& gl = GetGLES();
    RenderSurface* surface = NewRenderSurfaceGLES(textureID, width, height, isPowerOfTwo, true, colorFormat);
    surface->m_IsCube = isCube;
    // A mip-map request is dropped silently when the device cannot generate them for render
    // textures, so the code below tests this field and not the parameter.
    surface->m_Mipmaps = mipmaps && caps.m_HasAutoMipMapsForRenderTextures;
    // Drops errors left by earlier calls, so that they are not taken for a refusal of the storage
    // requested below.
    ClearGLErrorsGLES();

    int64_t made = 0;
    if (IsDepthRenderTextureFormat(colorFormat))
    {
        // Depth-only targets still need a colour attachment to be complete.
        gl.GenRenderbuffers(1, &surface->m_RenderBuffer);
        gl.BindRenderbuffer(GL_RENDERBUFFER, surface->m_RenderBuffer);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA4, width, height);
        made = static_cast<int64_t>(width) * height * 4;
    }
    else if (textureID != 0)
    {
        GLenum format = 0, type = 0;
        // A result of 0 means there is no GL format for this colour format: nothing is allocated
        // and made stays 0.
        const int bytesPerPixel = GetRenderTextureColorFormatGLES(colorFormat, format, type);
        device.SetTexture(0, textureID, isCube ? kTexDimCube : kTexDim2D);
        if (bytesPerPixel != 0)
        {
            // Widened before multiplying, because 32768 x 32768 x 4 is 2^32 and would overflow a
            // 32-bit int.
            const int64_t faceBytes = static_cast<int64_t>(width) * height * bytesPerPixel;
            if (isCube)
            {
                // The six face targets are consecutive enum values starting at positive X. ES 2.0
                // wants the internal format equal to the pixel format, hence format is passed
                // twice.
                for (int face = 0; face < 6; ++face)
                    gl.TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, format, width, height, 0, format, type,
                                  nullptr);
                made = faceBytes * 6;
            }
            else
            {
                gl.TexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, type, nullptr);
                SetNearestClampSamplingGLES();
                made = faceBytes;
                if (surface->m_Mipmaps)
                {
                    ConsolePrintf(
                        "WARNING: Render target created with mip-map chain - potential performance penalty!\n");
                    gl.GenerateMipmap(GL_TEXTURE_2D);
                    // The levels below the base add about a third: a 256 x 256 target at 4 bytes
                    // is 262144 bytes, and its chain is counted as 87381 more.
                    made += faceBytes / 3;
                }
            }
        }
    }
    return FinishRenderSurfaceGLES(surface, made, bytes);
}

RenderSurface* CreateRenderDepthSurfaceGLES20(GfxDevice& device, unsigned textureID, int width, int height,
                                              int depthFormat, bool isShadowMap, int64_t& bytes)
{
    bytes = 0;
    const DeviceCapabilities& caps = GetDeviceCaps();
    // Shadow maps count as power-of-two, here and in the surface record below, so only other depth
    // surfaces need NPOT support.
    if (!caps.m_HasRenderToTexture || (!isShadowMap && !caps.m_HasNPOTRenderTexture) || width <= 0 || height <= 0)
        return nullptr;

    GLESEntryPoints& gl = GetGLES();
    GLenum renderBufferFormat = GL_DEPTH_COMPONENT16, textureFormat = GL_DEPTH_COMPONENT, textureType = GL_UNSIGNED_INT;
    int bytesPerPixel = 2;
    // Packed depth-stencil is preferred over plain 24-bit depth. A 24-bit request on a device with
    // neither keeps the 16-bit defaults above, without an error.
    if (depthFormat == kDepthFormat24 && caps.m_HasPackedDepthStencil)
    {
        renderBufferFormat = kGLDepth24Stencil8;
        textureFormat = kGLDepthStencil;
        textureType = kGLUnsignedInt24_8;
        // 24 depth bits and 8 stencil bits share one 32-bit word.
        bytesPerPixel = 4;
    }
    else if (depthFormat == kDepthFormat24 && caps.m_HasDepth24)
    {
        // GL refuses unsigned bytes for depth textures; 32-bit integers give 24 bits or more.
        renderBufferFormat = kGLDepthComponent24;
        textureType = GL_UNSIGNED_INT;
        bytesPerPixel = 4;
    }

    RenderSurface* surface = NewRenderSurfaceGLES(textureID, width, height, isShadowMap, false, depthFormat);
    ClearGLErrorsGLES();

    int64_t made = 0;
    if (textureID == 0)
    {
        // Without a depth format there is nothing to allocate: the surface record is still
        // finished, with made at 0.
        if (depthFormat != kDepthFormatNone)
        {
            gl.GenRenderbuffers(1, &surface->m_RenderBuffer);
            gl.BindRenderbuffer(GL_RENDERBUFFER, surface->m_RenderBuffer);
            gl.RenderbufferStorage(GL_RENDERBUFFER, renderBufferFormat, width, height);
            made = static_cast<int64_t>(width) * height * bytesPerPixel;
        }
    }
    else
    {
        // TexImage2D acts on the bound texture, so the bind must come first.
        device.SetTexture(0, textureID, kTexDim2D);
        gl.TexImage2D(GL_TEXTURE_2D, 0, textureFormat, width, height, 0, textureFormat, textureType, nullptr);
        SetNearestClampSamplingGLES();
        made = static_cast<int64_t>(width) * height * bytesPerPixel;
    }
    return FinishRenderSurfaceGLES(surface, made, bytes);
}
