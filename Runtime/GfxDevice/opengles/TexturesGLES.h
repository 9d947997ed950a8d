// TexturesGLES: the texture side of the OpenGL ES 1.1 device beyond the shared upload path
// (TextureUploadGLES): reads the framebuffer back into images.
//
// Threads: main thread (the thread whose context is current).
#pragma once

#include <cstdint>

class Image;

// Reads the framebuffer rectangle into image at (destX, destY); false for formats other than
// Alpha8, RGB24, RGBA32 and ARGB32, or a rectangle that does not fit.
bool ReadbackImageGLES(Image& image, int x, int y, int width, int height, int destX, int destY);
