// RenderTextureGLES: render textures on ES 1.1 as attachments of the device's auxiliary
// framebuffer object (GL_OES_framebuffer_object): colour textures and depth renderbuffers, the
// switching between them and the back buffer, copies of the screen into them, and the probe of
// the 16-bit colour formats.
//
// Threads: main thread (the context's). The active targets are process-wide: one GL context.
#pragma once

#include <cstdint>

class GfxDeviceGLES;
struct RenderSurface;

// Null (bytes 0) when the capabilities cannot make the surface or GL refuses its storage.
RenderSurface* CreateRenderColorSurfaceGLES(GfxDeviceGLES& device, unsigned textureID, int width, int height,
                                            int colorFormat, bool isPowerOfTwo, bool isCube, bool mipmaps,
                                            int64_t& bytes);
RenderSurface* CreateRenderDepthSurfaceGLES(GfxDeviceGLES& device, unsigned textureID, int width, int height,
                                            int depthFormat, bool isPowerOfTwo, int64_t& bytes);
// Deletes the surface's GL objects (back to the back buffer first when it is active), frees it
// and nulls the pointer.
void DestroyRenderSurfaceGLES(GfxDeviceGLES& device, RenderSurface*& surface);
// Both null: the back buffer. False, with nothing done or counted, when nothing changes.
bool SetRenderTargetsGLES(GfxDeviceGLES& device, RenderSurface* color, RenderSurface* depth, int face,
                          unsigned framebuffer);
RenderSurface* GetActiveRenderColorSurfaceGLES();
RenderSurface* GetActiveRenderDepthSurfaceGLES();
// Forgets the active targets and the back buffer's name (a new context).
void ResetRenderTargetsGLES();
void GrabIntoRenderTextureGLES(GfxDeviceGLES& device, RenderSurface* color, RenderSurface* depth, int x, int y,
                               int width, int height);
// The active colour surface's format, else the back buffer's colour renderbuffer format.
int GetDefaultRenderTextureFormatGLES();
// Writes the capabilities' RGB565, ARGB4444 and ARGB1555 render-texture flags.
void ProbeRenderTextureFormatsGLES();
