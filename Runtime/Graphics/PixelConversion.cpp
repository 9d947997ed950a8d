// PixelConversion: the format table and the upload conversion over the kit.
#include "Runtime/Graphics/PixelConversion.h"

#include "Runtime/Graphics/TextureFormat.h"

#include <cstring>

// Describes texture formats as channel masks and uses those descriptions to convert pixel blocks
// through the blitter. ConvertPixels looks up both formats here first, clears the destination if
// either cannot be converted, and otherwise wraps both buffers as surfaces for one blit.
BlitterFormat GetBlitterFormat(int textureFormat)
{
    switch (textureFormat)
    {
    case kTexFormatAlpha8:
        return BlitterFormat{8, 0, 0, 0, 0xFF, false};
    // The bytes 0x42, 0xF8 form the value 0xF842: alpha F, red 8, green 4, blue 2.
    case kTexFormatARGB4444:
        return BlitterFormat{16, 0x0F00, 0x00F0, 0x000F, 0xF000, false};
    case kTexFormatRGB24:
    case kTexFormatRGB24Alt:
        return BlitterFormat{24, 0xFF, 0xFF00, 0xFF0000, 0, false};
    case kTexFormatRGBA32:
        return BlitterFormat{32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000u, false};
    case kTexFormatARGB32:
        // Alpha comes first in memory, so on the little-endian value it sits in the lowest byte.
        return BlitterFormat{32, 0xFF00, 0xFF0000, 0xFF000000u, 0xFF, false};
    case kTexFormatRGBAFloat:
        return BlitterFormat{128, 0, 0, 0, 0, true};
    case kTexFormatRGB565:
        return BlitterFormat{16, 0xF800, 0x07E0, 0x001F, 0, false};
    default:
        // Zero bits marks a format without a layout, which ConvertPixels tests for.
        return BlitterFormat{0, 0, 0, 0, 0, false};
    }
}

bool ConvertPixels(const void* source, int sourceFormat, int sourceRowBytes, void* destination, int destinationFormat,
                   int destinationRowBytes, int width, int height)
{
    if (width <= 0 || height <= 0 || destination == nullptr)
        return false;
    const int destinationBpp = GetBytesPerPixel(destinationFormat);
    // Settled before the format check because the clearing loop needs the stride too; two RGBA32
    // pixels give 8 bytes.
    if (destinationRowBytes == 0)
        destinationRowBytes = width * destinationBpp;
    const BlitterFormat from = GetBlitterFormat(sourceFormat);
    const BlitterFormat to = GetBlitterFormat(destinationFormat);
    if (source == nullptr || from.bits == 0 || from.isFloat || to.bits == 0 || to.isFloat)
    {
        // Never leave the caller with uninitialised pixels to upload.
        uint8_t* rows = static_cast<uint8_t*>(destination);
        // Only width pixels per row are cleared, so row padding keeps its bytes; a format of size
        // 0 clears nothing.
        for (int y = 0; y < height && destinationBpp > 0; ++y)
            std::memset(rows + static_cast<size_t>(y) * destinationRowBytes, 0,
                        static_cast<size_t>(width) * destinationBpp);
        return false;
    }
    if (sourceRowBytes == 0)
        sourceRowBytes = width * GetBytesPerPixel(sourceFormat);
    // The surface takes a non-const pointer, hence the cast; the source is passed as the second
    // surface of the blit.
    const BlitterSurface fromSurface{from, width, height, sourceRowBytes, const_cast<void*>(source)};
    const BlitterSurface toSurface{to, width, height, destinationRowBytes, destination};
    return BlitterBlit(toSurface, fromSurface, kBlitterConvert) == kBlitterDone;
}
