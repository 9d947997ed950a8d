#include "Runtime/Graphics/PixelConversion.h"

#include "Runtime/Graphics/TextureFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

TEST(PixelConversionTest, OnePixelIntoEveryFormat)
{
    // RGBA (0x88, 0x44, 0x22, 0xFF) is exact in every format (4-bit nibbles 8, 4, 2, F).
    const uint8_t rgba[4] = {0x88, 0x44, 0x22, 0xFF};
    const struct
    {
        int format;
        std::vector<uint8_t> bytes;
    } kCases[] = {
        {kTexFormatAlpha8, {0xFF}},
        {kTexFormatARGB4444, {0x42, 0xF8}},
        {kTexFormatRGB24, {0x88, 0x44, 0x22}},
        {kTexFormatRGB24Alt, {0x88, 0x44, 0x22}},
        {kTexFormatRGBA32, {0x88, 0x44, 0x22, 0xFF}},
        {kTexFormatARGB32, {0xFF, 0x88, 0x44, 0x22}},
        // R 0x88 >> 3 = 17, G 0x44 >> 2 = 17, B 0x22 >> 3 = 4.
        {kTexFormatRGB565, {static_cast<uint8_t>((17 << 5 | 4) & 0xFF), static_cast<uint8_t>((17 << 11 | 17 << 5) >> 8)}},
    };
    for (const auto& c : kCases)
    {
        std::vector<uint8_t> out(c.bytes.size(), 0xCD);
        EXPECT_TRUE(ConvertPixels(rgba, kTexFormatRGBA32, 0, out.data(), c.format, 0, 1, 1));
        EXPECT_EQ(c.bytes, out) << c.format;
    }

    // Back to RGBA: narrow channels widen by bit replication, missing alpha is opaque, Alpha8 is white.
    const uint8_t argb4444[2] = {0x42, 0xF8};
    uint8_t back[4];
    ConvertPixels(argb4444, kTexFormatARGB4444, 0, back, kTexFormatRGBA32, 0, 1, 1);
    EXPECT_EQ(std::vector<uint8_t>({136, 68, 34, 255}), std::vector<uint8_t>(back, back + 4));
    const uint8_t white565[2] = {0xFF, 0xFF};
    ConvertPixels(white565, kTexFormatRGB565, 0, back, kTexFormatRGBA32, 0, 1, 1);
    EXPECT_EQ(std::vector<uint8_t>({255, 255, 255, 255}), std::vector<uint8_t>(back, back + 4));
    const uint8_t alpha = 0x30;
    ConvertPixels(&alpha, kTexFormatAlpha8, 0, back, kTexFormatARGB32, 0, 1, 1);
    EXPECT_EQ(std::vector<uint8_t>({0x30, 255, 255, 255}), std::vector<uint8_t>(back, back + 4));
}

TEST(PixelConversionTest, StridesAndUnsupportedFormats)
{
    // A 2x2 RGB24 block with 4 padding bytes per row into packed RGBA32.
    const uint8_t source[20] = {1, 2, 3, 4, 5, 6, 9, 9, 9, 9, 7, 8, 9, 10, 11, 12, 9, 9, 9, 9};
    std::vector<uint8_t> out(16);
    ASSERT_TRUE(ConvertPixels(source, kTexFormatRGB24, 10, out.data(), kTexFormatRGBA32, 0, 2, 2));
    EXPECT_EQ(std::vector<uint8_t>({1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255}), out);

    // Float, 16-bit alpha and compressed data are not converted: the destination is cleared.
    for (int format : {kTexFormatRGBAFloat, kTexFormatAlpha16, kTexFormatDXT1})
    {
        std::vector<uint8_t> cleared(16, 0xCD);
        EXPECT_FALSE(ConvertPixels(source, format, 0, cleared.data(), kTexFormatRGBA32, 0, 2, 2)) << format;
        EXPECT_EQ(std::vector<uint8_t>(16, 0), cleared) << format;
    }
    EXPECT_FALSE(ConvertPixels(source, kTexFormatRGB24, 0, out.data(), kTexFormatRGBA32, 0, 0, 2));
}
