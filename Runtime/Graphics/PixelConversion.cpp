// PixelConversion: per-pixel decode to RGBA8 and encode.
#include "Runtime/Graphics/PixelConversion.h"

#include "Runtime/Graphics/TextureFormat.h"

#include <cstdint>
#include <cstring>

namespace
{
bool IsConvertible(int format)
{
    switch (format)
    {
    case kTexFormatAlpha8:
    case kTexFormatARGB4444:
    case kTexFormatRGB24:
    case kTexFormatRGBA32:
    case kTexFormatARGB32:
    case kTexFormatRGB565:
    case kTexFormatRGB24Alt:
        return true;
    default:
        return false;
    }
}

inline uint8_t Expand4(unsigned v) { return static_cast<uint8_t>(v * 17); }
inline uint8_t Expand5(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
inline uint8_t Expand6(unsigned v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

void Decode(const uint8_t* p, int format, uint8_t rgba[4])
{
    switch (format)
    {
    case kTexFormatAlpha8:
        rgba[0] = rgba[1] = rgba[2] = 255;
        rgba[3] = p[0];
        break;
    case kTexFormatARGB4444:
    {
        const unsigned v = p[0] | (p[1] << 8);
        rgba[0] = Expand4((v >> 8) & 15);
        rgba[1] = Expand4((v >> 4) & 15);
        rgba[2] = Expand4(v & 15);
        rgba[3] = Expand4(v >> 12);
        break;
    }
    case kTexFormatRGB24:
    case kTexFormatRGB24Alt:
        rgba[0] = p[0];
        rgba[1] = p[1];
        rgba[2] = p[2];
        rgba[3] = 255;
        break;
    case kTexFormatRGBA32:
        std::memcpy(rgba, p, 4);
        break;
    case kTexFormatARGB32:
        rgba[0] = p[1];
        rgba[1] = p[2];
        rgba[2] = p[3];
        rgba[3] = p[0];
        break;
    case kTexFormatRGB565:
    {
        const unsigned v = p[0] | (p[1] << 8);
        rgba[0] = Expand5(v >> 11);
        rgba[1] = Expand6((v >> 5) & 63);
        rgba[2] = Expand5(v & 31);
        rgba[3] = 255;
        break;
    }
    }
}

void Encode(const uint8_t rgba[4], int format, uint8_t* p)
{
    switch (format)
    {
    case kTexFormatAlpha8:
        p[0] = rgba[3];
        break;
    case kTexFormatARGB4444:
    {
        const unsigned v = ((rgba[3] >> 4) << 12) | ((rgba[0] >> 4) << 8) | ((rgba[1] >> 4) << 4) | (rgba[2] >> 4);
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        break;
    }
    case kTexFormatRGB24:
    case kTexFormatRGB24Alt:
        p[0] = rgba[0];
        p[1] = rgba[1];
        p[2] = rgba[2];
        break;
    case kTexFormatRGBA32:
        std::memcpy(p, rgba, 4);
        break;
    case kTexFormatARGB32:
        p[0] = rgba[3];
        p[1] = rgba[0];
        p[2] = rgba[1];
        p[3] = rgba[2];
        break;
    case kTexFormatRGB565:
    {
        const unsigned v = ((rgba[0] >> 3) << 11) | ((rgba[1] >> 2) << 5) | (rgba[2] >> 3);
        p[0] = static_cast<uint8_t>(v);
        p[1] = static_cast<uint8_t>(v >> 8);
        break;
    }
    }
}
} // namespace

bool ConvertPixels(const void* source, int sourceFormat, int sourceRowBytes, void* destination, int destinationFormat,
                   int destinationRowBytes, int width, int height)
{
    if (width <= 0 || height <= 0 || destination == nullptr)
        return false;
    const int destinationBpp = GetBytesPerPixel(destinationFormat);
    if (destinationRowBytes == 0)
        destinationRowBytes = width * destinationBpp;
    uint8_t* to = static_cast<uint8_t*>(destination);
    if (source == nullptr || !IsConvertible(sourceFormat) || !IsConvertible(destinationFormat))
    {
        // Never leave the caller with uninitialised pixels to upload.
        for (int y = 0; y < height && destinationBpp > 0; ++y)
            std::memset(to + static_cast<size_t>(y) * destinationRowBytes, 0, static_cast<size_t>(width) * destinationBpp);
        return false;
    }
    const int sourceBpp = GetBytesPerPixel(sourceFormat);
    if (sourceRowBytes == 0)
        sourceRowBytes = width * sourceBpp;
    const uint8_t* from = static_cast<const uint8_t*>(source);
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* s = from + static_cast<size_t>(y) * sourceRowBytes;
        uint8_t* d = to + static_cast<size_t>(y) * destinationRowBytes;
        for (int x = 0; x < width; ++x, s += sourceBpp, d += destinationBpp)
        {
            uint8_t rgba[4];
            Decode(s, sourceFormat, rgba);
            Encode(rgba, destinationFormat, d);
        }
    }
    return true;
}
