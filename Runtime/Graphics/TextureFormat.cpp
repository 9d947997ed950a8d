// TextureFormat: format tables and image size rules.
#include "Runtime/Graphics/TextureFormat.h"

#include <algorithm>

namespace
{
// Answers how many bytes a format code needs, for a pixel, a row, an image or a mip chain. Block
// formats are described by GetCompressedBlockShape and the others by this per-pixel table;
// ComputeImageByteSize picks between the two, and the chain functions add up its results. Unknown
// codes come out as 0 bytes instead of an error.
const int kBytesPerPixel[kTexFormatDXT1] = {0, 1, 2, 3, 4, 4, 16, 2, 3, 2};
}

int GetBytesPerPixel(int format)
{
    return format >= 0 && format < kTexFormatDXT1 ? kBytesPerPixel[format] : 0;
}

int GetRowBytes(int width, int format)
{
    return width * GetBytesPerPixel(format);
}

bool IsValidTextureFormat(int format)
{
    return (format >= kTexFormatAlpha8 && format <= kTexFormatDXT5) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatETC_RGB4);
}

bool IsCompressedTextureFormat(int format)
{
    return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) ||
           (format >= kTexFormatPVRTC_RGB2 && format <= kTexFormatETC_RGB4);
}

bool IsDepthRenderTextureFormat(int renderTextureFormat)
{
    return renderTextureFormat == kRTFormatDepth || renderTextureFormat == kRTFormatShadowMap;
}

int64_t CompressedBlockShape::Columns(int pixels) const
{
    // Rounds up to whole blocks: 17 pixels in 8-wide blocks give (17 + 7) / 8 = 3. Widening to 64
    // bits before the addition keeps a width near the int limit from overflowing.
    return std::max<int64_t>((static_cast<int64_t>(std::max(pixels, 0)) + width - 1) / width, minColumns);
}

int64_t CompressedBlockShape::Rows(int pixels) const
{
    return std::max<int64_t>((static_cast<int64_t>(std::max(pixels, 0)) + height - 1) / height, minRows);
}

// The shape is left unwritten when this returns false, so test the result before reading it.
bool GetCompressedBlockShape(int format, CompressedBlockShape& shape)
{
    switch (format)
    {
    case kTexFormatDXT1:
        shape = {4, 4, 8, 0, 0};
        return true;
    case kTexFormatDXT3:
    case kTexFormatDXT5:
        shape = {4, 4, 16, 0, 0};
        return true;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        shape = {4, 4, 8, 2, 2};
        return true;
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        shape = {8, 4, 8, 2, 2};
        return true;
    case kTexFormatETC_RGB4:
        shape = {4, 4, 8, 1, 1};
        return true;
    default:
        return false;
    }
}

int64_t ComputeImageByteSize(int width, int height, int format)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    CompressedBlockShape blocks;
    if (GetCompressedBlockShape(format, blocks))
        return blocks.Columns(width) * blocks.Rows(height) * blocks.bytes;
    // The row is widened before the multiplication: 16384 rows of 262144 bytes make 2^32, past an
    // int.
    return static_cast<int64_t>(GetRowBytes(width, format)) * height;
}

int64_t ComputeMipChainOffset(int width, int height, int format, int level)
{
    int64_t offset = 0;
    for (int i = 0; i < level; ++i)
    {
        // Shifting an int by 32 or more is undefined, so later levels reuse 31 and count as one
        // pixel.
        const int shift = std::min(i, 31);
        offset += ComputeImageByteSize(std::max(width >> shift, 1), std::max(height >> shift, 1), format);
    }
    return offset;
}

int HighestBit(uint32_t n)
{
    // Entry 0 is -1, which makes an input of 0 return -1, as no earlier step adds to bit.
    static const int kNibble[16] = {-1, 0, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3};
    int bit = 0;
    if (n >= 65536)
    {
        n >>= 16;
        bit += 16;
    }
    if (n & 0xFF00)
    {
        n >>= 8;
        bit += 8;
    }
    if (n & 0xF0)
    {
        n >>= 4;
        bit += 4;
    }
    return bit + kNibble[n];
}

int CalculateMipMapCount(int width, int height, int depth)
{
    // A negative size is an empty image, not a 32-level one.
    const int highest = std::max(HighestBit(static_cast<uint32_t>(std::max(width, 0))),
                                 std::max(HighestBit(static_cast<uint32_t>(std::max(height, 0))),
                                          HighestBit(static_cast<uint32_t>(std::max(depth, 0)))));
    // An empty image has highest == -1, hence 0 levels.
    return highest + 1;
}

int64_t CalculateImageMipMapSize(int width, int height, int format)
{
    // The offset just past the last level is the size of the chain.
    return ComputeMipChainOffset(width, height, format, CalculateMipMapCount(width, height, 1));
}
