// RenderTargetsGLES: the active render targets, switching between them and the back buffer, and
// the framebuffer queries both GL devices share.
#include "Runtime/GfxDevice/RenderTargetsGLES.h"

#include "Runtime/GfxDevice/GLESEntryPoints.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/RenderSurface.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/PixelConversion.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Utilities/LogAssert.h"

#include <vector>

namespace
{
// Keeps one process-wide record of the current colour surface, depth surface and cube face, and
// moves GL between the caller's framebuffer object and the back buffer to match.
// SetRenderTargetsGLES does the switching and skips requests equal to the record; destroying an
// active surface first goes back to the back buffer through the device. Surfaces are allocated by
// NewRenderSurfaceGLES, checked by FinishRenderSurfaceGLES once their storage is requested, and
// freed by DestroyRenderSurfaceGLES. The pointers here do not own their surfaces.
RenderSurface* s_ActiveColor = nullptr;
RenderSurface* s_ActiveDepth = nullptr;
int s_ActiveFace = 0;
// -1 means not yet known; the first real switch reads it from GL.
int s_BackBuffer = -1;

// The app shell resolves a multisampled back buffer into render surfaces; this player never
// makes one, so there is never anything to resolve.
int OrvikResolveMSAA(GLuint framebuffer, GLuint colorTexture, GLuint colorBuffer, GLuint depthTexture,
                     GLuint depthBuffer)
{
    // 0 tells GrabIntoRenderTextureGLES that nothing was resolved, so it goes on to its own copy.
    return 0;
}
} // namespace

RenderSurface* NewRenderSurfaceGLES(unsigned textureID, int width, int height, bool powerOfTwoOrShadowMap, bool color,
                                    int format)
{
    // The renderbuffer, cube and mipmap fields keep their defaults; a caller that needs them sets
    // them afterwards.
    RenderSurface* surface = new RenderSurface;
    surface->m_TextureID = textureID;
    surface->m_Width = width;
    surface->m_Height = height;
    surface->m_PowerOfTwoOrShadowMap = powerOfTwoOrShadowMap;
    surface->m_ColorSurface = color;
    surface->m_Format = format;
    return surface;
}

int GetRenderTextureColorFormatGLES(int colorFormat, unsigned& glFormat, unsigned& type)
{
    // The result is the bytes per pixel. Formats without a case give 0 and leave glFormat and type
    // unwritten, so check the result before using them.
    switch (colorFormat)
    {
    case kRTFormatARGB32:
        glFormat = GL_RGBA, type = GL_UNSIGNED_BYTE;
        return 4;
    case kRTFormatRGB565:
        glFormat = GL_RGB, type = GL_UNSIGNED_SHORT_5_6_5;
        return 2;
    case kRTFormatARGB4444:
        glFormat = GL_RGBA, type = GL_UNSIGNED_SHORT_4_4_4_4;
        return 2;
    case kRTFormatARGB1555:
        glFormat = GL_RGBA, type = GL_UNSIGNED_SHORT_5_5_5_1;
        return 2;
    default:
        return 0;
    }
}

