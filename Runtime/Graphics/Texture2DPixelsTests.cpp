// Texture2D pixel operations without a device: single pixels with the wrap modes, blocks per mip
// level, the refusals and their lines, resizing, applying for good and PNG encoding.
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Graphics/Texture2D.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The destructor of Texture2D is protected, so a plain unique_ptr could not delete one; the tests
// let DestroyEngineObject end its life instead.
struct PixelTextureDeleter
{
    void operator()(Texture2D* texture) const { DestroyEngineObject(texture); }
};
using PixelTexturePtr = std::unique_ptr<Texture2D, PixelTextureDeleter>;

// A 4 x 4 RGBA32 texture whose pixel (x, y) has red 10 x + 1, green 10 y + 1.
PixelTexturePtr NewPixelTexture(TextureFormat format = kTexFormatRGBA32, bool mipMap = false)
{
    RegisterEngineClassesForTests();
    PixelTexturePtr texture(
        static_cast<Texture2D*>(CreateObjectFromClassId(kClassIDTexture2D, 0, nullptr, kCreateObjectDefault)));
    texture->SetName("pixels");
    // Two images make 0 and 1 the valid indexes, which is where the "0 - 1" in the expected log
    // lines comes from. This is an EXPECT because gtest's ASSERT macros cannot be used in a
    // function that returns a value.
    EXPECT_TRUE(texture->AllocateImage(4, 4, format, mipMap, 2));
    // Only level 0 of image 0 gets the pattern. Image 1, the smaller levels and the other formats
    // keep the zeros of the allocation, and the tests below rely on that.
    if (format == kTexFormatRGBA32)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                // Rows are 4 pixels of 4 bytes with the bottom row first, so pixel (2, 1) starts
                // at byte 24.
                uint8_t* pixel = texture->GetRawImageData() + (y * 4 + x) * 4;
                pixel[0] = static_cast<uint8_t>(10 * x + 1), pixel[1] = static_cast<uint8_t>(10 * y + 1);
                pixel[2] = 0, pixel[3] = 255;
            }
    return texture;
}

// Checks red and green against the pattern: (2, 1) must read 21 / 255 and 11 / 255. The
// coordinates are printed on failure.
void ExpectPixelAt(const ColorRGBAf& color, int x, int y)
{
    EXPECT_FLOAT_EQ((10 * x + 1) / 255.0f, color.r) << x << ", " << y;
    EXPECT_FLOAT_EQ((10 * y + 1) / 255.0f, color.g) << x << ", " << y;
}

bool IsWhite(const ColorRGBAf& c)
{
    return c.r == 1.0f && c.g == 1.0f && c.b == 1.0f && c.a == 1.0f;
}
} // namespace

TEST(Texture2DPixels, SinglePixelsFoldByTheWrapModeAndBadImagesReadWhite)
{
    PixelTexturePtr texture = NewPixelTexture();
    LogCapture log;
    texture->GetSettings().m_WrapMode = kTexWrapRepeat;
    // Repeat folds modulo the side of 4: column 5 becomes 1 and row -1 becomes 3.
    ExpectPixelAt(texture->GetPixel(0, 5, -1), 1, 3);
    texture->GetSettings().m_WrapMode = kTexWrapClamp;
    // Clamp takes the nearest edge instead: column 5 becomes 3 and row -1 becomes 0.
    ExpectPixelAt(texture->GetPixel(0, 5, -1), 3, 0);

    // Channels are clamped to 0..1 and rounded to bytes: 1.2 is stored as 255, -0.1 as 0, and 0.5
    // (127.5) as 128.
    texture->SetPixel(1, 2, 1, ColorRGBAf(1.2f, -0.1f, 0.5f, 1.0f));
    const ColorRGBAf written = texture->GetPixel(1, 2, 1);
    EXPECT_FLOAT_EQ(1.0f, written.r);
    EXPECT_FLOAT_EQ(0.0f, written.g);
    EXPECT_FLOAT_EQ(128 / 255.0f, written.b);
    ExpectPixelAt(texture->GetPixel(0, 2, 1), 2, 1); // image 0 untouched
    // 0.375 of 4 columns is position 1.5, with no half-pixel shift, so the reds 11 and 21 average
    // to 16.
    const ColorRGBAf sample = texture->GetPixelBilinear(0, 0.375f, 0.5f);
    EXPECT_NEAR(16 / 255.0f, sample.r, 1e-5f); // halfway between columns 1 and 2
    EXPECT_TRUE(log.Take().empty());

    // Index 2 equals the image count, so it is the first one refused.
    EXPECT_TRUE(IsWhite(texture->GetPixel(2, 0, 0)));
    EXPECT_TRUE(IsWhite(texture->GetPixel(-1, 0, 0)));
    EXPECT_TRUE(IsWhite(texture->GetPixelBilinear(2, 0, 0)));
    texture->SetPixel(2, 0, 0, ColorRGBAf(0, 0, 0, 0));
    EXPECT_EQ((std::vector<std::string>{"GetPixel called on an undefined image (valid values are 0 - 1",
                                        "GetPixel called on an undefined image (valid values are 0 - 1",
                                        "GetPixelBilinear called on an undefined image (valid values are 0 - 1",
                                        "SetPixel called on an undefined image (valid values are 0 - 1"}),
              log.Take());

    PixelTexturePtr compressed = NewPixelTexture(kTexFormatDXT1);
    compressed->SetPixel(0, 0, 0, ColorRGBAf(0, 0, 0, 0));
    EXPECT_EQ(std::vector<std::string>{"Unsupported texture format - needs to be ARGB32, RGBA32, RGB24 or Alpha8"},
              log.Take());
}

