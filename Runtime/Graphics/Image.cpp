// Image: views, owned buffers, pixel access and block copies.
#include "Runtime/Graphics/Image.h"

#include "Runtime/Graphics/DXTDecompression.h"
#include "Runtime/Graphics/PixelConversion.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

namespace
{
// Holds the engine's pixel buffers and moves pixels in and out of them. Whole-image work (blit,
// clear, flip) wraps a view as a BlitterSurface and hands it to the blitter, while Image allocates
// a buffer and swaps it in when it reformats. The pixel and rectangle functions sort by format
// instead: DXT data is decoded a 4x4 block at a time and can only be read, and four byte layouts
// go through ReadPixel and WritePixel. The last two functions move compressed blocks as bytes,
// without decoding them.
const char* const kUnsupportedReadFormat =
    "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or DXT";
const char* const kUnsupportedWriteFormat = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8";

void LogImageError(const std::string& message, const LogSite& site)
{
    LogAtSite(site, message, kLogModeError);
}

// Relies on the uncompressed formats being contiguous in the enum. It accepts more than
// HasPixelLayout does: kTexFormatRGB24Alt can back an image and be blitted, yet the per-pixel
// functions refuse it.
bool IsUncompressedFormat(int format)
{
    return format >= kTexFormatAlpha8 && format <= kTexFormatRGB24Alt;
}

BlitterSurface ToSurface(const ImageReference& image)
{
    return BlitterSurface{GetBlitterFormat(image.GetFormat()), image.GetWidth(), image.GetHeight(), image.GetRowBytes(),
                          image.GetData()};
}

// Folds one coordinate into 0..size-1. A size of zero or less gives 0 in both modes, so callers
// must still check the size before they use the result as an index.
int WrapCoordinate(int c, int size, int wrapMode)
{
    if (wrapMode == kImageWrapRepeat)
    {
        if (size <= 0)
            return 0;
        // C++ division truncates toward zero and % keeps the sign, so a negative coordinate is
        // first lifted to zero or above by whole multiples of size. With size 4, -1 becomes 3, and
        // -5 gains 4 * (1 + 1) = 8 and also becomes 3.
        if (c < 0)
            c += size * (1 - c / size);
        return c % size;
    }
    if (size <= 0 || c < 0)
        return 0;
    return std::min(c, size - 1);
}

uint8_t FloatToByte(float v)
{
    // NaN compares false and lands on 0.
    const float clamped = v > 0.0f ? (v < 1.0f ? v : 1.0f) : 0.0f;
    // Adding one half before the floor rounds to the nearest step: 0.5 gives 127.5 + 0.5 = 128.
    // The clamp above keeps the result within 0..255, so the cast cannot overflow.
    return static_cast<uint8_t>(std::floor(clamped * 255.0f + 0.5f));
}

ColorRGBAf ToFloat(const ColorRGBA32& c)
{
    return ColorRGBAf(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
}

// Gate for ReadPixel and WritePixel, whose default branches treat whatever reaches them as Alpha8.
// A format added here needs its own case in both, or it will be handled as a single alpha byte.
bool HasPixelLayout(int format)
{
    return format == kTexFormatARGB32 || format == kTexFormatRGBA32 || format == kTexFormatRGB24 ||
           format == kTexFormatAlpha8;
}

// One pixel of a format with a layout (HasPixelLayout).
ColorRGBA32 ReadPixel(const uint8_t* p, int format)
{
    switch (format)
    {
    case kTexFormatARGB32:
        return ColorRGBA32(p[1], p[2], p[3], p[0]);
    case kTexFormatRGBA32:
        return ColorRGBA32(p[0], p[1], p[2], p[3]);
    case kTexFormatRGB24:
        return ColorRGBA32(p[0], p[1], p[2], 255);
    default:
        // Alpha8 stores no colour, so it reads as white with the stored alpha.
        return ColorRGBA32(255, 255, 255, p[0]);
    }
}

// Converts all four channels, then stores those the layout has: RGB24 drops alpha, and Alpha8
// keeps nothing else.
void WritePixel(uint8_t* p, int format, const ColorRGBAf& color)
{
    const uint8_t r = FloatToByte(color.r), g = FloatToByte(color.g), b = FloatToByte(color.b),
                  a = FloatToByte(color.a);
    switch (format)
    {
    case kTexFormatARGB32:
        p[0] = a, p[1] = r, p[2] = g, p[3] = b;
        break;
    case kTexFormatRGBA32:
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
        break;
    case kTexFormatRGB24:
        p[0] = r, p[1] = g, p[2] = b;
        break;
    default:
        p[0] = a;
        break;
    }
}

const uint8_t* DXTBlockAt(const uint8_t* data, int width, int format, int blockX, int blockY)
{
    // A partly filled block at the right edge still takes a whole block, so the width rounds up. A
    // 10 pixel wide image has 3 blocks across, which puts block (1, 2) at index 2 * 3 + 1 = 7.
    const int blocksAcross = (width + 3) / 4;
    return data + (static_cast<size_t>(blockY) * blocksAcross + blockX) * GetDXTBlockBytes(format);
}

ColorRGBAf Lerp(const ColorRGBAf& a, const ColorRGBAf& b, float t)
{
    return ColorRGBAf(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t);
}

int FloorTowardNegative(float v)
{
    // The cast truncates toward zero, so a negative value is first moved down by just under one:
    // -0.25 becomes about -1.25 and then -1. The bilinear sampler then gets a fraction of 0.75
    // instead of a negative one.
    return v >= 0.0f ? static_cast<int>(v) : static_cast<int>(v - 0.99999994f);
}
} // namespace

// Width, height, row bytes and format are stored even when the data is refused, so a view can
// report a size and still have no pixels. Test GetData(), not the size, before touching memory.
ImageReference::ImageReference(int width, int height, int rowBytes, TextureFormat format, void* data)
    : m_Format(format), m_Width(width), m_Height(height), m_RowBytes(rowBytes),
      m_Data(width > 0 && height > 0 && IsUncompressedFormat(format) ? static_cast<uint8_t*>(data) : nullptr)
{
}

void ImageReference::BlitImage(const ImageReference& destination, const ImageReference& source, ImageBlitMode mode)
{
    if (destination.GetData() == nullptr || source.GetData() == nullptr)
        return;
    // The mode is cast straight across, so the values of ImageBlitMode must stay in step with
    // those of BlitterMode. Only the float refusal is logged; other results of the blitter are
    // dropped here.
    if (BlitterBlit(ToSurface(destination), ToSurface(source), static_cast<BlitterMode>(mode)) ==
        kBlitterFloatUnsupported)
        LogImageError("Float blitting is not supported in the standalone player", kLogSiteBlitFloat);
}

// The members are set only once the allocation has succeeded. Each early return therefore leaves
// the defaults: no data, zero size and kTexFormatNone.
Image::Image(int width, int height, TextureFormat format)
{
    if (width <= 0 || height <= 0 || !IsUncompressedFormat(format))
        return;
    const size_t bytesPerPixel = ::GetBytesPerPixel(format);
    const size_t rowBytes = static_cast<size_t>(width) * bytesPerPixel;
    // The row size has to fit the int m_RowBytes, and the second test keeps rowBytes * height +
    // bytesPerPixel from wrapping around size_t, which would allocate a buffer far smaller than
    // the image.
    if (rowBytes > INT32_MAX || static_cast<size_t>(height) > (SIZE_MAX - bytesPerPixel) / rowBytes)
        return;
    // Zeroed: a picture filled only in part never shows stale memory.
    uint8_t* data = new (std::nothrow) uint8_t[rowBytes * height + bytesPerPixel]();
    if (data == nullptr)
        return;
    m_Format = format;
    m_Width = width;
    m_Height = height;
    m_RowBytes = static_cast<int>(rowBytes);
    m_Data = data;
}

Image::~Image()
{
    delete[] m_Data;
}

// The source may be this image or a view into its buffer, because the old pixels stay alive until
// the blit is done. After the swaps the local object owns the old buffer and frees it on return,
// so earlier views of this image dangle. If the new image could not be created, the blit does
// nothing and this image ends up empty.
void Image::ReformatImage(const ImageReference& source, int width, int height, TextureFormat format, ImageBlitMode mode)
{
    Image reformatted(width, height, format);
    ImageReference::BlitImage(reformatted, source, mode);
    std::swap(m_Format, reformatted.m_Format);
    std::swap(m_Width, reformatted.m_Width);
    std::swap(m_Height, reformatted.m_Height);
    std::swap(m_RowBytes, reformatted.m_RowBytes);
    std::swap(m_Data, reformatted.m_Data);
}

void Image::Reformat(int width, int height, TextureFormat format, ImageBlitMode mode)
{
    if (!IsSameFormatAndSize(*this, width, height, format))
        ReformatImage(*this, width, height, format, mode);
}

bool IsSameFormatAndSize(const ImageReference& image, int width, int height, TextureFormat format)
{
    return image.GetWidth() == width && image.GetHeight() == height && image.GetFormat() == format;
}

ImageReference ClipImage(const ImageReference& source, int x, int y, int width, int height)
{
    if (source.GetData() == nullptr)
        return ImageReference(0, 0, 0, source.GetFormat(), nullptr);
    x = std::clamp(x, 0, source.GetWidth());
    y = std::clamp(y, 0, source.GetHeight());
    // The sums are taken in 64 bits so that a very large width or height cannot overflow before it
    // is cut to the source. For an 8 pixel wide source, x = 6 and width = 10 give right = 8 and a
    // width of 2.
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + width, source.GetWidth());
    const int64_t top = std::min<int64_t>(static_cast<int64_t>(y) + height, source.GetHeight());
    width = static_cast<int>(std::max<int64_t>(right - x, 0));
    height = static_cast<int>(std::max<int64_t>(top - y, 0));
    // The row step stays that of the source, since the clipped rows still lie that far apart in
    // the shared buffer. When nothing is left, the zero size makes the constructor drop the
    // pointer. The view is valid only as long as the source's pixels are.
    return ImageReference(width, height, source.GetRowBytes(), source.GetFormat(),
                          source.GetRowPtr(y) + static_cast<size_t>(x) * source.GetBytesPerPixel());
}

