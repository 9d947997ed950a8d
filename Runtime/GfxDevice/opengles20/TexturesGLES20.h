// TexturesGLES20: the colour and depth surfaces of render textures on ES 2.0 (cube faces,
// depth-format colour surfaces, packed depth-stencil). Uploads are TextureUploadGLES; switching,
// copies and read-back RenderTargetsGLES.
//
// Threads: main thread (the thread whose context is current).
#pragma once

#include <cstdint>

class GfxDevice;
struct RenderSurface;

// Null when the capabilities cannot make the surface or GL refuses the storage; bytes then 0.
RenderSurface* CreateRenderColorSurfaceGLES20(GfxDevice& device, unsigned textureID, int width, int height,
                                              bool isPowerOfTwo, int colorFormat, bool mipmaps, bool isCube,
                                              int64_t& bytes);
RenderSurface* CreateRenderDepthSurfaceGLES20(GfxDevice& device, unsigned textureID, int width, int height,
                                              int depthFormat, bool isShadowMap, int64_t& bytes);
