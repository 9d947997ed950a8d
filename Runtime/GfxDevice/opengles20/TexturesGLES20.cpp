// TexturesGLES20: read-back, render surfaces and render-target switching on ES 2.0.
#include "Runtime/GfxDevice/opengles20/TexturesGLES20.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurface.h"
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
const GLenum kGLDepthStencil = 0x84F9;     // GL_DEPTH_STENCIL_OES
const GLenum kGLUnsignedInt24_8 = 0x84FA;  // GL_UNSIGNED_INT_24_8_OES
const GLenum kGLDepth24Stencil8 = 0x88F0;  // GL_DEPTH24_STENCIL8_OES
const GLenum kGLDepthComponent24 = 0x81A6; // GL_DEPTH_COMPONENT24_OES

void ClearGLErrors()
{
    GLESEntryPoints& gl = GetGLES();
    for (int i = 0; i < 16 && gl.GetError() != GL_NO_ERROR; ++i)
    {
    }
}

// Render-target state.
RenderSurface* s_ActiveColor = nullptr;
RenderSurface* s_ActiveDepth = nullptr;
int s_ActiveFace = 0;
int s_BackBuffer = -1;

// The app shell resolves a multisampled back buffer into render surfaces; this player never
// makes one, so there is never anything to resolve.
int OrvikResolveMSAA(GLuint framebuffer, GLuint colorTexture, GLuint colorBuffer, GLuint depthTexture,
                     GLuint depthBuffer)
{
    return 0;
}
} // namespace

bool ReadbackImageGLES20(Image& image, int x, int y, int width, int height, int destX, int destY)
{
    if (width <= 0 || height <= 0 || destX < 0 || destY < 0 || destX + width > image.GetWidth() ||
        destY + height > image.GetHeight())
        return false;
    GLenum format, type = GL_UNSIGNED_BYTE;
    switch (image.GetFormat())
    {
    case kImageFormatRGBA32:
        format = GL_RGBA;
        break;
    case kImageFormatRGB24:
        format = GL_RGB;
        break;
    default:
        return false;
    }
    GLESEntryPoints& gl = GetGLES();
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    const int bpp = image.GetBytesPerPixel();
    const size_t imageRowBytes = static_cast<size_t>(image.GetWidth()) * bpp;
    uint8_t* destination = image.GetData() + destY * imageRowBytes + static_cast<size_t>(destX) * bpp;

    GLint readFormat = GL_RGBA, readType = GL_UNSIGNED_BYTE;
    if (format != GL_RGBA)
    {
        gl.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
        gl.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    }
    const bool direct = static_cast<GLenum>(readFormat) == format && static_cast<GLenum>(readType) == type;
    if (direct && width == image.GetWidth())
    {
        gl.ReadPixels(x, y, width, height, format, type, destination);
        return true;
    }
    // Through RGBA8 (always readable), then into the image's rows.
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    gl.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    ConvertPixels(rgba.data(), kTexFormatRGBA32, width * 4, destination, image.GetFormat(),
                  static_cast<int>(imageRowBytes), width, height);
    return true;
}

