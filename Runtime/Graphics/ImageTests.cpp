/*
 * Pins down the pixel operations on images with pictures small enough to work out by hand: views,
 * scaling and conversion, clipping and padding, mip chains, single, filtered and rectangular pixel
 * access, and block-compressed data. Expected values are written as raw bytes, so row order,
 * channel order and rounding are checked along with the result. Operations that refuse their input
 * are checked twice, by their exact log message through LogCapture and by the pixels they must
 * leave alone. Buffers that have to be overwritten are often prefilled with 0xCD, which tells a
 * written zero from an untouched byte.
 */
#include "Runtime/Graphics/Image.h"

#include "Runtime/Graphics/DXTDecompression.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// Collects the pixel bytes from row 0 upwards without row padding. They become ints so that a
// failed comparison prints numbers instead of characters. An image of no height gives an empty
// list.
std::vector<int> ImageTestBytes(const ImageReference& image)
{
    std::vector<int> bytes;
    for (int y = 0; y < image.GetHeight(); ++y)
        bytes.insert(bytes.end(), image.GetRowPtr(y), image.GetRowPtr(y) + image.GetWidth() * image.GetBytesPerPixel());
    return bytes;
}

// A DXT1 block: red end point, blue end point, then pixel indices 0..3 along the first row.
const uint8_t kImageTestRedBlueBlock[8] = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0x00, 0x00, 0x00};
} // namespace

TEST(ImageTest, ViewsKeepDataOnlyForAPositiveSizeAndAnUncompressedFormat)
{
    uint8_t pixels[64] = {};
    EXPECT_NE(nullptr, ImageReference(2, 2, 8, kTexFormatRGBA32, pixels).GetData());
    EXPECT_EQ(nullptr, ImageReference(0, 10, 0, kTexFormatRGBA32, pixels).GetData());
    EXPECT_EQ(nullptr, ImageReference(4, 4, 8, kTexFormatDXT1, pixels).GetData());
    // Refused by format, not by size: a 4 x 4 image at 8 bytes a row would fit the 64-byte array.
    EXPECT_EQ(nullptr, ImageReference(4, 4, 8, kTexFormatAlpha16, pixels).GetData());

    Image empty(0, 10, kTexFormatRGB24);
    Image full(2, 1, kTexFormatRGB24);
    ClearImage(full, ColorRGBA32(9, 9, 9, 9));
    // Both orders are tried, so the image without pixels is once the first argument and once the
    // second; neither call may change the full one.
    ImageReference::BlitImage(empty, full, kImageBlitBilinear);
    ImageReference::BlitImage(full, empty, kImageBlitBilinear);
    EXPECT_EQ(std::vector<int>({9, 9, 9, 9, 9, 9}), ImageTestBytes(full));
    // Two pixels of 3 bytes: the row is not padded to a multiple of four.
    EXPECT_EQ(6, full.GetRowBytes());
}

TEST(ImageTest, ReformatScalesAndConvertsThroughTheKit)
{
    Image image(2, 1, kTexFormatRGB24);
    SetImagePixel(image, 0, 0, kImageWrapClamp, ColorRGBAf(0, 0, 0, 1));
    SetImagePixel(image, 1, 0, kImageWrapClamp, ColorRGBAf(1, 1, 1, 1));
    image.Reformat(4, 1, kTexFormatAlpha8, kImageBlitBilinear);
    EXPECT_EQ(4, image.GetWidth());
    EXPECT_EQ(std::vector<int>({255, 255, 255, 255}), ImageTestBytes(image)); // no alpha in RGB24: opaque

    Image grey(2, 1, kTexFormatRGBA32);
    SetImagePixel(grey, 0, 0, kImageWrapClamp, ColorRGBAf(0, 0, 0, 1));
    SetImagePixel(grey, 1, 0, kImageWrapClamp, ColorRGBAf(1, 1, 1, 1));
    grey.Reformat(4, 1, kTexFormatRGBA32, kImageBlitBilinear);
    // The end pixels of the wide row fall exactly on the end pixels of the narrow one, and the two
    // between them lie a third and two thirds of the way: 255 / 3 = 85 and 170.
    const int expected[4] = {0, 85, 170, 255};
    for (int x = 0; x < 4; ++x)
        EXPECT_NEAR(expected[x], grey.GetData()[x * 4], 1) << x;

    // A float image is not blitted: logged, the destination untouched.
    LogCapture log;
    Image floats(1, 1, kTexFormatRGBAFloat);
    ImageReference::BlitImage(grey, floats, kImageBlitConvert);
    EXPECT_EQ(std::vector<std::string>({"Float blitting is not supported in the standalone player"}), log.Take());
    // Byte 12 is the red of the fourth pixel, still the 255 that the reformat left there.
    EXPECT_EQ(255, grey.GetData()[12]);
}