void ClearImage(const ImageReference& image, ColorRGBA32 color, unsigned channels)
{
    if (BlitterClear(ToSurface(image), color.r, color.g, color.b, color.a, channels) == kBlitterFloatUnsupported)
        LogImageError("Clearing float images not supported in player", kLogSiteClearFloat);
}

void FlipImageY(const ImageReference& image)
{
    BlitterFlipY(ToSurface(image));
}

void PadImage(const ImageReference& image, int usedWidth, int usedHeight)
{
    uint8_t* data = image.GetData();
    const int width = image.GetWidth(), height = image.GetHeight();
    if (data == nullptr || usedWidth <= 0 || usedHeight <= 0 || usedWidth > width || usedHeight > height)
        return;
    const int bpp = image.GetBytesPerPixel();
    // Columns come first, so that the row copied below already has its right part filled and the
    // corner needs no step of its own. For a 4x4 image with 3x2 used, column 3 of rows 0 and 1 is
    // filled, then rows 2 and 3 become copies of row 1.
    for (int y = 0; y < usedHeight; ++y)
    {
        uint8_t* row = image.GetRowPtr(y);
        for (int x = usedWidth; x < width; ++x)
            std::memcpy(row + x * bpp, row + (usedWidth - 1) * bpp, bpp);
    }
    const uint8_t* last = image.GetRowPtr(usedHeight - 1);
    for (int y = usedHeight; y < height; ++y)
        std::memcpy(image.GetRowPtr(y), last, static_cast<size_t>(width) * bpp);
}