TEST(Texture2DPixels, WithoutPixelsEveryOperationSaysWhy)
{
    PixelTexturePtr texture = NewPixelTexture();
    // The object and its name outlive the pixels, so the log line can still name the texture.
    texture->DestroyTexture();
    LogCapture log;
    EXPECT_TRUE(IsWhite(texture->GetPixel(0, 0, 0)));
    EXPECT_EQ(std::vector<std::string>{"Texture 'pixels' has no data"}, log.Take());
    // The pixels are still missing, but the cleared flag now decides which reason is logged.
    texture->SetIsReadable(false);
    ColorRGBAf out[4];
    EXPECT_FALSE(texture->GetPixels(0, 0, 2, 2, 0, out, 0));
    EXPECT_EQ(std::vector<std::string>{"Texture 'pixels' is not readable, the texture memory can not be accessed from "
                                       "scripts. You can make the texture readable in its import settings."},
              log.Take());
}

TEST(Texture2DPixels, BlocksReadAndWriteOneLevelOfOneImage)
{
    PixelTexturePtr texture = NewPixelTexture(kTexFormatRGBA32, true);
    LogCapture log;
    ColorRGBAf block[4] = {};
    // Five rows would overrun the height of 4, but a width of 0 answers first, without a line.
    EXPECT_TRUE(texture->GetPixels(0, 0, 0, 5, 0, block, 0)); // nothing to read
    // The block is filled row by row from the bottom: (2, 1), (3, 1), (2, 2), (3, 2).
    ASSERT_TRUE(texture->GetPixels(2, 1, 2, 2, 0, block, 0));
    ExpectPixelAt(block[0], 2, 1);
    ExpectPixelAt(block[3], 3, 2);

    const ColorRGBAf red[4] = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
    texture->SetPixels(0, 0, 2, 2, red, 4, 1, 1); // the whole 2 x 2 level 1 of image 1
    ASSERT_TRUE(texture->GetPixels(1, 1, 1, 1, 1, block, 1));
    EXPECT_FLOAT_EQ(1.0f, block[0].r);
    // Level 1 of image 0 is still zero: nothing has rebuilt the chain, and the write went to image
    // 1 only.
    ASSERT_TRUE(texture->GetPixels(1, 1, 1, 1, 1, block, 0));
    EXPECT_FLOAT_EQ(0.0f, block[0].r);
    EXPECT_TRUE(log.Take().empty());

    EXPECT_FALSE(texture->GetPixels(0, 0, 1, 1, -1, block, 0));
    EXPECT_FALSE(texture->GetPixels(0, 0, 1, 1, 3, block, 0)); // a 4 x 4 chain has levels 0..2
    texture->SetPixels(0, 0, 1, 1, red, 1, 5, 0);
    EXPECT_EQ((std::vector<std::string>{"Invalid mip level", "Invalid mip level", "Invalid mip level"}), log.Take());
}

TEST(Texture2DPixels, ResizeApplyAndEncode)
{
    PixelTexturePtr texture = NewPixelTexture(kTexFormatRGB24);
    LogCapture log;
    EXPECT_FALSE(texture->Resize(8, 8, kTexFormatDXT1, false));
    EXPECT_EQ(std::vector<std::string>{"Can't resize to a compressed texture format"}, log.Take());
    // Resizing leaves one image where there were two, with zeroed pixels and a mip chain that the
    // rebuild below needs.
    ASSERT_TRUE(texture->Resize(8, 2, kTexFormatRGB24, true));
    EXPECT_EQ(8, texture->GetDataWidth());
    EXPECT_EQ(1, texture->GetImageCount());

    std::vector<uint8_t> png;
    ASSERT_TRUE(texture->EncodeToPNG(png));
    // A PNG opens with an 8-byte signature whose first byte is 0x89; the size is asserted first so
    // that the index is valid.
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(0x89, png[0]);
    PixelTexturePtr alpha = NewPixelTexture(kTexFormatAlpha8);
    EXPECT_FALSE(alpha->EncodeToPNG(png));
    EXPECT_EQ(std::vector<std::string>{"Unsupported image format - the texture needs to be ARGB32 or RGB24"},
              log.Take());

    // For good (the device test sees the pixels go): the mips are rebuilt from level 0.
    texture->SetPixel(0, 0, 0, ColorRGBAf(1, 1, 1, 1));
    // Level 1 of an 8 x 2 image is 4 x 1, so its first pixel averages a 2 x 2 block: two white and
    // two black pixels give 0.5, with the tolerance covering byte rounding.
    texture->SetPixel(0, 1, 0, ColorRGBAf(1, 1, 1, 1));
    texture->Apply(true, true);
    ColorRGBAf level1;
    // With no device the pixels stay in memory, and the read succeeds although the texture is no
    // longer marked readable.
    ASSERT_TRUE(texture->GetPixels(0, 0, 1, 1, 1, &level1, 0));
    EXPECT_NEAR(0.5f, level1.r, 0.01f);
    EXPECT_FALSE(texture->IsReadable());
    EXPECT_TRUE(texture->IsUnreloadable());
    // Resize goes by the readable flag, so it refuses even while the pixels are still there.
    EXPECT_FALSE(texture->Resize(4, 4, kTexFormatRGB24, false));
    EXPECT_EQ(std::vector<std::string>{"Texture is not readable."}, log.Take());
}