TEST(ImageTest, ClipPadAndFlipWorkOnViews)
{
    Image image(4, 4, kTexFormatAlpha8);
    // The byte at (x, y) is y * 4 + x, so a value names the place it came from.
    for (int i = 0; i < 16; ++i)
        image.GetData()[i] = static_cast<uint8_t>(i);
    // The requested width of 10 is cut to the 3 columns right of x = 1. Row 2 starts at 8, so the
    // view begins at 9.
    const ImageReference clipped = ClipImage(image, 1, 2, 10, 1);
    EXPECT_EQ(3, clipped.GetWidth());
    EXPECT_EQ(1, clipped.GetHeight());
    EXPECT_EQ(std::vector<int>({9, 10, 11}), ImageTestBytes(clipped));
    // A rectangle entirely outside the image gives an empty view and not a negative size.
    EXPECT_EQ(0, ClipImage(image, 5, -3, 2, 2).GetWidth());
    EXPECT_EQ(nullptr, ClipImage(Image(0, 1, kTexFormatAlpha8), 0, 0, 1, 1).GetData());

    // A 3 x 2 picture padded out to 4 x 4.
    PadImage(image, 3, 2);
    // Column 3 repeats column 2 in both picture rows (2 and 6), then rows 2 and 3 repeat the
    // widened row 1.
    EXPECT_EQ(std::vector<int>({0, 1, 2, 2, 4, 5, 6, 6, 4, 5, 6, 6, 4, 5, 6, 6}), ImageTestBytes(image));
    // The view shares the image's memory, so flipping it swaps rows 0 and 1 of the image itself,
    // while rows 2 and 3 stay as they were.
    FlipImageY(ClipImage(image, 0, 0, 4, 2));
    EXPECT_EQ(std::vector<int>({4, 5, 6, 6, 0, 1, 2, 2, 4, 5, 6, 6, 4, 5, 6, 6}), ImageTestBytes(image));
    ClearImage(image, ColorRGBA32(1, 2, 3, 7), 1); // colour only: Alpha8 keeps its bytes
    EXPECT_EQ(4, image.GetData()[0]);
}

TEST(ImageTest, MipMapsHalveEachLevelDownToOnePixel)
{
    // 5 x 3, then 2 x 1, then 1 x 1.
    std::vector<uint8_t> chain(15 + 2 + 1, 0xCD);
    // Row 0 is 0 and the two rows above it are 200. No average of these can reach the filler 0xCD,
    // which is 205, so the checks below prove that each smaller level was written.
    for (int i = 0; i < 15; ++i)
        chain[i] = i < 5 ? 0 : 200;
    CreateMipMaps(chain.data(), 5, 3, 1, 1, kTexFormatAlpha8);
    EXPECT_NE(0xCD, chain[15]);
    EXPECT_NE(0xCD, chain[16]);
    EXPECT_NE(0xCD, chain[17]);
    // The last level averages the two pixels of the level before it; the tolerance allows for
    // either rounding.
    EXPECT_NEAR((chain[15] + chain[16]) / 2, chain[17], 1);
}

