/*
 * Checks the size and classification rules of the texture formats against literal numbers.
 * Expected values are written out by hand instead of being derived from the functions under test,
 * so a changed table or rounding rule shows up as a mismatch. The tests share no state and can run
 * in any order.
 */
#include "Runtime/Graphics/TextureFormat.h"

#include <gtest/gtest.h>

// Each row can be worked by hand: 17 x 9 PVRTC_RGBA2 is 3 x 3 blocks of 8 bytes, 72. A 0 x 0
// ETC_RGB4 image still takes its one-block minimum of 8 bytes, while DXT1 has no minimum, so a
// negative height gives 0.
TEST(TextureFormatTest, ImageByteSizesFollowTheBlockAndMinimumRules)
{
    // The last rows: sides that are not multiples of the block take whole blocks, as the decoders
    // read them; the padded copy of an 8193 x 8193 RGBAFloat texture is past 32 bits.
    const struct
    {
        int width, height, format;
        int64_t bytes;
    } kCases[] = {
        {1, 1, kTexFormatDXT1, 8},           {1, 1, kTexFormatDXT3, 16},        {1, 1, kTexFormatDXT5, 16},
        {1, 1, kTexFormatPVRTC_RGB2, 32},    {1, 1, kTexFormatPVRTC_RGBA2, 32}, {1, 1, kTexFormatPVRTC_RGB4, 32},
        {1, 1, kTexFormatPVRTC_RGBA4, 32},   {1, 1, kTexFormatETC_RGB4, 8},     {5, 3, kTexFormatDXT5, 32},
        {30, 20, kTexFormatDXT5, 640},       {4, 4, kTexFormatPVRTC_RGB4, 32},  {100, 60, kTexFormatRGB24, 18000},
        {3, 2, kTexFormatARGB4444, 12},      {2, 2, kTexFormatRGBAFloat, 64},   {7, 1, kTexFormatAlpha8, 7},
        {32, 16, kTexFormatPVRTC_RGB2, 128}, {-4, 4, kTexFormatRGBA32, 0},      {4, -4, kTexFormatDXT1, 0},
        {5, 5, kTexFormatETC_RGB4, 32},      {6, 2, kTexFormatETC_RGB4, 16},    {0, 0, kTexFormatETC_RGB4, 8},
        {9, 9, kTexFormatPVRTC_RGB4, 72},    {17, 9, kTexFormatPVRTC_RGBA2, 72},
        {16384, 16384, kTexFormatRGBAFloat, int64_t(1) << 32},
    };
    for (const auto& c : kCases)
        EXPECT_EQ(c.bytes, ComputeImageByteSize(c.width, c.height, c.format))
            << c.width << "x" << c.height << " format " << c.format;
}

TEST(TextureFormatTest, FormatTablesAndClassification)
{
    // Codes 10 to 12 lie past the end of the implementation's table and must hit its range check,
    // as must 34 and -1 below.
    const int kBytes[13] = {0, 1, 2, 3, 4, 4, 16, 2, 3, 2, 0, 0, 0};
    for (int format = 0; format < 13; ++format)
        EXPECT_EQ(kBytes[format], GetBytesPerPixel(format)) << format;
    EXPECT_EQ(0, GetBytesPerPixel(34));
    EXPECT_EQ(0, GetBytesPerPixel(-1));
    EXPECT_EQ(300, GetRowBytes(100, kTexFormatRGB24));
    EXPECT_EQ(0, GetRowBytes(100, kTexFormatDXT1));

    // The range runs past both ends and through the unused codes 13 to 29, so a widened comparison
    // would fail here.
    for (int format = -1; format < 40; ++format)
    {
        const bool valid = (format >= 1 && format <= 12) || (format >= 30 && format <= 34);
        const bool compressed = (format >= 10 && format <= 12) || (format >= 30 && format <= 34);
        EXPECT_EQ(valid, IsValidTextureFormat(format)) << format;
        EXPECT_EQ(compressed, IsCompressedTextureFormat(format)) << format;
    }
    for (int format = 0; format < kRTFormatCount; ++format)
        EXPECT_EQ(format == kRTFormatDepth || format == kRTFormatShadowMap, IsDepthRenderTextureFormat(format));
}

// The largest side sets the count, whichever it is: 1 x 1 x 16 has 5 levels because of its depth.
TEST(TextureFormatTest, MipChainsCountLevelsDownToOnePixel)
{
    EXPECT_EQ(7, CalculateMipMapCount(100, 60, 1));
    EXPECT_EQ(0, CalculateMipMapCount(0, 0, 0));
    EXPECT_EQ(11, CalculateMipMapCount(1024, 1, 1));
    EXPECT_EQ(5, CalculateMipMapCount(1, 1, 16));
    EXPECT_EQ(0, CalculateMipMapCount(-8, -8, -1));

    // 100x60, 50x30, 25x15, 12x7, 6x3, 3x1, 1x1.
    const int kLevels[7] = {18000, 4500, 1125, 252, 54, 9, 3};
    // Compared before the level is added, so it holds the bytes of the levels before this one;
    // after the loop it is the full chain, 23943.
    int offset = 0;
    for (int level = 0; level < 7; ++level)
    {
        EXPECT_EQ(offset, ComputeMipChainOffset(100, 60, kTexFormatRGB24, level)) << level;
        offset += kLevels[level];
    }
    EXPECT_EQ(offset, CalculateImageMipMapSize(100, 60, kTexFormatRGB24));
    // Block formats keep whole blocks at every level: 8x8 DXT1 is 32 + 8 + 8 + 8.
    EXPECT_EQ(56, CalculateImageMipMapSize(8, 8, kTexFormatDXT1));
    // Shifts past 31 stay at one pixel.
    EXPECT_EQ(40 * 16, ComputeMipChainOffset(1, 1, kTexFormatRGBAFloat, 40));
}

// The pairs 15/16, 255/256 and 65535/65536 sit on either side of the steps where the search shifts
// its input.
TEST(TextureFormatTest, HighestBit)
{
    const struct
    {
        uint32_t n;
        int bit;
    } kCases[] = {{0, -1},           {1, 0},           {2, 1},      {3, 1},      {15, 3},           {16, 4},
                  {255, 7},          {256, 8},         {65535, 15}, {65536, 16}, {0x00FFFFFFu, 23}, {0x01000000u, 24},
                  {0x80000000u, 31}, {0xFFFFFFFFu, 31}};
    for (const auto& c : kCases)
        EXPECT_EQ(c.bit, HighestBit(c.n)) << c.n;
}