// The levels lie packed one after another, so the buffer must have room for the whole chain and
// bytesPerPixel must match format. An 8x4 image of depth 1 with 4 bytes per pixel has its 4x2
// level at byte 128, 2x1 at 160 and 1x1 at 168.
void CreateMipMaps(uint8_t* data, int width, int height, int depth, int bytesPerPixel, TextureFormat format)
{
    const int levels = CalculateMipMapCount(width, height, depth);
    for (int level = 1; level < levels; ++level)
    {
        uint8_t* next = data + static_cast<size_t>(bytesPerPixel) * width * height * depth;
        // Each side stops at 1, so a long, narrow image keeps halving its longer side.
        const int nextWidth = std::max(width / 2, 1), nextHeight = std::max(height / 2, 1);
        const ImageReference current(width, height, width * bytesPerPixel, format, data);
        const ImageReference smaller(nextWidth, nextHeight, nextWidth * bytesPerPixel, format, next);
        ImageReference::BlitImage(smaller, current, kImageBlitBilinear);
        data = next;
        width = nextWidth;
        height = nextHeight;
    }
}

ColorRGBA32 GetImagePixel(const uint8_t* data, int width, int height, TextureFormat format, int wrapMode, int x, int y)
{
    // Folding comes before the size check below, which works because WrapCoordinate accepts a size
    // of zero. Missing data or an empty size then yields opaque white without a log line.
    if (x < 0 || y < 0 || x >= width || y >= height)
    {
        x = WrapCoordinate(x, width, wrapMode);
        y = WrapCoordinate(y, height, wrapMode);
    }
    if (data == nullptr || width <= 0 || height <= 0)
        return ColorRGBA32(255, 255, 255, 255);
    // Tested ahead of the general compressed check, so DXT data is decoded instead of refused.
    if (IsDXTFormat(format))
    {
        uint8_t block[64];
        DecodeDXTBlock(format, DXTBlockAt(data, width, format, x / 4, y / 4), block);
        // The decoded block is 16 RGBA texels, row after row. Pixel (5, 6) lies in block (1, 1) at
        // column 1, row 2, which is texel 9 and starts at byte 36.
        const uint8_t* p = block + ((y % 4) * 4 + x % 4) * 4;
        return ColorRGBA32(p[0], p[1], p[2], p[3]);
    }
    if (IsCompressedTextureFormat(format))
    {
        LogImageError(kUnsupportedReadFormat, kLogSiteGetPixelCompressed);
        return ColorRGBA32(255, 255, 255, 255);
    }
    if (!HasPixelLayout(format))
    {
        LogImageError(kUnsupportedReadFormat, kLogSiteGetPixelFormat);
        return ColorRGBA32(255, 255, 255, 255);
    }
    const int bpp = ::GetBytesPerPixel(format);
    return ReadPixel(data + (static_cast<size_t>(y) * width + x) * bpp, format);
}

ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int width, int height, TextureFormat format, int wrapMode,
                                 float u, float v)
{
    // There is no half-texel shift: u = 0 falls exactly on texel 0. With width 4, u = 0.625 gives
    // fx = 2.5, so texels 2 and 3 are mixed half and half.
    const float fx = u * width, fy = v * height;
    const int ix = FloorTowardNegative(fx), iy = FloorTowardNegative(fy);
    const float tx = fx - ix, ty = fy - iy;
    ColorRGBAf taps[4];
    if (IsDXTFormat(format))
    {
        // A 2x2 square wholly inside the image is read in one call, which decodes each block it
        // touches once. At the edges the taps are read singly, because GetImagePixels refuses
        // rectangles that leave the image while GetImagePixel folds them.
        if (ix >= 0 && iy >= 0 && ix + 1 < width && iy + 1 < height)
        {
            GetImagePixels(data, width, height, format, ix, iy, 2, 2, taps);
        }
        else
        {
            for (int i = 0; i < 4; ++i)
                taps[i] = ToFloat(GetImagePixel(data, width, height, format, wrapMode, ix + (i & 1), iy + (i >> 1)));
        }
    }
    else if (IsCompressedTextureFormat(format) || !HasPixelLayout(format))
    {
        LogImageError(kUnsupportedReadFormat, IsCompressedTextureFormat(format) ? kLogSiteGetPixelBilinearCompressed
                                                                           : kLogSiteGetPixelBilinearFormat);
        return ColorRGBAf(1, 1, 1, 1);
    }
    else
    {
        if (data == nullptr || width <= 0 || height <= 0)
            return ColorRGBAf(1, 1, 1, 1);
        const int bpp = ::GetBytesPerPixel(format);
        for (int i = 0; i < 4; ++i)
        {
            // Bit 0 of i steps right and bit 1 steps up a row, the same order in which
            // GetImagePixels fills taps. At ix = 3 in a 4 pixel wide image, the right tap has x =
            // 4, which repeats to 0 or clamps to 3.
            int x = ix + (i & 1), y = iy + (i >> 1);
            if (x < 0 || y < 0 || x >= width || y >= height)
            {
                x = WrapCoordinate(x, width, wrapMode);
                y = WrapCoordinate(y, height, wrapMode);
            }
            taps[i] = ToFloat(ReadPixel(data + (static_cast<size_t>(y) * width + x) * bpp, format));
        }
    }
    // Blends along x within each of the two rows, then along y between the results.
    return Lerp(Lerp(taps[0], taps[1], tx), Lerp(taps[2], taps[3], tx), ty);
}

