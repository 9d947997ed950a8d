// WindowSurface: buffer creation and the GL error check.
#include "PlatformDependent/Linux/WindowSurface.h"

#include "PlatformDependent/Linux/GLESEntryPoints.h"

#include <cstdio>
#include <cstring>

namespace
{
// Holds -1 whenever no surface is in place; CreateWindowSurface and BuildSurfaceBuffers set it,
// DestroyWindowSurface puts -1 back.
int s_DefaultFramebuffer = -1;
bool s_DiscardSupported = false;
bool s_MultisampleSupported = false;
} // namespace

int GetDefaultFramebuffer()
{
    return s_DefaultFramebuffer;
}

void SetDefaultFramebuffer(int framebuffer)
{
    s_DefaultFramebuffer = framebuffer;
}

bool IsFramebufferDiscardSupported()
{
    return s_DiscardSupported;
}

bool IsMultisampleSupported()
{
    return s_MultisampleSupported;
}

bool HasGLExtension(const char* extensions, const char* name)
{
    // An empty name would match at any position, and a name with a space could match across two
    // neighbouring words, so both are refused along with null pointers.
    if (!extensions || !name || !*name || std::strchr(name, ' '))
        return false;
    const size_t length = std::strlen(name);
    // A hit inside a longer word does not end the search. Looking for "GL_EXT_a" in "GL_EXT_ab
    // GL_EXT_a", the first hit is followed by 'b' and rejected, and the second ends the string and
    // counts.
    for (const char* at = std::strstr(extensions, name); at; at = std::strstr(at + 1, name))
    {
        const bool startsWord = at == extensions || at[-1] == ' ';
        const bool endsWord = at[length] == ' ' || at[length] == '\0';
        if (startsWord && endsWord)
            return true;
    }
    return false;
}

void CheckGLError(const char* place, int line)
{
    // GetError also clears the error it returns, so a call reports one pending error and takes it
    // away from later checks.
    const GLenum error = GetGLES().GetError();
    if (error != GL_NO_ERROR)
    {
        std::printf("OpenGLES error 0x%04X in %s:%i\n", error, place, line);
        std::fflush(stdout);
    }
}

bool CreateWindowSurface(WindowSurface& surface, unsigned colorFormat, unsigned depthFormat, int samples, int width,
                         int height)
{
    GLESEntryPoints& gl = GetGLES();
    // Overwrites the old GL names without deleting their objects, so a surface that still owns
    // buffers must go through DestroyWindowSurface first.
    surface = WindowSurface();
    surface.colorFormat = colorFormat;
    surface.depthFormat = depthFormat;
    surface.samples = samples;
    surface.width = width;
    surface.height = height;

    // The colour buffer and framebuffer are made only here. BuildSurfaceBuffers takes both as
    // given and adds the depth part.
    gl.GenRenderbuffers(1, &surface.colorBuffer);
    gl.BindRenderbuffer(GL_RENDERBUFFER, surface.colorBuffer);
    gl.RenderbufferStorage(GL_RENDERBUFFER, colorFormat, surface.width, surface.height);
    gl.GenFramebuffers(1, &surface.framebuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    SetDefaultFramebuffer(static_cast<int>(surface.framebuffer));
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, surface.colorBuffer);

    const char* extensions = reinterpret_cast<const char*>(gl.GetString(GL_EXTENSIONS));
    s_DiscardSupported = HasGLExtension(extensions, "GL_EXT_discard_framebuffer");
    s_MultisampleSupported = HasGLExtension(extensions, "GL_APPLE_framebuffer_multisample");
    // The multisample path is never taken here: Mesa has no such extension, and the table
    // carries no ES3 resolve.
    surface.samples = 0;

    BuildSurfaceBuffers(surface);
    // BuildSurfaceBuffers leaves the depth buffer bound when there is one, so the colour buffer is
    // bound again for whoever follows.
    gl.BindRenderbuffer(GL_RENDERBUFFER, surface.colorBuffer);
    CheckGLError("CreateWindowSurface", 492);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        std::printf("Failed to %s. Called from %s\n", "create framebuffer", "CreateWindowSurface");
        DestroyWindowSurface(surface);
        return false;
    }
    return true;
}

void BuildSurfaceBuffers(WindowSurface& surface)
{
    GLESEntryPoints& gl = GetGLES();
    gl.BindRenderbuffer(GL_RENDERBUFFER, surface.colorBuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    SetDefaultFramebuffer(static_cast<int>(surface.framebuffer));
    // Releasing first lets this function run again on a live surface: otherwise GenRenderbuffers
    // would overwrite the old depth name and leak its buffer.
    ReleaseSurfaceBuffers(surface);
    gl.BindRenderbuffer(GL_RENDERBUFFER, surface.colorBuffer);
    gl.BindFramebuffer(GL_FRAMEBUFFER, surface.framebuffer);
    if (surface.depthFormat != 0)
    {
        gl.GenRenderbuffers(1, &surface.depthBuffer);
        gl.BindRenderbuffer(GL_RENDERBUFFER, surface.depthBuffer);
        gl.RenderbufferStorage(GL_RENDERBUFFER, surface.depthFormat, surface.width, surface.height);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface.depthBuffer);
    }
}

// Frees the depth and multisample objects but keeps the colour buffer and main framebuffer. Names
// return to 0, which stands for "none", so a second call deletes nothing.
void ReleaseSurfaceBuffers(WindowSurface& surface)
{
    GLESEntryPoints& gl = GetGLES();
    unsigned* names[] = {&surface.depthBuffer, &surface.msaaColorBuffer, &surface.msaaDepthBuffer};
    for (unsigned* name : names)
    {
        if (*name)
            gl.DeleteRenderbuffers(1, name);
        *name = 0;
    }
    if (surface.msaaFramebuffer)
        gl.DeleteFramebuffers(1, &surface.msaaFramebuffer);
    surface.msaaFramebuffer = 0;
}

void DestroyWindowSurface(WindowSurface& surface)
{
    GLESEntryPoints& gl = GetGLES();
    // Without a loaded entry point there is nothing to delete with, and the surface is left as it
    // was.
    if (!gl.DeleteRenderbuffers)
        return;
    ReleaseSurfaceBuffers(surface);
    if (surface.colorBuffer)
        gl.DeleteRenderbuffers(1, &surface.colorBuffer);
    if (surface.framebuffer)
        gl.DeleteFramebuffers(1, &surface.framebuffer);
    surface = WindowSurface();
    // Engine code asking for the default framebuffer must not get the name just deleted.
    SetDefaultFramebuffer(-1);
}
