// RenderTextureGLES: the surfaces of render textures on ES 1.1: colour textures and depth
// renderbuffers (or depth textures where GL_OES_depth_texture exists). Switching to them is
// RenderTargetsGLES.
//
// Threads: main thread (the context's).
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