void SetImagePixel(const ImageReference& image, int x, int y, int wrapMode, const ColorRGBAf& color)
{
    const int width = image.GetWidth(), height = image.GetHeight();
    if (x < 0 || y < 0 || x >= width || y >= height)
    {
        x = WrapCoordinate(x, width, wrapMode);
        y = WrapCoordinate(y, height, wrapMode);
    }
    // The format is checked before the data, so an empty view with an unsupported format still
    // logs, while one with a supported format returns silently.
    if (!HasPixelLayout(image.GetFormat()))
    {
        LogImageError(kUnsupportedWriteFormat, kLogSiteSetPixelFormat);
        return;
    }
    if (image.GetData() == nullptr)
        return;
    // Goes through the view's own row step, so writing into a view made by ClipImage lands in the
    // right place of the larger image.
    WritePixel(image.GetRowPtr(y) + static_cast<size_t>(x) * image.GetBytesPerPixel(), image.GetFormat(), color);
}

bool GetImagePixels(const uint8_t* data, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                    int blockHeight, ColorRGBAf* out)
{
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        LogImageError("Width and height must be positive", kLogSiteGetPixelsSize);
        return false;
    }
    // Every bounds check runs; the last one that applies is the one reported.
    std::string bounds;
    if (x < 0)
        bounds = FormatString("Texture rectangle is out of bounds (%d < 0)", x);
    if (y < 0)
        bounds = FormatString("Texture rectangle is out of bounds (%d < 0)", y);
    // Added in 64 bits, so a huge block cannot wrap around and pass. Once all four checks hold, x
    // and y are not negative and the int sums further down stay within the image size.
    if (static_cast<int64_t>(x) + blockWidth > width)
        bounds = FormatString("Texture rectangle is out of bounds (%d + %d > %d)", x, blockWidth, width);
    if (static_cast<int64_t>(y) + blockHeight > height)
        bounds = FormatString("Texture rectangle is out of bounds (%d + %d > %d)", y, blockHeight, height);
    if (!bounds.empty())
    {
        LogImageError(bounds, kLogSiteGetPixelsBounds);
        return false;
    }
    // The one refusal here that logs nothing.
    if (data == nullptr)
        return false;
    if (IsDXTFormat(format))
    {
        // Whole blocks, one band of block rows at a time.
        const int left = x / 4, right = (x + blockWidth + 3) / 4;
        const int bandWidth = (right - left) * 4;
        std::vector<uint8_t> band(static_cast<size_t>(bandWidth) * 4 * 4);
        uint8_t block[64];
        for (int by = y / 4; by * 4 < y + blockHeight; ++by)
        {
            for (int bx = left; bx < right; ++bx)
            {
                DecodeDXTBlock(format, DXTBlockAt(data, width, format, bx, by), block);
                for (int row = 0; row < 4; ++row)
                    std::memcpy(&band[(static_cast<size_t>(row) * bandWidth + (bx - left) * 4) * 4], block + row * 16,
                                16);
            }
            // Keeps only the rows of this band that were asked for. With y = 2 and blockHeight =
            // 5, the first band supplies rows 2 and 3 and the second rows 4 to 6.
            for (int row = std::max(y, by * 4); row < std::min(y + blockHeight, by * 4 + 4); ++row)
            {
                for (int column = x; column < x + blockWidth; ++column)
                {
                    // The band starts at texel column left * 4 and row by * 4, so both are
                    // subtracted, while the output index counts from the corner of the requested
                    // rectangle.
                    const uint8_t* p = &band[(static_cast<size_t>(row - by * 4) * bandWidth + column - left * 4) * 4];
                    out[static_cast<size_t>(row - y) * blockWidth + column - x] =
                        ToFloat(ColorRGBA32(p[0], p[1], p[2], p[3]));
                }
            }
        }
        return true;
    }
    if (!HasPixelLayout(format))
    {
        LogImageError(kUnsupportedReadFormat, kLogSiteGetPixelsFormat);
        return false;
    }
    const int bpp = ::GetBytesPerPixel(format);
    for (int row = y; row < y + blockHeight; ++row)
    {
        // The pixels are taken as tightly packed, width * bpp bytes per row; data with padded rows
        // cannot be read through this function.
        const uint8_t* p = data + (static_cast<size_t>(row) * width + x) * bpp;
        for (int column = 0; column < blockWidth; ++column, p += bpp)
            *out++ = ToFloat(ReadPixel(p, format));
    }
    return true;
}