RenderSurface* CreateRenderColorSurfaceGLES20(GfxDevice& device, unsigned textureID, int width, int height,
                                              bool isPowerOfTwo, int colorFormat, bool mipmaps, bool isCube,
                                              int64_t& bytes)
{
    bytes = 0;
    const DeviceCapabilities& caps = GetDeviceCaps();
    if (!caps.m_HasRenderToTexture || (!isPowerOfTwo && !caps.m_HasNPOTRenderTexture) || width <= 0 || height <= 0 ||
        colorFormat < 0 || colorFormat >= kRTFormatCount || !caps.m_SupportsRenderTextureFormat[colorFormat])
        return nullptr;

    GLESEntryPoints& gl = GetGLES();
    RenderSurface* surface = new RenderSurface;
    surface->m_TextureID = textureID;
    surface->m_Width = width;
    surface->m_Height = height;
    surface->m_PowerOfTwoOrShadowMap = isPowerOfTwo;
    surface->m_ColorSurface = true;
    surface->m_Format = colorFormat;
    surface->m_IsCube = isCube;
    surface->m_Mipmaps = mipmaps && caps.m_HasAutoMipMapsForRenderTextures;
    ClearGLErrors();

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
        int bytesPerPixel = 0;
        switch (colorFormat)
        {
        case kRTFormatARGB32:
            format = GL_RGBA, type = GL_UNSIGNED_BYTE, bytesPerPixel = 4;
            break;
        case kRTFormatRGB565:
            format = GL_RGB, type = GL_UNSIGNED_SHORT_5_6_5, bytesPerPixel = 2;
            break;
        case kRTFormatARGB4444:
            format = GL_RGBA, type = GL_UNSIGNED_SHORT_4_4_4_4, bytesPerPixel = 2;
            break;
        case kRTFormatARGB1555:
            format = GL_RGBA, type = GL_UNSIGNED_SHORT_5_5_5_1, bytesPerPixel = 2;
            break;
        default:
            break;
        }
        device.SetTexture(0, textureID, isCube ? kTexDimCube : kTexDim2D);
        if (bytesPerPixel != 0)
        {
            const int64_t faceBytes = static_cast<int64_t>(width) * height * bytesPerPixel;
            if (isCube)
            {
                for (int face = 0; face < 6; ++face)
                    gl.TexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, format, width, height, 0, format, type,
                                  nullptr);
                made = faceBytes * 6;
            }
            else
            {
                gl.TexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, type, nullptr);
                gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
                gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
                gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                made = faceBytes;
                if (surface->m_Mipmaps)
                {
                    ConsolePrintf(
                        "WARNING: Render target created with mip-map chain - potential performance penalty!\n");
                    gl.GenerateMipmap(GL_TEXTURE_2D);
                    made += faceBytes / 3;
                }
            }
        }
    }
    if (gl.GetError() != GL_NO_ERROR)
    {
        // Refused storage: no surface, and nothing counted.
        if (surface->m_RenderBuffer != 0)
            gl.DeleteRenderbuffers(1, &surface->m_RenderBuffer);
        delete surface;
        return nullptr;
    }
    bytes = made;
    return surface;
}

RenderSurface* CreateRenderDepthSurfaceGLES20(GfxDevice& device, unsigned textureID, int width, int height,
                                              int depthFormat, bool isShadowMap, int64_t& bytes)
{
    bytes = 0;
    const DeviceCapabilities& caps = GetDeviceCaps();
    if (!caps.m_HasRenderToTexture || (!isShadowMap && !caps.m_HasNPOTRenderTexture) || width <= 0 || height <= 0)
        return nullptr;

    GLESEntryPoints& gl = GetGLES();
    GLenum renderBufferFormat = GL_DEPTH_COMPONENT16, textureFormat = GL_DEPTH_COMPONENT, textureType = GL_UNSIGNED_INT;
    int bytesPerPixel = 2;
    if (depthFormat == kDepthFormat24 && caps.m_HasPackedDepthStencil)
    {
        renderBufferFormat = kGLDepth24Stencil8;
        textureFormat = kGLDepthStencil;
        textureType = kGLUnsignedInt24_8;
        bytesPerPixel = 4;
    }
    else if (depthFormat == kDepthFormat24 && caps.m_HasDepth24)
    {
        // GL refuses unsigned bytes for depth textures; 32-bit integers give 24 bits or more.
        renderBufferFormat = kGLDepthComponent24;
        textureType = GL_UNSIGNED_INT;
        bytesPerPixel = 4;
    }

    RenderSurface* surface = new RenderSurface;
    surface->m_TextureID = textureID;
    surface->m_Width = width;
    surface->m_Height = height;
    surface->m_PowerOfTwoOrShadowMap = isShadowMap;
    surface->m_ColorSurface = false;
    surface->m_Format = depthFormat;
    ClearGLErrors();

    int64_t made = 0;
    if (textureID == 0)
    {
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
        device.SetTexture(0, textureID, kTexDim2D);
        gl.TexImage2D(GL_TEXTURE_2D, 0, textureFormat, width, height, 0, textureFormat, textureType, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        made = static_cast<int64_t>(width) * height * bytesPerPixel;
    }
    if (gl.GetError() != GL_NO_ERROR)
    {
        if (surface->m_RenderBuffer != 0)
            gl.DeleteRenderbuffers(1, &surface->m_RenderBuffer);
        delete surface;
        return nullptr;
    }
    bytes = made;
    return surface;
}

void DestroyRenderSurfaceGLES20(GfxDevice& device, RenderSurface*& surface)
{
    if (surface == nullptr)
        return;
    if (surface == s_ActiveColor || surface == s_ActiveDepth)
    {
        WarningString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        // Through the device, so that its own record of the targets follows.
        device.SetRenderTargets(nullptr, nullptr, 0);
    }
    if (surface->m_TextureID != 0)
        device.DeleteTexture(surface->m_TextureID);
    if (surface->m_RenderBuffer != 0)
        GetGLES().DeleteRenderbuffers(1, &surface->m_RenderBuffer);
    delete surface;
    surface = nullptr;
}

bool SetRenderTargetsGLES20(GfxDevice& device, RenderSurface* color, RenderSurface* depth, int face,
                            unsigned framebuffer)
{
    if (color == s_ActiveColor && depth == s_ActiveDepth && face == s_ActiveFace)
        return false;
    GLESEntryPoints& gl = GetGLES();
    if (s_BackBuffer < 0)
    {
        GLint bound = 0;
        gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        s_BackBuffer = bound;
    }
    ++device.GetFrameStats().GetChanges().m_RenderTargets;

    if (color == nullptr || depth == nullptr)
    {
        GLint bound = 0;
        gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        if (bound != s_BackBuffer)
        {
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
        }
        gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(s_BackBuffer));
    }
    else
    {
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        if (color->m_TextureID != 0 && !IsDepthRenderTextureFormat(color->m_Format))
        {
            const GLenum target = color->m_IsCube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, color->m_TextureID, 0);
        }
        else
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color->m_RenderBuffer);
        if (depth->m_TextureID == 0)
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->m_RenderBuffer);
        else
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth->m_TextureID, 0);
    }

    // The target just left has its new pixels: rebuild its chain.
    if (s_ActiveColor != nullptr && s_ActiveColor->m_Mipmaps && s_ActiveColor->m_TextureID != 0)
    {
        device.SetTexture(0, s_ActiveColor->m_TextureID, s_ActiveColor->m_IsCube ? kTexDimCube : kTexDim2D);
        gl.GenerateMipmap(s_ActiveColor->m_IsCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
    }
    s_ActiveColor = color;
    s_ActiveDepth = depth;
    s_ActiveFace = face;
    return true;
}

