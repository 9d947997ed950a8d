#include "Runtime/Graphics/ETC1Decompression.h"

#include "Runtime/Graphics/DXTDecompression.h"
#include "Runtime/Graphics/TextureFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
uint32_t ETC1TestPixel(uint8_t r, uint8_t g, uint8_t b)
{
    return r | g << 8 | b << 16 | 0xFF000000u;
}
} // namespace

TEST(ETC1DecompressionTest, BlocksDecodeWithTheirTablesAndSubBlocks)
{
    const uint8_t zero[8] = {};
    std::vector<uint32_t> pixels(16, 0);
    ASSERT_TRUE(DecompressETC1Image(kTexFormatETC_RGB4, 1, 1, zero, 4, 4, pixels.data()));
    EXPECT_EQ(std::vector<uint32_t>(16, ETC1TestPixel(2, 2, 2)), pixels);

    // Individual mode: base 8 * 17 = 136 with table 1, base 4 * 17 = 68 with table 0; pixel 0
    // (index 1: large +) and the rest index 0 (small +). Side by side, then flipped.
    uint8_t block[8] = {0x84, 0x84, 0x84, 0x20, 0, 0, 0, 0x01};
    ASSERT_TRUE(DecompressETC1Image(kTexFormatETC_RGB4, 4, 4, block, 4, 4, pixels.data()));
    EXPECT_EQ(ETC1TestPixel(153, 153, 153), pixels[0]);
    EXPECT_EQ(ETC1TestPixel(141, 141, 141), pixels[1]);
    EXPECT_EQ(ETC1TestPixel(70, 70, 70), pixels[3]);
    EXPECT_EQ(ETC1TestPixel(141, 141, 141), pixels[12]);
    block[3] |= 1;
    ASSERT_TRUE(DecompressETC1Image(kTexFormatETC_RGB4, 4, 4, block, 4, 4, pixels.data()));
    EXPECT_EQ(ETC1TestPixel(141, 141, 141), pixels[3]);
    EXPECT_EQ(ETC1TestPixel(70, 70, 70), pixels[15]);

    // Negative modifiers clamp at 0; an out-of-range differential sum decodes without fault.
    const uint8_t dark[8] = {0x00, 0x00, 0x00, 0xE0, 0xFF, 0xFF, 0xFF, 0xFF};
    ASSERT_TRUE(DecompressETC1Image(kTexFormatETC_RGB4, 4, 4, dark, 4, 4, pixels.data()));
    EXPECT_EQ(ETC1TestPixel(0, 0, 0), pixels[5]);
    const uint8_t overflow[8] = {0xFB, 0xFB, 0xFB, 0x02, 0, 0, 0, 0};
    ASSERT_TRUE(DecompressETC1Image(kTexFormatETC_RGB4, 4, 4, overflow, 4, 4, pixels.data()));
    EXPECT_EQ(0xFFu, pixels[15] >> 24);
}

TEST(ETC1DecompressionTest, BlocksLandInRowsOfTheDestinationWidthAndOtherFormatsAreRefused)
{
    // 6 x 6: two blocks a row into an 8-wide destination.
    std::vector<uint8_t> blocks(4 * 8, 0);
    blocks[3 * 8 + 0] = 0xF0; // last block: red base 255
    std::vector<uint32_t> pixels(8 * 8, 0);
    ASSERT_TRUE(DecompressETC1Image(kTexFormatETC_RGB4, 6, 6, blocks.data(), 8, 8, pixels.data()));
    EXPECT_EQ(ETC1TestPixel(2, 2, 2), pixels[0]);
    EXPECT_EQ(ETC1TestPixel(255, 2, 2), pixels[4 * 8 + 4]);
    EXPECT_EQ(ETC1TestPixel(255, 2, 2), pixels[7 * 8 + 5]);
    EXPECT_EQ(ETC1TestPixel(2, 2, 2), pixels[7 * 8 + 7]);

    std::vector<uint32_t> untouched(16, 0xABCDEF01u);
    EXPECT_FALSE(DecompressETC1Image(kTexFormatDXT1, 4, 4, blocks.data(), 4, 4, untouched.data()));
    EXPECT_EQ(std::vector<uint32_t>(16, 0xABCDEF01u), untouched);
}

TEST(DXTDecompressionTest, EachFormatDecodesItsColourAndAlpha)
{
    uint8_t rgba[64];
    // DXT1 with c0 <= c1: the third entry is the midpoint, the fourth transparent black.
    const uint8_t punchThrough[8] = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0};
    DecodeDXTBlock(kTexFormatDXT1, punchThrough, rgba);
    EXPECT_EQ(std::vector<int>({127, 0, 127, 255}), std::vector<int>(rgba + 8, rgba + 12));
    EXPECT_EQ(std::vector<int>({0, 0, 0, 0}), std::vector<int>(rgba + 12, rgba + 16));

    // DXT3: explicit 4-bit alpha, pixel 0 = 0x5, pixel 1 = 0xA; colour never transparent.
    const uint8_t explicitAlpha[16] = {0xA5, 0, 0, 0, 0, 0, 0, 0, 0x1F, 0x00, 0x00, 0xF8, 0xC0, 0, 0, 0};
    DecodeDXTBlock(kTexFormatDXT3, explicitAlpha, rgba);
    EXPECT_EQ(0x55, rgba[3]);
    EXPECT_EQ(0xAA, rgba[7]);
    EXPECT_EQ(std::vector<int>({170, 0, 85, 0}), std::vector<int>(rgba + 12, rgba + 16));

    // DXT5: a0 255 > a1 0, pixel 0 index 0, pixel 1 index 1, pixel 2 index 2 (6/7 of 255).
    const uint8_t interpolated[16] = {255, 0, 0x88, 0, 0, 0, 0, 0, 0x00, 0xF8, 0x1F, 0x00, 0, 0, 0, 0};
    DecodeDXTBlock(kTexFormatDXT5, interpolated, rgba);
    EXPECT_EQ(255, rgba[3]);
    EXPECT_EQ(0, rgba[7]);
    EXPECT_EQ(218, rgba[11]);
    EXPECT_EQ(255, rgba[0]);

    std::vector<uint8_t> out(8 * 4 * 4, 0xCD);
    const uint8_t two[16] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0, 0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0};
    ASSERT_TRUE(DecompressDXTImage(kTexFormatDXT1, 5, 3, two, 8, out.data()));
    EXPECT_EQ(std::vector<int>({0, 0, 255, 255}),
              std::vector<int>(out.begin() + (3 * 8 + 7) * 4, out.begin() + (3 * 8 + 8) * 4));
    EXPECT_FALSE(DecompressDXTImage(kTexFormatETC_RGB4, 4, 4, two, 4, out.data()));
}