// All checks run before the first write, so a refused call leaves the pixels as they were. As in
// GetImagePixels, rows must be packed, and null data returns false without logging.
bool SetImagePixels(uint8_t* data, int width, int height, TextureFormat format, int x, int y, int blockWidth,
                    int blockHeight, int colorCount, const ColorRGBAf* colors)
{
    if (IsCompressedTextureFormat(format))
    {
        LogImageError(kUnsupportedWriteFormat, kLogSiteSetPixelsCompressed);
        return false;
    }
    if (blockWidth <= 0 || blockHeight <= 0)
    {
        LogImageError("Width and height must be positive", kLogSiteSetPixelsSize);
        return false;
    }
    const int64_t count = static_cast<int64_t>(blockWidth) * blockHeight;
    // The product is formed in 64 bits so that it cannot wrap below colorCount. Extra colours are
    // allowed and ignored.
    if (count > INT32_MAX || colorCount < count || colors == nullptr)
    {
        LogImageError("Array size must be at least width*height", kLogSiteSetPixelsArraySize);
        return false;
    }
    if (x < 0 || y < 0 || static_cast<int64_t>(x) + blockWidth > width ||
        static_cast<int64_t>(y) + blockHeight > height)
    {
        LogImageError("Texture rectangle is out of bounds", kLogSiteSetPixelsBounds);
        return false;
    }
    if (!HasPixelLayout(format))
    {
        LogImageError(kUnsupportedWriteFormat, kLogSiteSetPixelsFormat);
        return false;
    }
    if (data == nullptr)
        return false;
    const int bpp = ::GetBytesPerPixel(format);
    for (int row = y; row < y + blockHeight; ++row)
    {
        uint8_t* p = data + (static_cast<size_t>(row) * width + x) * bpp;
        for (int column = 0; column < blockWidth; ++column, p += bpp)
            WritePixel(p, format, *colors++);
    }
    return true;
}

