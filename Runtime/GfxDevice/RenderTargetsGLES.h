// RenderTargetsGLES: render-target switching both GL devices share. Render textures are the
// attachments of the device's one framebuffer object (core on ES 2.0, GL_OES_framebuffer_object
// on ES 1.1, the same enums); rendering returns to the framebuffer bound at the first switch (the
// shell's surface). Also the copy of the framebuffer into a render texture, the read-back into
// images, the back buffer's format and the probe of the 16-bit colour formats. Making the surfaces differs per API and
// stays in the devices.
//
// Threads: main thread (the context's). The active targets are process-wide: one GL context.
#pragma once

#include <cstdint>

class GfxDevice;
class Image;
struct RenderSurface;

// Both null: the back buffer. False, with nothing done or counted, when nothing changes.
bool SetRenderTargetsGLES(GfxDevice& device, RenderSurface* color, RenderSurface* depth, int face,
                          unsigned framebuffer);
RenderSurface* GetActiveRenderColorSurfaceGLES();
RenderSurface* GetActiveRenderDepthSurfaceGLES();
// The framebuffer bound when render targets were first switched (the back buffer), or -1 before.
int GetBackBufferFramebufferGLES();
// Forgets the active targets and the back buffer's name (a new context). face is the face the
// back buffer counts as active on: a first switch to the back buffer on another face reaches GL.
void ResetRenderTargetsGLES(int face);
// Deletes the surface's GL objects (switching to the back buffer first when it is active), frees
// it and nulls the pointer.
void DestroyRenderSurfaceGLES(GfxDevice& device, RenderSurface*& surface);
void GrabIntoRenderTextureGLES(GfxDevice& device, RenderSurface* color, RenderSurface* depth, int x, int y, int width,
                               int height, unsigned framebuffer);
// The active colour surface's format, else the back buffer's colour renderbuffer format.
int GetDefaultRenderTextureFormatGLES();
// Framebuffer completeness test of the 16-bit colour formats; writes the capabilities'
// RGB565, ARGB4444 and ARGB1555 render-texture flags.
void ProbeRenderTextureFormatsGLES();
// Reads the framebuffer rectangle (x, y, width, height) into image at (destX, destY). False for a
// rectangle that does not fit the image.
bool ReadbackImageGLES(Image& image, int x, int y, int width, int height, int destX, int destY);

// For the devices' surface making. A new surface record (no GL object yet).
RenderSurface* NewRenderSurfaceGLES(unsigned textureID, int width, int height, bool powerOfTwoOrShadowMap, bool color,
                                    int format);
// The GL format and type of a colour render-texture format; answers its bytes per pixel, 0 (and
// nothing written) for formats outside the table.
int GetRenderTextureColorFormatGLES(int colorFormat, unsigned& glFormat, unsigned& type);
// Nearest filtering and clamping of the texture bound to GL_TEXTURE_2D.
void SetNearestClampSamplingGLES();
// The end of a make: null (the surface and its renderbuffer deleted) when GL refused the
// storage, else the surface, with bytes set to made.
RenderSurface* FinishRenderSurfaceGLES(RenderSurface* surface, int64_t made, int64_t& bytes);
// Drains GL's error queue (at most 16), so that the next error read is the next call's.
void ClearGLErrorsGLES();
