// RenderTextureGLES: render surfaces and render-target switching on ES 1.1.
#include "Runtime/GfxDevice/opengles/RenderTextureGLES.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace
{
RenderSurface* s_ActiveColor = nullptr;
RenderSurface* s_ActiveDepth = nullptr;
int s_ActiveFace = -1;
int s_BackBuffer = -1;

void ClearGLErrors()
{
    GLESEntryPoints& gl = GetGLES();
    for (int i = 0; i < 16 && gl.GetError() != GL_NO_ERROR; ++i)
    {
    }
}

bool SurfaceAllowed(int width, int height, bool isPowerOfTwo)
{
    const DeviceCapabilities& caps = GetDeviceCaps();
    return caps.m_HasRenderToTexture && (isPowerOfTwo || caps.m_HasNPOTRenderTexture) && width > 0 && height > 0;
}

// The app shell resolves a multisampled back buffer into render surfaces; this player never
// makes one, so there is never anything to resolve.
int OrvikResolveMSAA(GLuint framebuffer, GLuint colorTexture, GLuint colorBuffer, GLuint depthTexture,
                     GLuint depthBuffer)
{
    return 0;
}
} // namespace

RenderSurface* CreateRenderColorSurfaceGLES(GfxDeviceGLES& device, unsigned textureID, int width, int height,
                                            int colorFormat, bool isPowerOfTwo, bool isCube, bool mipmaps,
                                            int64_t& bytes)
{
    bytes = 0;
    const DeviceCapabilities& caps = GetDeviceCaps();
    if (!SurfaceAllowed(width, height, isPowerOfTwo) || isCube || colorFormat < 0 || colorFormat >= kRTFormatCount ||
        !caps.m_SupportsRenderTextureFormat[colorFormat])
        return nullptr;
    RenderSurface* surface = new RenderSurface;
    surface->m_TextureID = textureID;
    surface->m_Width = width;
    surface->m_Height = height;
    surface->m_PowerOfTwoOrShadowMap = isPowerOfTwo;
    surface->m_ColorSurface = true;
    surface->m_Format = colorFormat;
    surface->m_Mipmaps = mipmaps && caps.m_HasAutoMipMapsForRenderTextures;
    if (IsDepthRenderTextureFormat(colorFormat) || textureID == 0)
        return surface;

    GLenum format = GL_RGBA, type = GL_UNSIGNED_BYTE;
    int bytesPerPixel = 4;
    switch (colorFormat)
    {
    case kRTFormatRGB565:
        format = GL_RGB, type = GL_UNSIGNED_SHORT_5_6_5, bytesPerPixel = 2;
        break;
    case kRTFormatARGB4444:
        type = GL_UNSIGNED_SHORT_4_4_4_4, bytesPerPixel = 2;
        break;
    case kRTFormatARGB1555:
        type = GL_UNSIGNED_SHORT_5_5_5_1, bytesPerPixel = 2;
        break;
    default:
        break;
    }
    GLESEntryPoints& gl = GetGLES();
    ClearGLErrors();
    device.SetTexture(0, textureID, kTexDim2D);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexImage2D(GL_TEXTURE_2D, 0, format, width, height, 0, format, type, nullptr);
    int64_t made = static_cast<int64_t>(width) * height * bytesPerPixel;
    if (surface->m_Mipmaps)
    {
        gl.GenerateMipmap(GL_TEXTURE_2D);
        made += made / 3;
    }
    if (gl.GetError() != GL_NO_ERROR)
    {
        delete surface;
        return nullptr;
    }
    bytes = made;
    return surface;
}

RenderSurface* CreateRenderDepthSurfaceGLES(GfxDeviceGLES& device, unsigned textureID, int width, int height,
                                            int depthFormat, bool isPowerOfTwo, int64_t& bytes)
{
    bytes = 0;
    if (!SurfaceAllowed(width, height, isPowerOfTwo))
        return nullptr;
    GLESEntryPoints& gl = GetGLES();
    RenderSurface* surface = new RenderSurface;
    surface->m_TextureID = textureID;
    surface->m_Width = width;
    surface->m_Height = height;
    surface->m_PowerOfTwoOrShadowMap = isPowerOfTwo;
    surface->m_ColorSurface = false;
    surface->m_Format = depthFormat;
    ClearGLErrors();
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
        made = static_cast<int64_t>(width) * height * (is16 ? 2 : 4);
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

void DestroyRenderSurfaceGLES(GfxDeviceGLES& device, RenderSurface*& surface)
{
    if (surface == nullptr)
        return;
    if (surface->m_TextureID != 0)
        device.DeleteTexture(surface->m_TextureID);
    if (surface == s_ActiveColor || surface == s_ActiveDepth)
    {
        WarningString("RenderTexture warning: Destroying active render texture. Switching to main context.");
        // Through the device, so that its caches follow.
        device.SetRenderTargets(nullptr, nullptr, 0);
    }
    if (surface->m_RenderBuffer != 0)
        GetGLES().DeleteRenderbuffers(1, &surface->m_RenderBuffer);
    delete surface;
    surface = nullptr;
}

bool SetRenderTargetsGLES(GfxDeviceGLES& device, RenderSurface* color, RenderSurface* depth, int face,
                          unsigned framebuffer)
{
    if (color == s_ActiveColor && depth == s_ActiveDepth && face == s_ActiveFace)
        return false;
    GLESEntryPoints& gl = GetGLES();
    if (s_BackBuffer < 0)
    {
        // Headless, the back buffer is the shell's framebuffer object, not 0.
        GLint bound = 0;
        gl.GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
        s_BackBuffer = bound;
    }
    ++device.GetFrameStats().GetChanges().m_RenderTargets;
    if (color && depth)
    {
        gl.BindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer);
        if (color->m_TextureID != 0)
            gl.FramebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, color->m_TextureID, 0);
        else
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES,
                                       color->m_RenderBuffer);
        if (depth->m_TextureID != 0)
            gl.FramebufferTexture2D(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_TEXTURE_2D, depth->m_TextureID, 0);
        else
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES,
                                       depth->m_RenderBuffer);
    }
    else
    {
        GLint bound = 0;
        gl.GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
        if (bound != s_BackBuffer)
        {
            gl.FramebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, 0, 0);
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, 0);
        }
        gl.BindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(s_BackBuffer));
    }
    // The target just left has its new pixels: rebuild its chain.
    if (s_ActiveColor && s_ActiveColor->m_PowerOfTwoOrShadowMap && s_ActiveColor->m_Mipmaps &&
        s_ActiveColor->m_TextureID != 0)
    {
        device.SetTexture(0, s_ActiveColor->m_TextureID, kTexDim2D);
        gl.GenerateMipmap(GL_TEXTURE_2D);
    }
    s_ActiveColor = color;
    s_ActiveDepth = depth;
    s_ActiveFace = face;
    return true;
}