void SetNearestClampSamplingGLES()
{
    // Applies to whatever texture is bound to GL_TEXTURE_2D on the active unit. The GL default
    // minification filter expects a mipmap chain, without which a single-level texture would be
    // incomplete.
    GLESEntryPoints& gl = GetGLES();
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

RenderSurface* FinishRenderSurfaceGLES(RenderSurface* surface, int64_t made, int64_t& bytes)
{
    GLESEntryPoints& gl = GetGLES();
    // GL errors stay pending until read, so one left by earlier calls would be taken for refused
    // storage; ClearGLErrorsGLES before the allocation prevents that. On failure the surface is
    // deleted here and bytes keeps its old value.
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

bool ReadbackImageGLES(Image& image, int x, int y, int width, int height, int destX, int destY)
{
    // Only the destination rectangle is checked: at destX 60 a width of 8 needs 68 columns, so a
    // 64-wide image is refused. x and y go to GL as given.
    if (image.GetData() == nullptr || width <= 0 || height <= 0 || destX < 0 || destY < 0 ||
        destX + width > image.GetWidth() ||
        destY + height > image.GetHeight())
        return false;
    GLenum format, type = GL_UNSIGNED_BYTE;
    switch (image.GetFormat())
    {
    case kTexFormatRGBA32:
        format = GL_RGBA;
        break;
    case kTexFormatRGB24:
        format = GL_RGB;
        break;
    default:
        return false;
    }
    GLESEntryPoints& gl = GetGLES();
    // With GL's default alignment of 4, a row of 3 RGB24 pixels would take 12 bytes instead of 9.
    // The setting stays in force after the call.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    const int bpp = image.GetBytesPerPixel();
    const size_t imageRowBytes = image.GetRowBytes();
    // With 12-byte rows and 3 bytes per pixel, destX 2 and destY 1 start at byte 1 * 12 + 2 * 3 =
    // 18.
    uint8_t* destination = image.GetData() + destY * imageRowBytes + static_cast<size_t>(destX) * bpp;

    GLint readFormat = GL_RGBA, readType = GL_UNSIGNED_BYTE;
    // ES guarantees reading RGBA with unsigned bytes; another pair works only if the
    // implementation names it for the current framebuffer.
    if (format != GL_RGBA)
    {
        gl.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
        gl.GetIntegerv(GL_IMPLEMENTATION_COLOR_READ_TYPE, &readType);
    }
    const bool direct = static_cast<GLenum>(readFormat) == format && static_cast<GLenum>(readType) == type;
    // ReadPixels is given no row stride and writes its rows one after another, so a narrower
    // rectangle would land in the wrong columns. Such reads take the path below.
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

void ClearGLErrorsGLES()
{
    GLESEntryPoints& gl = GetGLES();
    // The limit of 16 ends the loop even if GetError keeps reporting an error, as it can without a
    // usable context.
    for (int i = 0; i < 16 && gl.GetError() != GL_NO_ERROR; ++i)
    {
    }
}

void DestroyRenderSurfaceGLES(GfxDevice& device, RenderSurface*& surface)
{
    if (surface == nullptr)
        return;
    // Has to come before the deletions: the switch still reads the old colour surface to rebuild
    // its mipmaps, and the record would otherwise point to freed memory.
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

bool SetRenderTargetsGLES(GfxDevice& device, RenderSurface* color, RenderSurface* depth, int face, unsigned framebuffer)
{
    // False means that no GL call was made and the caller's state still holds.
    if (color == s_ActiveColor && depth == s_ActiveDepth && face == s_ActiveFace)
        return false;
    GLESEntryPoints& gl = GetGLES();
    // Relies on the back buffer being bound at the first switch after start or reset, since
    // whatever is bound now is remembered as the back buffer.
    if (s_BackBuffer < 0)
    {
        // Headless, the back buffer is the shell's framebuffer object, not 0.
        GLint bound = 0;
        gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        s_BackBuffer = bound;
    }
    ++device.GetFrameStats().GetChanges().m_RenderTargets;

    // One missing surface is enough to select the back buffer; there is no colour-only or
    // depth-only target.
    if (color == nullptr || depth == nullptr)
    {
        GLint bound = 0;
        gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
        // Detaching lets go of the old surfaces while their framebuffer object is still bound. If
        // the back buffer is already bound this must be skipped, or the calls would hit its own
        // attachments.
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
        // A surface with a renderbuffer draws into it (on ES 2.0 a depth-format colour surface's
        // stand-in); one with only a texture into the texture.
        if (color->m_TextureID != 0 && color->m_RenderBuffer == 0)
        {
            // The six cube face enumerants are consecutive: face 0 is positive X and face 3 is
            // negative Y.
            const GLenum target = color->m_IsCube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + face : GL_TEXTURE_2D;
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, target, color->m_TextureID, 0);
        }
        else
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color->m_RenderBuffer);
        // The choice is the reverse of the colour one: a depth surface that has a texture uses it
        // even if it also has a renderbuffer.
        if (depth->m_TextureID == 0)
            gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth->m_RenderBuffer);
        else
            gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth->m_TextureID, 0);
    }

    // The target just left has its new pixels: rebuild its chain.
    if (s_ActiveColor != nullptr && s_ActiveColor->m_Mipmaps && s_ActiveColor->m_TextureID != 0)
    {
        // GenerateMipmap works on the bound texture, so the old target is bound to unit 0 first.
        // This has to run before the record below is overwritten.
        device.SetTexture(0, s_ActiveColor->m_TextureID, s_ActiveColor->m_IsCube ? kTexDimCube : kTexDim2D);
        gl.GenerateMipmap(s_ActiveColor->m_IsCube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D);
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

int GetBackBufferFramebufferGLES()
{
    // -1 until the first real switch, and again after a reset.
    return s_BackBuffer;
}

void ResetRenderTargetsGLES(int face)
{
    // Only the record is cleared; no GL call is made and no surface freed. A face other than 0
    // keeps the next request for the back buffer with face 0 from being skipped as already active.
    s_ActiveColor = nullptr;
    s_ActiveDepth = nullptr;
    s_ActiveFace = face;
    s_BackBuffer = -1;
}

void GrabIntoRenderTextureGLES(GfxDevice& device, RenderSurface* color, RenderSurface* depth, int x, int y, int width,
                               int height, unsigned framebuffer)
{
    if (color == nullptr)
        return;
    const bool depthColor = IsDepthRenderTextureFormat(color->m_Format);
    // A depth-format colour surface passes 0 for its texture.
    if (OrvikResolveMSAA(framebuffer, depthColor ? 0 : color->m_TextureID, color->m_RenderBuffer,
                         depth ? depth->m_TextureID : 0, depth ? depth->m_RenderBuffer : 0) != 0)
        return;
    // The copy needs a colour texture to write to; renderbuffer-only and depth-format surfaces are
    // left as they are.
    if (color->m_TextureID == 0 || depthColor)
        return;
    device.SetTexture(0, color->m_TextureID, kTexDim2D);
    // Reads from the framebuffer bound at this moment, starting at x, y, and writes to the
    // texture's origin at level 0.
    GetGLES().CopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, x, y, width, height);
}

int GetDefaultRenderTextureFormatGLES()
{
    if (s_ActiveColor)
        return s_ActiveColor->m_Format;
    // The back buffer's colour renderbuffer (the shell's framebuffer object headless).
    GLESEntryPoints& gl = GetGLES();
    GLint bound = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
    // Before the first switch the back buffer is unknown, so the framebuffer bound now is examined
    // instead.
    const GLint framebuffer = s_BackBuffer >= 0 ? s_BackBuffer : bound;
    if (bound != framebuffer)
        gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    GLint type = GL_NONE, name = 0;
    // Framebuffer 0 has no attachment objects to query on ES 2.0. Its type stays GL_NONE and the
    // result is ARGB32.
    if (framebuffer != 0)
    {
        gl.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                               GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        gl.GetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                               GL_FRAMEBUFFER_ATTACHMENT_OBJECT_NAME, &name);
    }
    if (bound != framebuffer)
        gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    GLint internalFormat = 0;
    // Only renderbuffers can be asked for their internal format here; a texture attachment leaves
    // it 0 and also ends as ARGB32.
    if (type == GL_RENDERBUFFER)
    {
        GLint boundRenderbuffer = 0;
        gl.GetIntegerv(GL_RENDERBUFFER_BINDING, &boundRenderbuffer);
        gl.BindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(name));
        gl.GetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_INTERNAL_FORMAT, &internalFormat);
        gl.BindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(boundRenderbuffer));
    }
    switch (internalFormat)
    {
    case GL_RGBA4:
        return kRTFormatARGB4444;
    case GL_RGB5_A1:
        return kRTFormatARGB1555;
    case GL_RGB565:
        return kRTFormatRGB565;
    default:
        return kRTFormatARGB32;
    }
}