TEST(ImageTest, SinglePixelsConvertAndFoldOutsideCoordinates)
{
    Image rgb(2, 2, kTexFormatRGB24);
    // Out-of-range channels are clamped, 1.2 to 255 and -0.1 to 0, and 0.5 * 255 = 127.5 rounds up
    // to 128.
    SetImagePixel(rgb, 0, 0, kImageWrapClamp, ColorRGBAf(1.2f, -0.1f, 0.5f, 1));
    EXPECT_EQ(std::vector<int>({255, 0, 128}), std::vector<int>(rgb.GetData(), rgb.GetData() + 3));

    Image argb(4, 4, kTexFormatARGB32);
    for (int y = 0; y < 4; ++y)
    {
        // Red holds x and green holds y, so a read shows which pixel it reached.
        for (int x = 0; x < 4; ++x)
            SetImagePixel(argb, x, y, kImageWrapClamp, ColorRGBAf(x / 255.0f, y / 255.0f, 0, 1));
    }
    // Byte 12 of row 2 is pixel x = 3, stored as alpha, red, green, blue.
    EXPECT_EQ(std::vector<int>({255, 3, 2, 0}), std::vector<int>(argb.GetRowPtr(2) + 12, argb.GetRowPtr(2) + 16));
    // (5, -1): repeat reads (1, 3), clamp (3, 0).
    EXPECT_EQ(ColorRGBA32(1, 3, 0, 255),
              GetImagePixel(argb.GetData(), 4, 4, kTexFormatARGB32, kImageWrapRepeat, 5, -1));
    EXPECT_EQ(ColorRGBA32(3, 0, 0, 255), GetImagePixel(argb.GetData(), 4, 4, kTexFormatARGB32, kImageWrapClamp, 5, -1));
    // Exact multiples of the size, negative or positive, fold to pixel 0 and not to one past the
    // end.
    EXPECT_EQ(ColorRGBA32(0, 0, 0, 255),
              GetImagePixel(argb.GetData(), 4, 4, kTexFormatARGB32, kImageWrapRepeat, -4, 8));

    LogCapture log;
    // A read in an unsupported format logs and answers opaque white; the comparison at the end
    // expects one message for each of the two reads.
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), GetImagePixel(argb.GetData(), 4, 4, kTexFormatETC_RGB4, 0, 0, 0));
    EXPECT_EQ(ColorRGBA32(255, 255, 255, 255), GetImagePixel(argb.GetData(), 4, 4, kTexFormatRGB565, 0, 0, 0));
    Image packed(1, 1, kTexFormatRGB565);
    SetImagePixel(packed, 0, 0, 0, ColorRGBAf(1, 1, 1, 1));
    // Reading accepts DXT but writing does not, hence the two different messages.
    const std::string read = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or DXT";
    EXPECT_EQ(std::vector<std::string>(
                  {read, read, "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"}),
              log.Take());
}

