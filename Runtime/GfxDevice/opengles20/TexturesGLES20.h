// TexturesGLES20: the texture side of the OpenGL ES 2.0 device beyond the shared upload path
// (TextureUploadGLES) and render-target switching (RenderTargetsGLES): reads the framebuffer back
// into images and makes the colour and depth surfaces of render textures.
//
// Threads: main thread (the thread whose context is current).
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