void ProbeRenderTextureFormatsGLES()
{
    GLESEntryPoints& gl = GetGLES();
    DeviceCapabilities& caps = GetDeviceCaps();
    // The probe binds its own objects, so the caller's three bindings are saved here and put back
    // at the end.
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
    // ES 2.0 requires all attachments to have the same size, so this 8 by 8 depth buffer matches
    // the test textures.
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
        // Each pass respecifies the same texture in the next format, so one texture serves all
        // three tests.
        gl.TexImage2D(GL_TEXTURE_2D, 0, test.m_GLFormat, 8, 8, 0, test.m_GLFormat, test.m_Type, nullptr);
        SetNearestClampSamplingGLES();
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, renderbuffer);
        // Only the tested formats are written; the other entries of the table keep their values.
        caps.m_SupportsRenderTextureFormat[test.m_Format] =
            gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    // Detaching acts on the probe's framebuffer, so it comes before the old one is bound again.
    // Restoring before deleting matters too: GL resets a binding to 0 when its object is deleted
    // while bound.
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previousFramebuffer));
    gl.BindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(previousRenderbuffer));
    gl.BindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previousTexture));
    gl.DeleteTextures(1, &texture);
    gl.DeleteRenderbuffers(1, &renderbuffer);
    gl.DeleteFramebuffers(1, &framebuffer);
}