void CopyCompressedBlocks(TextureFormat format, const uint8_t* source, int sourceWidth, int sourceHeight,
                          uint8_t* destination, int destinationWidth, int destinationHeight, bool clearRest)
{
    // Rows and columns as the format sizes its images, so both sides stay inside their buffers.
    CompressedBlockShape blocks;
    // An unknown block shape returns without touching the destination, even when clearRest is set.
    if (!GetCompressedBlockShape(format, blocks))
        return;
    const size_t sourceRow = static_cast<size_t>(blocks.Columns(sourceWidth)) * blocks.bytes;
    const size_t destinationRow = static_cast<size_t>(blocks.Columns(destinationWidth)) * blocks.bytes;
    // Limits the copy to the narrower row. With 8-byte 4x4 blocks, a source 8 pixels wide and a
    // destination 16 wide, 16 bytes are copied per row and clearRest zeroes the other 16.
    const size_t copied = std::min(sourceRow, destinationRow);
    const size_t sourceRows = static_cast<size_t>(blocks.Rows(sourceHeight));
    const size_t destinationRows = static_cast<size_t>(blocks.Rows(destinationHeight));
    // Without clearRest the source alone sets the row count, so the caller must pass a destination
    // with at least as many block rows.
    const size_t rows = clearRest ? std::min(sourceRows, destinationRows) : sourceRows;
    for (size_t row = 0; row < rows; ++row)
    {
        uint8_t* to = destination + row * destinationRow;
        std::memcpy(to, source + row * sourceRow, copied);
        if (clearRest)
            std::memset(to + copied, 0, destinationRow - copied);
    }
    if (clearRest && destinationRows > rows)
        std::memset(destination + rows * destinationRow, 0, (destinationRows - rows) * destinationRow);
}

// The source blocks are read as one packed run, while each output row starts at a multiple of
// destinationRow. A wider destination keeps its old bytes in the blocks to the right; it must not
// be narrower in blocks than the source.
void ConvertDXT1ToDXT5Blocks(const uint8_t* source, int sourceWidth, int sourceHeight, uint8_t* destination,
                             int destinationWidth)
{
    const int blocksAcross = (sourceWidth + 3) / 4, blocksDown = (sourceHeight + 3) / 4;
    const size_t destinationRow = static_cast<size_t>((destinationWidth + 3) / 4) * 16;
    for (int by = 0; by < blocksDown; ++by)
    {
        uint8_t* to = destination + by * destinationRow;
        for (int bx = 0; bx < blocksAcross; ++bx, source += 8, to += 16)
        {
            // The first 8 bytes of a DXT5 block hold alpha: two end points and sixteen 3-bit
            // indices. All ones means both end points are 255 and each index is 7, which decodes
            // to 255 when the first end point is not greater than the second. The colour half
            // follows at byte 8.
            std::memset(to, 0xFF, 8);
            std::memcpy(to + 8, source, 8);
        }
    }
}