RenderSurface* GetActiveRenderColorSurfaceGLES20()
{
    return s_ActiveColor;
}

RenderSurface* GetActiveRenderDepthSurfaceGLES20()
{
    return s_ActiveDepth;
}

int GetBackBufferFramebufferGLES20()
{
    return s_BackBuffer;
}

void ResetRenderTargetsGLES20()
{
    s_ActiveColor = nullptr;
    s_ActiveDepth = nullptr;
    s_ActiveFace = 0;
    s_BackBuffer = -1;
}

void GrabIntoRenderTextureGLES20(GfxDevice& device, RenderSurface* color, RenderSurface* depth, int x, int y, int width,
                                 int height, unsigned framebuffer)
{
    if (color == nullptr)
        return;
    const bool depthColor = IsDepthRenderTextureFormat(color->m_Format);
    if (OrvikResolveMSAA(framebuffer, depthColor ? 0 : color->m_TextureID, color->m_RenderBuffer,
                         depth ? depth->m_TextureID : 0, depth ? depth->m_RenderBuffer : 0) != 0)
        return;
    if (color->m_TextureID == 0 || depthColor)
        return;
    device.SetTexture(0, color->m_TextureID, kTexDim2D);
    GetGLES().CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
}

void ProbeRenderTextureFormatsGLES20()
{
    GLESEntryPoints& gl = GetGLES();
    DeviceCapabilities& caps = GetDeviceCaps();
    GLint previousFramebuffer = 0, previousRenderbuffer = 0, previousTexture = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    gl.GetIntegerv(GL_RENDERBUFFER_BINDING, &previousRenderbuffer);
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);

    GLuint framebuffer = 0, renderbuffer = 0, texture = 0;
    gl.GenFramebuffers(1, &framebuffer);
    gl.GenRenderbuffers(1, &renderbuffer);
    gl.GenTextures(1, &texture);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, renderbuffer);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, 8, 8);
    gl.BindTexture(GL_TEXTURE_2D, texture);

    const struct
    {
        int m_Format;
        GLenum m_GLFormat;
        GLenum m_Type;
    } kTests[] = {{kRTFormatRGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5},
                  {kRTFormatARGB4444, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4},
                  {kRTFormatARGB1555, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1}};
    for (const auto& test : kTests)
    {
        gl.TexImage2D(GL_TEXTURE_2D, 0, test.m_GLFormat, 8, 8, 0, test.m_GLFormat, test.m_Type, nullptr);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
        caps.m_SupportsRenderTextureFormat[test.m_Format] =
            gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    gl.BindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRenderbuffer));
    gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    gl.DeleteTextures(1, &texture);
    gl.DeleteRenderbuffers(1, &renderbuffer);
    gl.DeleteFramebuffers(1, &framebuffer);
}
