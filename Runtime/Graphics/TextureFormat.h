// TextureFormat: the pixel formats of every texture and image in the engine, with their storage
// rules (bytes per pixel, block sizes) and the sizes of one image and of a mip chain. Nothing else
// in the engine computes an image size.
//
// Threads: any (free functions without state).
#pragma once

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#include <cstdint>

// Stored as a signed 32-bit code. Rows are bottom first; byte order per pixel as named except the
// 16-bit formats, which are one little-endian word (ARGB4444: A bits 12-15 .. B bits 0-3;
// RGB565: R bits 11-15, G 5-10, B 0-4).
enum TextureFormat
{
    kTexFormatNone = 0,
    kTexFormatAlpha8 = 1,
    kTexFormatARGB4444 = 2,
    kTexFormatRGB24 = 3,
    kTexFormatRGBA32 = 4,
    kTexFormatARGB32 = 5,
    kTexFormatRGBAFloat = 6,
    kTexFormatRGB565 = 7,
    kTexFormatRGB24Alt = 8, // RGB24's bytes; uploaded as RGB24
    kTexFormatAlpha16 = 9,  // no pixel conversion; uploaded as Alpha8
    kTexFormatDXT1 = 10,
    kTexFormatDXT3 = 11,
    kTexFormatDXT5 = 12,
    kTexFormatPVRTC_RGB2 = 30,
    kTexFormatPVRTC_RGBA2 = 31,
    kTexFormatPVRTC_RGB4 = 32,
    kTexFormatPVRTC_RGBA4 = 33,
    kTexFormatETC_RGB4 = 34,
    kTexFormatCount = 35, // one past the highest code (for per-format tables)
};

// Bytes per pixel of codes 0..12; 0 for block-compressed and unknown codes.
int GetBytesPerPixel(int format);
// width * bytes per pixel (0 for compressed formats).
int GetRowBytes(int width, int format);
bool IsValidTextureFormat(int format);                    // 1..12 and 30..34
bool IsCompressedTextureFormat(int format);               // 10..12 and 30..34
bool IsDepthRenderTextureFormat(int renderTextureFormat); // Depth and ShadowMap

// How a compressed format stores pixels: blocks of width x height pixels in `bytes` bytes, rows of
// blocks bottom first, at least minColumns x minRows blocks an image (PVRTC's 8 x 8 and 16 x 8
// pixel minimum). DXT1 and ETC_RGB4 take 8 bytes per 4 x 4 block, DXT3 and DXT5 16, PVRTC 8 per
// 4 x 4 (4 bits per pixel) or 8 x 4 (2 bits per pixel) block.
struct CompressedBlockShape
{
    int width;
    int height;
    int bytes;
    int minColumns;
    int minRows;

    int64_t Columns(int pixels) const;
    int64_t Rows(int pixels) const;
};
// False for uncompressed and unknown formats.
bool GetCompressedBlockShape(int format, CompressedBlockShape& shape);

// Bytes of one image (one mip level, one face), in 64 bits: a 10000 x 10000 RGBAFloat chain does
// not fit an int. Compressed formats take whole blocks (and their minimum), so a decoder that reads
// whole blocks stays inside the image: a 5 x 5 ETC_RGB4 image is 2 x 2 blocks, 32 bytes.
int64_t ComputeImageByteSize(int width, int height, int format);
// Bytes of mip levels 0 .. level - 1: the offset of mip `level` from the start of the image.
int64_t ComputeMipChainOffset(int width, int height, int format, int level);
// Levels of a full chain down to 1 x 1 (a 2D chain passes depth 1); 0 for an empty image.
int CalculateMipMapCount(int width, int height, int depth);
// Bytes of a full mip chain.
int64_t CalculateImageMipMapSize(int width, int height, int format);
// Index of the highest set bit; -1 for 0.
int HighestBit(uint32_t n);
