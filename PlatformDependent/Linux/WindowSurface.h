// WindowSurface: the phone's screen as a framebuffer object, the same in a window and headless:
// an RGB565 colour renderbuffer and a 16-bit depth renderbuffer, 320 x 480, portrait. Engine
// rendering targets the default framebuffer this sets; presentation reads it from there.
//
// Threads: main thread, with the shell's context current.
#pragma once

#include <cstdint>

const unsigned kGLColorFormatRGB565 = 0x8D62;  // GL_RGB565_OES
const unsigned kGLDepthFormat16 = 0x81A5;      // GL_DEPTH_COMPONENT16_OES
const int kSurfaceWidth = 320;
const int kSurfaceHeight = 480;

struct WindowSurface
{
    unsigned colorFormat = 0;
    unsigned depthFormat = 0; // 0: no depth buffer
    unsigned framebuffer = 0;
    unsigned colorBuffer = 0;
    unsigned depthBuffer = 0;
    int samples = 0; // multisampling needs GL_APPLE_framebuffer_multisample, which Mesa lacks
    unsigned msaaFramebuffer = 0;
    unsigned msaaColorBuffer = 0;
    unsigned msaaDepthBuffer = 0;
    int width = 0;
    int height = 0;
};

// The framebuffer engine rendering must target; -1 until a surface sets it.
int GetDefaultFramebuffer();
void SetDefaultFramebuffer(int framebuffer);

// Capability flags read from the extension string when the surface is made.
bool IsFramebufferDiscardSupported();
bool IsMultisampleSupported();
// Whole-word search of the GL extension string.
bool HasGLExtension(const char* extensions, const char* name);

// Makes the buffers of a width x height surface (the phone's screen unless asked otherwise). False
// (buffers released) when the framebuffer is incomplete.
bool CreateWindowSurface(WindowSurface& surface, unsigned colorFormat, unsigned depthFormat, int samples,
                         int width = kSurfaceWidth, int height = kSurfaceHeight);
void BuildSurfaceBuffers(WindowSurface& surface);
void ReleaseSurfaceBuffers(WindowSurface& surface);
// Deletes every buffer of the surface.
void DestroyWindowSurface(WindowSurface& surface);

// Prints "OpenGLES error 0x%04X in %s:%i" when a GL error is pending.
void CheckGLError(const char* place, int line);
