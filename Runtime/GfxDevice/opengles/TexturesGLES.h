// TexturesGLES: the texture side of the OpenGL ES 1.1 device. Maps each texture format to GL,
// picks an upload format where the GPU cannot sample a format (converting or decompressing),
// uploads 2D textures and sub-rectangles, and reads the framebuffer back into images.
//
// Threads: main thread (the thread whose context is current).
#pragma once

#include <cstdint>

class GfxDeviceGLES;
class Image;

// The format data of `format` goes to GL as. compressed: sent compressed; decompress: decoded
// first (with the format's warning on the console).
int ChooseUploadFormatGLES(int format, bool& compressed, bool& decompress);
// Binds the texture on unit 0 and uploads mipCount levels, leaving out the first skipMipLevels
// levels and any level larger than the device holds; the first level sent is GL level 0 and the
// maximum level the last one sent. dimension must be 2.
void UploadTexture2DGLES(GfxDeviceGLES& device, unsigned textureID, int dimension, const uint8_t* data, int width,
                         int height, int format, int mipCount, int skipMipLevels);
void UploadTextureSubData2DGLES(GfxDeviceGLES& device, unsigned textureID, const uint8_t* data, int mipLevel, int x,
                                int y, int width, int height, int format);
// Reads the framebuffer rectangle into image at (destX, destY); false for formats other than
// Alpha8, RGB24, RGBA32 and ARGB32, or a rectangle that does not fit.
bool ReadbackImageGLES(Image& image, int x, int y, int width, int height, int destX, int destY);
