// Image: the engine's in-memory pictures. ImageReference is a non-owning view of uncompressed
// pixels (rows bottom first, `rowBytes` apart); Image owns its buffer. Around them: per-pixel and
// per-rectangle reads and writes with colour conversion, bilinear sampling, padding, mip
// building and the block copies of compressed data. Conversion and scaling go through the
// pixel-format kit; failures log one line (source "Runtime/Graphics/Image") and write nothing.
//
// Threads: any (no shared state; each view or image belongs to its caller).
#pragma once

#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Math/Color.h"

#include <cstddef>
#include <cstdint>

// How a blit treats a size difference.
enum ImageBlitMode
{
    kImageBlitConvert = 0,  // copy with format conversion, no scaling
    kImageBlitNearest = 1,  // scale, nearest sample
    kImageBlitBilinear = 2, // scale, bilinear
};

// Pixel coordinates outside an image: 0 repeats, 1 clamps (a texture's wrap mode).
enum ImageWrapMode
{
    kImageWrapRepeat = 0,
    kImageWrapClamp = 1,
};

class ImageReference
{
public:
    ImageReference() = default;
    // Keeps the data only for a positive size and an uncompressed format (1..8); otherwise the
    // view is empty and every operation on it does nothing.
    ImageReference(int width, int height, int rowBytes, TextureFormat format, void* data);

    TextureFormat GetFormat() const { return m_Format; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    int GetRowBytes() const { return m_RowBytes; }
    int GetBytesPerPixel() const { return ::GetBytesPerPixel(m_Format); }
    uint8_t* GetData() const { return m_Data; }
    uint8_t* GetRowPtr(int y) const { return m_Data + static_cast<ptrdiff_t>(y) * m_RowBytes; }

    // Blits source into destination with the kit; nothing unless both views have data. A float
    // image logs that float blitting is not supported and is left alone.
    static void BlitImage(const ImageReference& destination, const ImageReference& source, ImageBlitMode mode);

protected:
    TextureFormat m_Format = kTexFormatNone;
    int m_Width = 0;
    int m_Height = 0;
    int m_RowBytes = 0;
    uint8_t* m_Data = nullptr;
};

class Image : public ImageReference
{
public:
    Image() = default;
    // width x height packed pixels plus one spare pixel, zeroed; empty when the size or format is not
    // valid.
    Image(int width, int height, TextureFormat format);
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    // Allocates (width, height, format), blits source into it, then frees the old buffer.
    void ReformatImage(const ImageReference& source, int width, int height, TextureFormat format,
                       ImageBlitMode mode = kImageBlitConvert);
    // The same from itself, only when the size or format differ.
    void Reformat(int width, int height, TextureFormat format, ImageBlitMode mode = kImageBlitConvert);
};

bool IsSameFormatAndSize(const ImageReference& image, int width, int height, TextureFormat format);

// The part of source inside (x, y, width, height), sharing its rows; empty of source's format
// when source has no data.
ImageReference ClipImage(const ImageReference& source, int x, int y, int width, int height);
// channels bit 0 writes red, green and blue, bit 1 alpha.
void ClearImage(const ImageReference& image, ColorRGBA32 color, unsigned channels = 3);
void FlipImageY(const ImageReference& image);
// Repeats the last used column and then the last used row into the rest of the image.
void PadImage(const ImageReference& image, int usedWidth, int usedHeight);
// Fills levels 1.. of the chain that starts at data (level 0 present), each a bilinear halving of
// the one before.
void CreateMipMaps(uint8_t* data, int width, int height, int depth, int bytesPerPixel, TextureFormat format);

// Single pixels of uncompressed or DXT data; coordinates outside fold by the wrap mode.
ColorRGBA32 GetImagePixel(const uint8_t* data, int width, int height, TextureFormat format, int wrapMode, int x, int y);
ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int width, int height, TextureFormat format, int wrapMode,
                                 float u, float v);
void SetImagePixel(const ImageReference& image, int x, int y, int wrapMode, const ColorRGBAf& color);

// Rectangles, rows bottom first and each left to right. False with one logged line when the
// rectangle or format is refused.
bool GetImagePixels(const uint8_t* data, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                    int blockHeight, ColorRGBAf* out);
bool SetImagePixels(uint8_t* data, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                    int blockHeight, int colorCount, const ColorRGBAf* colors);

// Copies whole compressed blocks between images of different sizes; clearRest zero-fills the
// destination blocks the source does not cover.
void CopyCompressedBlocks(TextureFormat format, const uint8_t* source, int sourceWidth, int sourceHeight,
                          uint8_t* destination, int destinationWidth, int destinationHeight, bool clearRest);
// DXT1 blocks as DXT5 blocks with opaque alpha.
void ConvertDXT1ToDXT5Blocks(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                             int destinationWidth);