TEST(ImageTest, BilinearSamplingBlendsTheFourTaps)
{
    const uint8_t blackWhite[6] = {0, 0, 0, 255, 255, 255};
    // u is scaled by the width without a half-pixel shift: 0.25 * 2 = 0.5, halfway between column
    // 0 and column 1.
    const ColorRGBAf mid = GetImagePixelBilinear(blackWhite, 2, 1, kTexFormatRGB24, kImageWrapClamp, 0.25f, 0);
    EXPECT_FLOAT_EQ(0.5f, mid.r);
    EXPECT_FLOAT_EQ(1.0f, mid.a);
    // u 0.75 lies between white and, repeated, the black first column.
    EXPECT_FLOAT_EQ(0.5f, GetImagePixelBilinear(blackWhite, 2, 1, kTexFormatRGB24, kImageWrapRepeat, 0.75f, 0).g);
    // 0.75 * 2 = 1.5 lies between columns 1 and 2; clamping turns column 2 back into the white
    // column 1.
    EXPECT_FLOAT_EQ(1.0f, GetImagePixelBilinear(blackWhite, 2, 1, kTexFormatRGB24, kImageWrapClamp, 0.75f, 0).g);

    const uint8_t alphas[2] = {0, 255};
    // Alpha8 has no colour and reads as white. With a single row, both vertical taps clamp to it,
    // so v has no effect.
    const ColorRGBAf alpha = GetImagePixelBilinear(alphas, 2, 1, kTexFormatAlpha8, kImageWrapClamp, 0.25f, 0.5f);
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 0.5f), alpha);

    // DXT: inside the image through a 2 x 2 read, at the edge through folded taps.
    const ColorRGBAf dxt =
        GetImagePixelBilinear(kImageTestRedBlueBlock, 4, 4, kTexFormatDXT1, kImageWrapClamp, 0.25f, 0.125f);
    // u * 4 = 1 is exactly column 1 and v * 4 = 0.5 lies between rows 0 and 1. Row 0 has blue
    // there, while row 1 has index 0, red.
    EXPECT_NEAR(0.5f, dxt.r, 0.01f); // blue above red
    const ColorRGBAf edge =
        GetImagePixelBilinear(kImageTestRedBlueBlock, 4, 4, kTexFormatDXT1, kImageWrapClamp, -0.1f, 0);
    // -0.1 * 4 = -0.4 lies between columns -1 and 0, which both clamp to the red first pixel.
    EXPECT_NEAR(1.0f, edge.r, 0.01f);
}

TEST(ImageTest, RectangleReadsReportTheLastApplicableBoundsCheck)
{
    const std::vector<uint8_t> pixels(4 * 4 * 4, 7);
    std::vector<ColorRGBAf> out(16);
    struct Case
    {
        int x, y, width, height;
        const char* message;
    };
    // The third case breaks the rule on both axes and expects the y value, -2: a later check
    // replaces the message of an earlier one, and just one line is logged.
    const Case cases[] = {
        {-1, 2, 2, 2, "Texture rectangle is out of bounds (-1 < 0)"},
        {3, 3, 2, 2, "Texture rectangle is out of bounds (3 + 2 > 4)"},
        {-1, -2, 1, 1, "Texture rectangle is out of bounds (-2 < 0)"},
        {3, 0, 2, 1, "Texture rectangle is out of bounds (3 + 2 > 4)"},
        {0, 0, 0, 1, "Width and height must be positive"},
    };
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(GetImagePixels(pixels.data(), 4, 4, kTexFormatRGBA32, c.x, c.y, c.width, c.height, out.data()));
        EXPECT_EQ(std::vector<std::string>({c.message}), log.Take()) << c.x << ", " << c.y;
    }
    LogCapture log;
    // The rectangle is valid here, so the one message can only be about the format.
    EXPECT_FALSE(GetImagePixels(pixels.data(), 4, 4, kTexFormatRGB565, 0, 0, 1, 1, out.data()));
    EXPECT_EQ(1u, log.Take().size());
}

