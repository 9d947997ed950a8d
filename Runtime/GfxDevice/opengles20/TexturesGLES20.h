// TexturesGLES20: the texture side of the OpenGL ES 2.0 device beyond the shared upload path
// (TextureUploadGLES). Reads the framebuffer back into images, makes the colour and depth surfaces of render textures,
// switches render targets on the device's one shared framebuffer object, copies the framebuffer into a render texture,
// and probes which render-texture formats the driver can draw into.
//
// Threads: main thread (the thread whose context is current). The render-target state is
// process-wide and assumes one GL context.
#pragma once

#include <cstdint>

class GfxDevice;
class Image;
struct RenderSurface;

// Reads the framebuffer rectangle (x, y, width, height) into image at (destX, destY). False for a
// rectangle that does not fit the image.
bool ReadbackImageGLES20(Image& image, int x, int y, int width, int height, int destX, int destY);

// Null when the capabilities cannot make the surface or GL refuses the storage; bytes then 0.
RenderSurface* CreateRenderColorSurfaceGLES20(GfxDevice& device, unsigned textureID, int width, int height,
                                              bool isPowerOfTwo, int colorFormat, bool mipmaps, bool isCube,
                                              int64_t& bytes);
RenderSurface* CreateRenderDepthSurfaceGLES20(GfxDevice& device, unsigned textureID, int width, int height,
                                              int depthFormat, bool isShadowMap, int64_t& bytes);
// Deletes the surface's GL objects (switching to the back buffer first when it is active),
// frees it and nulls the pointer.
void DestroyRenderSurfaceGLES20(GfxDevice& device, RenderSurface*& surface);
// Both null: the back buffer. False, with nothing done, when the targets are the current ones.
bool SetRenderTargetsGLES20(GfxDevice& device, RenderSurface* color, RenderSurface* depth, int face,
                            unsigned framebuffer);
RenderSurface* GetActiveRenderColorSurfaceGLES20();
RenderSurface* GetActiveRenderDepthSurfaceGLES20();
// The framebuffer bound when render targets were first switched (the back buffer), or -1 before.
int GetBackBufferFramebufferGLES20();
// Forgets the render-target state (a new context).
void ResetRenderTargetsGLES20();
void GrabIntoRenderTextureGLES20(GfxDevice& device, RenderSurface* color, RenderSurface* depth, int x, int y, int width,
                                 int height, unsigned framebuffer);

// Framebuffer completeness test of the 16-bit colour formats; writes the capabilities'
// RGB565, ARGB4444 and ARGB1555 render-texture flags.
void ProbeRenderTextureFormatsGLES20();
