// TextureFormat: format tables and image size rules.
#include "Runtime/Graphics/TextureFormat.h"

#include <algorithm>

namespace
{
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

int ComputeImageByteSize(int width, int height, int format)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    switch (format)
    {
    case kTexFormatDXT1:
        return ((width + 3) / 4) * ((height + 3) / 4) * 8;
    case kTexFormatDXT3:
    case kTexFormatDXT5:
        return ((width + 3) / 4) * ((height + 3) / 4) * 16;
    case kTexFormatPVRTC_RGB4:
    case kTexFormatPVRTC_RGBA4:
        return (std::max(width, 8) * std::max(height, 8) * 4 + 7) / 8;
    case kTexFormatPVRTC_RGB2:
    case kTexFormatPVRTC_RGBA2:
        return (std::max(width, 16) * std::max(height, 8) * 2 + 7) / 8;
    case kTexFormatETC_RGB4:
        return (std::max(width, 4) * std::max(height, 4) * 4 + 7) / 8;
    default:
        return GetRowBytes(width, format) * height;
    }
}

int ComputeMipChainOffset(int width, int height, int format, int level)
{
    int offset = 0;
    for (int i = 0; i < level; ++i)
    {
        const int shift = std::min(i, 31);
        offset += ComputeImageByteSize(std::max(width >> shift, 1), std::max(height >> shift, 1), format);
    }
    return offset;
}

int HighestBit(uint32_t n)
{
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
    return highest + 1;
}

int CalculateImageMipMapSize(int width, int height, int format)
{
    return ComputeMipChainOffset(width, height, format, CalculateMipMapCount(width, height, 1));
}