RenderSurface* GetActiveRenderColorSurfaceGLES()
{
    return s_ActiveColor;
}

RenderSurface* GetActiveRenderDepthSurfaceGLES()
{
    return s_ActiveDepth;
}

void ResetRenderTargetsGLES()
{
    s_ActiveColor = nullptr;
    s_ActiveDepth = nullptr;
    s_ActiveFace = -1;
    s_BackBuffer = -1;
}

void GrabIntoRenderTextureGLES(GfxDeviceGLES& device, RenderSurface* color, RenderSurface* depth, int x, int y,
                               int width, int height)
{
    if (color == nullptr)
        return;
    const bool depthColor = IsDepthRenderTextureFormat(color->m_Format);
    if (OrvikResolveMSAA(device.GetRenderTextureFramebuffer(), depthColor ? 0 : color->m_TextureID,
                         color->m_RenderBuffer, depth ? depth->m_TextureID : 0, depth ? depth->m_RenderBuffer : 0) != 0)
        return;
    if (color->m_TextureID == 0 || depthColor)
        return;
    device.SetTexture(0, color->m_TextureID, kTexDim2D);
    GetGLES().CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
}

int GetDefaultRenderTextureFormatGLES()
{
    if (s_ActiveColor)
        return s_ActiveColor->m_Format;
    // The back buffer's colour renderbuffer (the shell's framebuffer object headless).
    GLESEntryPoints& gl = GetGLES();
    GLint bound = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
    const GLint framebuffer = s_BackBuffer >= 0 ? s_BackBuffer : bound;
    if (bound != framebuffer)
        gl.BindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(framebuffer));
    GLint type = GL_NONE, name = 0;
    if (framebuffer != 0)
    {
        gl.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES,
                                               GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE_OES, &type);
        gl.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES,
                                               GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME_OES, &name);
    }
    if (bound != framebuffer)
        gl.BindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(bound));
    GLint internalFormat = 0;
    if (type == GL_RENDERBUFFER_OES)
    {
        GLint boundRenderbuffer = 0;
        gl.GetIntegerv(GL_RENDERBUFFER_BINDING_OES, &boundRenderbuffer);
        gl.BindRenderbuffer(GL_RENDERBUFFER_OES, static_cast<GLuint>(name));
        gl.GetRenderbufferParameteriv(GL_RENDERBUFFER_OES, GL_RENDERBUFFER_INTERNAL_FORMAT_OES, &internalFormat);
        gl.BindRenderbuffer(GL_RENDERBUFFER_OES, static_cast<GLuint>(boundRenderbuffer));
    }
    switch (internalFormat)
    {
    case GL_RGBA4_OES:
        return kRTFormatARGB4444;
    case GL_RGB5_A1_OES:
        return kRTFormatARGB1555;
    case GL_RGB565_OES:
        return kRTFormatRGB565;
    default:
        return kRTFormatARGB32;
    }
}

void ProbeRenderTextureFormatsGLES()
{
    GLESEntryPoints& gl = GetGLES();
    DeviceCapabilities& caps = GetDeviceCaps();
    GLint previousFramebuffer = 0, previousRenderbuffer = 0, previousTexture = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &previousFramebuffer);
    gl.GetIntegerv(GL_RENDERBUFFER_BINDING_OES, &previousRenderbuffer);
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &previousTexture);
    GLuint framebuffer = 0, renderbuffer = 0, texture = 0;
    gl.GenFramebuffers(1, &framebuffer);
    gl.GenRenderbuffers(1, &renderbuffer);
    gl.GenTextures(1, &texture);
    gl.BindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER_OES, renderbuffer);
    gl.RenderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, 8, 8);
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
        gl.FramebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, texture, 0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, renderbuffer);
        caps.m_SupportsRenderTextureFormat[test.m_Format] =
            gl.CheckFramebufferStatus(GL_FRAMEBUFFER_OES) == GL_FRAMEBUFFER_COMPLETE_OES;
    }
    gl.FramebufferTexture2D(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, 0, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER_OES, static_cast<GLuint>(previousFramebuffer));
    gl.BindRenderbuffer(GL_RENDERBUFFER_OES, static_cast<GLuint>(previousRenderbuffer));
    gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    gl.DeleteTextures(1, &texture);
    gl.DeleteRenderbuffers(1, &renderbuffer);
    gl.DeleteFramebuffers(1, &framebuffer);
}
