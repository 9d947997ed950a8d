// TextureUploadGLES: the texture upload path both GL devices share. Maps each engine texture
// format to GL, picks an upload format where the GPU cannot sample a format (converting, or
// decompressing with the format's warning), and uploads mip chains and sub-rectangles. Both APIs
// take the same enums and calls for all of it.
//
// Threads: main thread (the thread whose context is current).
#pragma once

#include <cstdint>

class GfxDevice;

// The format data of `format` goes to GL as. compressed: sent compressed; decompress: decoded to
// RGBA32 first (with the format's warning on the console).
int ChooseUploadFormatGLES(int format, bool& compressed, bool& decompress);

// Binds the texture on unit 0 of device and uploads mipCount levels of a 2D texture, leaving out
// the first skipMipLevels levels, any level larger than the device holds and any past
// maxLevelCount levels sent. The first level sent is GL level 0 and the maximum level the last one
// sent. dimension must be 2.
void UploadTexture2DGLES(GfxDevice& device, unsigned textureID, int dimension, const uint8_t* data, int width,
                         int height, int format, int mipCount, int skipMipLevels, int maxLevelCount);
void UploadTextureSubData2DGLES(GfxDevice& device, unsigned textureID, const uint8_t* data, int mipLevel, int x, int y,
                                int width, int height, int format);
// Faces +X, -X, +Y, -Y, +Z, -Z at data + face x faceDataSize, each a square chain from size.
void UploadTextureCubeGLES(GfxDevice& device, unsigned textureID, const uint8_t* data, int faceDataSize, int size,
                           int mipCount, int format);