TEST(ImageTest, RectangleWritesCheckThenWriteRowsBottomFirst)
{
    std::vector<uint8_t> pixels(3 * 2 * 3, 0);
    const ColorRGBAf colors[4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
    // The count of 4 is the number of colours supplied, which must cover width * height.
    ASSERT_TRUE(SetImagePixels(pixels.data(), 3, 2, kTexFormatRGB24, 1, 0, 2, 2, 4, colors));
    // Each row is 9 bytes. Pixel 0 stays black in both rows, since the rectangle starts at x = 1;
    // the first two colours go to row 0, the next two to row 1.
    EXPECT_EQ(std::vector<uint8_t>({0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 255, 255, 255, 255}), pixels);
    std::vector<ColorRGBAf> back(4);
    ASSERT_TRUE(GetImagePixels(pixels.data(), 3, 2, kTexFormatRGB24, 1, 0, 2, 2, back.data()));
    EXPECT_EQ(std::vector<ColorRGBAf>(colors, colors + 4), back);

    struct Case
    {
        TextureFormat format;
        int x, width, count;
        const char* message;
    };
    // The loop fixes y at 0 and the height at 2, so a width of 2 needs 4 colours and 3 are too
    // few. The DXT5 case also has too few, 1 for 2 pixels, yet reports the format.
    const Case cases[] = {
        {kTexFormatDXT5, 0, 1, 1, "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"},
        {kTexFormatRGB24, 0, 0, 1, "Width and height must be positive"},
        {kTexFormatRGB24, 0, 2, 3, "Array size must be at least width*height"},
        {kTexFormatRGB24, 2, 2, 4, "Texture rectangle is out of bounds"},
        {kTexFormatRGB565, 0, 1, 4, "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"},
    };
    const std::vector<uint8_t> before = pixels;
    for (const Case& c : cases)
    {
        LogCapture log;
        EXPECT_FALSE(SetImagePixels(pixels.data(), 3, 2, c.format, c.x, 0, c.width, 2, c.count, colors));
        EXPECT_EQ(std::vector<std::string>({c.message}), log.Take());
    }
    // One comparison after the loop covers every refused call: none may write part of its
    // rectangle before failing.
    EXPECT_EQ(before, pixels);
}

TEST(ImageTest, DXTReadsDecodeTheirBlocks)
{
    // The DXT1 end points: red at index 0, blue at 1, the thirds between.
    EXPECT_EQ(ColorRGBA32(255, 0, 0, 255), GetImagePixel(kImageTestRedBlueBlock, 4, 4, kTexFormatDXT1, 0, 0, 0));
    // The index byte 0xE4 is 11 10 01 00 in binary, read from the low bits up, so x = 1 takes
    // index 1.
    EXPECT_EQ(ColorRGBA32(0, 0, 255, 255), GetImagePixel(kImageTestRedBlueBlock, 4, 4, kTexFormatDXT1, 0, 1, 0));
    // Index 2 is two thirds of the first end point and one third of the second: 255 * 2 / 3 = 170
    // red and 85 blue.
    EXPECT_EQ(ColorRGBA32(170, 0, 85, 255), GetImagePixel(kImageTestRedBlueBlock, 4, 4, kTexFormatDXT1, 0, 2, 0));

    // A 6-wide image has two blocks a row: block row 1 starts at the third block.
    std::vector<uint8_t> blocks(4 * 8, 0);
    const uint8_t green[8] = {0xE0, 0x07, 0xE0, 0x07, 0, 0, 0, 0};
    // Byte 16 is block 2, the first of block row 1, so green covers x 0 to 3 and y 4 to 7. The
    // zeroed blocks decode to opaque black.
    std::copy(green, green + 8, blocks.begin() + 16);
    EXPECT_EQ(ColorRGBA32(0, 255, 0, 255), GetImagePixel(blocks.data(), 6, 8, kTexFormatDXT1, 0, 1, 5));
    std::vector<ColorRGBAf> out(4 * 6);
    // The rectangle starts at y = 3 and crosses into the next block row: out[0] is (2, 3), still
    // black, and out[4] begins the second row at (2, 4), in the green block.
    ASSERT_TRUE(GetImagePixels(blocks.data(), 6, 8, kTexFormatDXT1, 2, 3, 4, 2, out.data()));
    EXPECT_EQ(ColorRGBAf(0, 0, 0, 1), out[0]);
    EXPECT_EQ(ColorRGBAf(0, 1, 0, 1), out[4]);
}

TEST(ImageTest, CompressedBlockCopiesPadAndWiden)
{
    // 8 x 4 DXT1 (two blocks) into 12 x 8: a third block and a second row zero-filled.
    std::vector<uint8_t> source(16);
    for (int i = 0; i < 16; ++i)
        source[i] = static_cast<uint8_t>(i + 1);
    std::vector<uint8_t> destination(6 * 8, 0xCD);
    CopyCompressedBlocks(kTexFormatDXT1, source.data(), 8, 4, destination.data(), 12, 8, true);
    EXPECT_TRUE(std::equal(source.begin(), source.end(), destination.begin()));
    // 8 bytes for the third block of the first row and 24 for the whole second row.
    EXPECT_EQ(std::vector<uint8_t>(32, 0), std::vector<uint8_t>(destination.begin() + 16, destination.end()));

    // Every compressed format copies the blocks its images are sized in, and stays inside both
    // buffers: a 12 x 8 PVRTC 4 bpp level is 3 x 2 blocks of 8 bytes, a 5 x 5 ETC level 2 x 2.
    const struct
    {
        TextureFormat format;
        int width, height, destinationWidth, destinationHeight;
    } kShapes[] = {
        {kTexFormatPVRTC_RGB4, 12, 8, 16, 8}, {kTexFormatPVRTC_RGBA2, 24, 8, 32, 16}, {kTexFormatETC_RGB4, 5, 5, 8, 8},
        {kTexFormatDXT5, 5, 3, 8, 8},         {kTexFormatETC_RGB4, 8, 8, 5, 5},
    };
    for (const auto& c : kShapes)
    {
        CompressedBlockShape blocks;
        ASSERT_TRUE(GetCompressedBlockShape(c.format, blocks));
        std::vector<uint8_t> from(static_cast<size_t>(ComputeImageByteSize(c.width, c.height, c.format)));
        // Counting from 1 keeps 0 out of the source, whose largest shape is 48 bytes, so a 0 in
        // the destination can only be fill.
        for (size_t i = 0; i < from.size(); ++i)
            from[i] = static_cast<uint8_t>(i + 1);
        std::vector<uint8_t> to(
            static_cast<size_t>(ComputeImageByteSize(c.destinationWidth, c.destinationHeight, c.format)), 0xCD);
        CopyCompressedBlocks(c.format, from.data(), c.width, c.height, to.data(), c.destinationWidth,
                             c.destinationHeight, true);
        const size_t fromRow = static_cast<size_t>(blocks.Columns(c.width) * blocks.bytes);
        const size_t toRow = static_cast<size_t>(blocks.Columns(c.destinationWidth) * blocks.bytes);
        for (size_t row = 0; row < to.size() / toRow; ++row)
        {
            for (size_t i = 0; i < toRow; ++i)
            {
                // A destination byte has a source only if it lies within both the source's row
                // length and its number of rows. The two sides use their own strides: going from 3
                // to 4 blocks of 8 bytes, each row copies 24 bytes and zeroes 8.
                const bool copied = i < fromRow && row < from.size() / fromRow;
                EXPECT_EQ(copied ? from[row * fromRow + i] : 0, to[row * toRow + i])
                    << c.format << " row " << row << " byte " << i;
            }
        }
    }

    // A width of 5 needs two blocks, and a DXT5 block is 16 bytes: 8 of alpha, then 8 of colour.
    std::vector<uint8_t> dxt5(16 * 2, 0);
    ConvertDXT1ToDXT5Blocks(source.data(), 5, 1, dxt5.data(), 8);
    // Alpha bytes of 0xFF decode to full opacity: both end points are 255, and index 7 then means
    // 255.
    EXPECT_EQ(std::vector<uint8_t>(8, 0xFF), std::vector<uint8_t>(dxt5.begin(), dxt5.begin() + 8));
    // The second DXT1 block, source bytes 8 to 15, becomes the colour half of the second DXT5
    // block, at 16 + 8 = 24.
    EXPECT_TRUE(std::equal(source.begin() + 8, source.end(), dxt5.begin() + 24));
}
