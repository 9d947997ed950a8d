/*
 * Runs the blitter on small surfaces held in vectors and compares the resulting bytes. The first
 * tests use values worked out by hand for conversion, refusals, both scaling modes, clearing and
 * flipping. The last one fills larger sources with a fixed pattern and compares bilinear output,
 * byte for byte, with a second, plainer implementation of the same arithmetic. A deliberate change
 * to rounding, taps or widening therefore has to be made in that implementation too. Destinations
 * are often filled with a marker byte beforehand, so that a stray or absent write shows.
 */
#include "External/blitter/Blitter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{
// The one format here whose memory order is red, green, blue, alpha in 4 bytes, so rows decode and
// encode as plain copies.
const BlitterFormat kBlitterTestRGBA = {32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000, false};
const BlitterFormat kBlitterTestRGB = {24, 0xFF, 0xFF00, 0xFF0000, 0, false};
const BlitterFormat kBlitterTestARGB4444 = {16, 0x0F00, 0x00F0, 0x000F, 0xF000, false};
const BlitterFormat kBlitterTestRGB565 = {16, 0xF800, 0x07E0, 0x001F, 0, false};
const BlitterFormat kBlitterTestAlpha = {8, 0, 0, 0, 0xFF, false};
// Only red has a mask. The scaling tests use it to follow a single byte per pixel.
const BlitterFormat kBlitterTestGrey = {8, 0xFF, 0, 0, 0, false};
const BlitterFormat kBlitterTestFloat = {128, 0, 0, 0, 0, true};
const BlitterFormat kBlitterTestEmpty = {0, 0, 0, 0, 0, false};

// Sizes the vector for tightly packed rows and points the surface into it. The vector must outlive
// the surface and must not be resized while it is in use, or data dangles.
BlitterSurface BlitterTestSurface(std::vector<uint8_t>& pixels, const BlitterFormat& format, int width, int height)
{
    const int bytes = format.isFloat ? 16 : format.bits / 8;
    pixels.resize(static_cast<size_t>(width) * height * bytes);
    return BlitterSurface{format, width, height, width * bytes, pixels.data()};
}
} // namespace

// Each case goes to RGBA and back, so one table checks both directions.
TEST(BlitterTest, ConvertWidensByReplicationNarrowsByHighBitsAndFillsMissingChannels)
{
    struct Case
    {
        BlitterFormat format;
        std::vector<uint8_t> pixel;
        std::vector<uint8_t> rgba;
    };
    // The first case loads as 0xF842: alpha F, red 8, green 4, blue 2, and each digit widens by
    // doubling, 8 to 0x88.
    const Case cases[] = {
        {kBlitterTestARGB4444, {0x42, 0xF8}, {0x88, 0x44, 0x22, 0xFF}},
        {kBlitterTestRGB565, {0xFF, 0xFF}, {255, 255, 255, 255}},
        {kBlitterTestRGB565, {0x00, 0x08}, {8, 0, 0, 255}}, // red 1 of 31 widens to 00001000 | 000
        {kBlitterTestAlpha, {0x30}, {255, 255, 255, 0x30}},
        {kBlitterTestGrey, {0x30}, {0x30, 255, 255, 255}},
        {kBlitterTestRGB, {1, 2, 3}, {1, 2, 3, 255}},
    };
    for (const Case& c : cases)
    {
        // A copy, since the case is const and a surface holds a non-const pointer.
        std::vector<uint8_t> source = c.pixel, rgba;
        const BlitterSurface from{c.format, 1, 1, static_cast<int>(source.size()), source.data()};
        EXPECT_EQ(kBlitterDone, BlitterBlit(BlitterTestSurface(rgba, kBlitterTestRGBA, 1, 1), from, kBlitterConvert));
        EXPECT_EQ(c.rgba, rgba) << c.format.bits;

        // And back: the round trip of an exact value is exact.
        std::vector<uint8_t> back(c.pixel.size(), 0xCD);
        // Starts from 0xCD, so bytes the blit failed to write would not match.
        const BlitterSurface to{c.format, 1, 1, static_cast<int>(back.size()), back.data()};
        // The channels filled with 255 on the way out have no mask in the format, so they drop out
        // again on the way back.
        BlitterBlit(to, BlitterSurface{kBlitterTestRGBA, 1, 1, 4, rgba.data()}, kBlitterConvert);
        EXPECT_EQ(c.pixel, back) << c.format.bits;
    }
    // Narrowing keeps the high bits: 0x87 in 4 bits is 8.
    std::vector<uint8_t> rgba = {0x87, 0x4F, 0x2F, 0xFF}, packed;
    // None of these colour bytes is a repeated digit, so rounding up would show: 0x4F must give 4
    // and 0x2F must give 2.
    BlitterBlit(BlitterTestSurface(packed, kBlitterTestARGB4444, 1, 1),
                BlitterSurface{kBlitterTestRGBA, 1, 1, 4, rgba.data()}, kBlitterConvert);
    EXPECT_EQ(std::vector<uint8_t>({0x42, 0xF8}), packed);
}

// The surfaces differ in both directions, so width is limited by the destination and height by the
// source.
TEST(BlitterTest, ConvertCopiesTheOverlapThroughStrides)
{
    // 3 x 2 RGB with two padding bytes a row into a 2 x 3 RGBA surface: a 2 x 2 overlap.
    std::vector<uint8_t> source = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 0};
    std::vector<uint8_t> destination(2 * 3 * 4, 0xCD);
    const BlitterSurface to{kBlitterTestRGBA, 2, 3, 8, destination.data()};
    ASSERT_EQ(kBlitterDone, BlitterBlit(to, BlitterSurface{kBlitterTestRGB, 3, 2, 11, source.data()}, kBlitterConvert));
    // The third source pixel of each row and the padding are skipped, and the third destination
    // row keeps its 0xCD.
    const std::vector<uint8_t> expected = {1,  2,  3,  255, 4,    5,    6,    255,  10,   11,   12,   255,
                                           13, 14, 15, 255, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD, 0xCD};
    EXPECT_EQ(expected, destination);
}

// Checks the result code for each kind of refusal, then that neither buffer changed.
TEST(BlitterTest, EmptyFloatAndMissingSurfacesTouchNothing)
{
    std::vector<uint8_t> pixels(16, 0xCD), other(64, 0xAB);
    const BlitterSurface rgba{kBlitterTestRGBA, 2, 2, 8, pixels.data()};
    const std::vector<uint8_t> before = pixels;
    EXPECT_EQ(kBlitterNothing,
              BlitterBlit(rgba, BlitterSurface{kBlitterTestEmpty, 2, 2, 8, other.data()}, kBlitterConvert));
    // The float format has 128 bits, which is no mask depth either; the float answer must win.
    EXPECT_EQ(kBlitterFloatUnsupported,
              BlitterBlit(rgba, BlitterSurface{kBlitterTestFloat, 2, 2, 32, other.data()}, kBlitterBilinear));
    EXPECT_EQ(kBlitterNothing,
              BlitterBlit(rgba, BlitterSurface{kBlitterTestRGBA, 0, 10, 0, other.data()}, kBlitterConvert));
    EXPECT_EQ(kBlitterNothing, BlitterBlit(rgba, BlitterSurface{kBlitterTestRGBA, 2, 2, 8, nullptr}, kBlitterNearest));
    EXPECT_EQ(kBlitterFloatUnsupported,
              BlitterClear(BlitterSurface{kBlitterTestFloat, 2, 2, 32, other.data()}, 1, 2, 3, 4, 3));
    EXPECT_EQ(kBlitterNothing, BlitterClear(BlitterSurface{kBlitterTestEmpty, 2, 2, 8, pixels.data()}, 1, 2, 3, 4, 3));
    EXPECT_EQ(before, pixels);
    EXPECT_EQ(std::vector<uint8_t>(64, 0xAB), other);
}

// Covers growing, shrinking, a single destination pixel and a single source pixel along one axis.
TEST(BlitterTest, BilinearSamplesInFixedPointSteps)
{
    struct Case
    {
        int sourceWidth;
        std::vector<uint8_t> source; // one grey row, one byte a pixel
        int destinationWidth;
        std::vector<uint8_t> expected;
    };
    // In the first case the step is 21845, so the second sample is 255 * 21845 / 65536, about
    // 84.99, which rounds to 85.
    const Case cases[] = {
        // Growing: step (2 - 1) / (4 - 1), first sample on the first pixel.
        {2, {0, 255}, 4, {0, 85, 170, 255}},
        // Halving averages pairs: first sample at 2 / 2 - 0.5.
        {4, {0, 100, 200, 255}, 2, {50, 228}},
        // One destination pixel of a larger source samples its middle.
        {3, {0, 100, 200}, 1, {100}},
        {1, {77}, 3, {77, 77, 77}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> source = c.source, out;
        const BlitterSurface from{kBlitterTestGrey, c.sourceWidth, 1, c.sourceWidth, source.data()};
        ASSERT_EQ(kBlitterDone, BlitterBlit(BlitterTestSurface(out, kBlitterTestGrey, c.destinationWidth, 1), from,
                                            kBlitterBilinear));
        // A tolerance of 1 because the step is cut down to a whole 1/65536, and the error grows
        // along the row.
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_NEAR(c.expected[i], out[i], 1) << c.sourceWidth << " -> " << c.destinationWidth << " at " << i;
    }

    // Halving in both axes averages each 2 x 2 block of every channel.
    std::vector<uint8_t> block = {0, 0, 0, 0, 40, 80, 120, 160, 100, 100, 100, 100, 60, 20, 180, 252}, half;
    // Each weight is exactly one half here, so the result is exact. The first channel is (0 + 40 +
    // 100 + 60) / 4 = 50 and the last (0 + 160 + 100 + 252) / 4 = 128.
    ASSERT_EQ(kBlitterDone, BlitterBlit(BlitterTestSurface(half, kBlitterTestRGBA, 1, 1),
                                        BlitterSurface{kBlitterTestRGBA, 2, 2, 8, block.data()}, kBlitterBilinear));
    EXPECT_EQ(std::vector<uint8_t>({50, 50, 100, 128}), half);
}

TEST(BlitterTest, NearestRepeatsAndSkipsWholePixels)
{
    std::vector<uint8_t> source = {10, 20, 30, 40}, grown, shrunk;
    // The same four bytes serve as a 2 x 2 surface here and as a 4 x 1 row below.
    const BlitterSurface row{kBlitterTestGrey, 2, 2, 2, source.data()};
    // Sample centres along each axis are 0.25, 0.75, 1.25 and 1.75, so each source pixel fills a 2
    // x 2 block.
    ASSERT_EQ(kBlitterDone, BlitterBlit(BlitterTestSurface(grown, kBlitterTestGrey, 4, 4), row, kBlitterNearest));
    EXPECT_EQ(std::vector<uint8_t>({10, 10, 20, 20, 10, 10, 20, 20, 30, 30, 40, 40, 30, 30, 40, 40}), grown);
    const BlitterSurface wide{kBlitterTestGrey, 4, 1, 4, source.data()};
    ASSERT_EQ(kBlitterDone, BlitterBlit(BlitterTestSurface(shrunk, kBlitterTestGrey, 2, 1), wide, kBlitterNearest));
    // The centres fall at 1.0 and 3.0, which picks the second and fourth pixels.
    EXPECT_EQ(std::vector<uint8_t>({20, 40}), shrunk);
}

// Old and new values differ in every channel, so each one shows whether it was written or kept.
TEST(BlitterTest, ClearWritesOnlyTheMaskedChannels)
{
    struct Case
    {
        unsigned channels;
        std::vector<uint8_t> expected;
    };
    const Case cases[] = {
        {1, {1, 2, 3, 99, 1, 2, 3, 99}},
        {2, {9, 9, 9, 4, 9, 9, 9, 4}},
        {3, {1, 2, 3, 4, 1, 2, 3, 4}},
        {0, {9, 9, 9, 99, 9, 9, 9, 99}},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> pixels = {9, 9, 9, 99, 9, 9, 9, 99};
        BlitterClear(BlitterSurface{kBlitterTestRGBA, 2, 1, 8, pixels.data()}, 1, 2, 3, 4, c.channels);
        EXPECT_EQ(c.expected, pixels) << c.channels;
    }
    std::vector<uint8_t> packed = {0x00, 0x00};
    // Only alpha is selected, so the red of 0xFF must not appear. Alpha 0x80 narrows to 8 in the
    // top four bits, 0x8000, stored low byte first.
    BlitterClear(BlitterSurface{kBlitterTestARGB4444, 1, 1, 2, packed.data()}, 0xFF, 0, 0, 0x80, 2);
    EXPECT_EQ(std::vector<uint8_t>({0x00, 0x80}), packed);
}

TEST(BlitterTest, FlipSwapsRowsFromTheOutsideIn)
{
    // Odd and even heights, including 1, where no row has a partner.
    for (int height : {1, 2, 3, 4})
    {
        std::vector<uint8_t> rows;
        for (int y = 0; y < height; ++y)
            rows.insert(rows.end(),
                        {static_cast<uint8_t>(y), static_cast<uint8_t>(y), 0xEE}); // last byte: stride padding
        ASSERT_EQ(kBlitterDone, BlitterFlipY(BlitterSurface{kBlitterTestGrey, 2, height, 3, rows.data()}));
        for (int y = 0; y < height; ++y)
        {
            // Each row was filled with its own number, so row y must now hold the number of its
            // mirror row.
            EXPECT_EQ(height - 1 - y, rows[y * 3]) << height;
            // The padding byte must be neither moved nor overwritten.
            EXPECT_EQ(0xEE, rows[y * 3 + 2]) << height;
        }
    }
}

namespace
{
// The blitter's sampling written out plainly, one pixel and channel at a time: decode by bit
// replication, taps in 16.16 fixed point, encode by the high bits.
uint8_t ReferenceChannel(uint32_t pixel, uint32_t mask)
{
    // Also keeps the scan below from running on: with no bit set it would not stop at bit 31.
    if (mask == 0)
        return 255;
    int shift = 0, width = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    // The limit of 32 matters for a mask reaching the top bit, such as 0xFF000000, since shifting
    // a 32-bit value by 32 is undefined.
    while (shift + width < 32 && ((mask >> (shift + width)) & 1u) != 0)
        ++width;
    const uint32_t value = (pixel & mask) >> shift;
    uint32_t widened = 0;
    // The value 1 in 5 bits is 00001; repeated from the top it reads 00001000, which is 8.
    for (int bit = 7; bit >= 0; --bit) // bit b of the result is bit (b mod width) from the top
        widened |= ((value >> (width - 1 - (7 - bit) % width)) & 1u) << bit;
    return width >= 8 ? uint8_t(value >> (width - 8)) : uint8_t(widened);
}

// Finds position i directly by multiplying, where MakeTaps adds the step up; in whole numbers both
// give the same result.
void ReferenceTap(int source, int destination, int i, int& first, int& second, uint32_t& weight)
{
    const int64_t last = source - 1;
    int64_t position;
    if (destination < source)
    {
        const int64_t step = (int64_t(source) << 16) / destination;
        position = step / 2 - 0x8000 + step * i;
    }
    else
        position = ((last << 16) / std::max(destination - 1, 1)) * i;
    position = std::max<int64_t>(position, 0);
    first = int(std::min(last, position >> 16));
    second = int(std::min(last, int64_t(first) + 1));
    weight = first == last ? 0u : uint32_t(position & 0xFFFF);
}

// Decodes its four source pixels anew for each channel, with no kept rows, tables or equal-width
// path. An error in one of those shortcuts therefore shows as a difference. Rows are taken as
// tightly packed on both sides.
std::vector<uint8_t> ReferenceBilinear(const std::vector<uint8_t>& pixels, const BlitterFormat& from, int width,
                                       int height, const BlitterFormat& to, int outWidth, int outHeight)
{
    const int inBytes = from.bits / 8, outBytes = to.bits / 8;
    auto texel = [&](int x, int y, int c)
    {
        uint32_t v = 0;
        for (int b = 0; b < inBytes; ++b)
            v |= uint32_t(pixels[size_t(y * width + x) * inBytes + b]) << (8 * b);
        const uint32_t masks[4] = {from.redMask, from.greenMask, from.blueMask, from.alphaMask};
        // 64 bits, because the two weightings below need up to 40.
        return uint64_t(ReferenceChannel(v, masks[c]));
    };
    std::vector<uint8_t> out(size_t(outWidth) * outHeight * outBytes);
    const uint32_t masks[4] = {to.redMask, to.greenMask, to.blueMask, to.alphaMask};
    for (int y = 0; y < outHeight; ++y)
        for (int x = 0; x < outWidth; ++x)
        {
            int x0, x1, y0, y1;
            uint32_t wx, wy;
            ReferenceTap(width, outWidth, x, x0, x1, wx);
            ReferenceTap(height, outHeight, y, y0, y1, wy);
            uint32_t encoded = 0;
            for (int c = 0; c < 4; ++c)
            {
                const uint64_t upper = texel(x0, y0, c) * (65536 - wx) + texel(x1, y0, c) * wx;
                const uint64_t lower = texel(x0, y1, c) * (65536 - wx) + texel(x1, y1, c) * wx;
                const uint32_t value = uint32_t((upper * (65536 - wy) + lower * wy + (1ull << 31)) >> 32);
                // A channel the destination lacks adds no bits to the pixel.
                if (masks[c] == 0)
                    continue;
                int shift = 0, bits = 0;
                while (((masks[c] >> shift) & 1u) == 0)
                    ++shift;
                while (shift + bits < 32 && ((masks[c] >> (shift + bits)) & 1u) != 0)
                    ++bits;
                // Covers channels of up to 8 bits, which is all the formats here have; wider ones
                // would also need the replication that Narrow does.
                encoded |= ((value >> (8 - std::min(bits, 8))) << shift) & masks[c];
            }
            for (int b = 0; b < outBytes; ++b)
                out[size_t(y * outWidth + x) * outBytes + b] = uint8_t(encoded >> (8 * b));
        }
    return out;
}
} // namespace

// Compares without tolerance, since both sides do the same integer arithmetic.
TEST(BlitterTest, BilinearScalingMatchesThePlainSamplingOfEveryFormat)
{
    const struct
    {
        const char* name;
        BlitterFormat from, to;
        // The first case keeps its width and so takes the branch in Scale that mixes rows only.
        // The others change the width, with equal heights in one of them, and several also change
        // the format.
        int width, height, outWidth, outHeight;
    } kCases[] = {
        {"RGBA up in height only", kBlitterTestRGBA, kBlitterTestRGBA, 32, 24, 32, 32},
        {"RGBA up in both", kBlitterTestRGBA, kBlitterTestRGBA, 37, 20, 64, 32},
        {"RGBA down", kBlitterTestRGBA, kBlitterTestRGBA, 37, 20, 16, 8},
        {"RGB565 up in width only", kBlitterTestRGB565, kBlitterTestRGB565, 100, 64, 128, 64},
        {"RGB565 into RGBA", kBlitterTestRGB565, kBlitterTestRGBA, 13, 9, 16, 16},
        {"RGB up", kBlitterTestRGB, kBlitterTestRGB, 5, 3, 8, 4},
        {"ARGB4444 into RGBA", kBlitterTestARGB4444, kBlitterTestRGBA, 6, 5, 8, 8},
        {"Alpha up", kBlitterTestAlpha, kBlitterTestAlpha, 3, 7, 4, 8},
        {"RGBA into RGB565", kBlitterTestRGBA, kBlitterTestRGB565, 20, 12, 32, 16},
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> source, out;
        const BlitterSurface from = BlitterTestSurface(source, c.from, c.width, c.height);
        // Filled after the surface was made, which works because the vector keeps its storage. The
        // pattern is fixed, so a failure repeats.
        for (size_t i = 0; i < source.size(); ++i)
            source[i] = uint8_t((i * 197 + (i >> 3) * 61 + 13) & 0xFF);
        ASSERT_EQ(kBlitterDone,
                  BlitterBlit(BlitterTestSurface(out, c.to, c.outWidth, c.outHeight), from, kBlitterBilinear));
        EXPECT_EQ(ReferenceBilinear(source, c.from, c.width, c.height, c.to, c.outWidth, c.outHeight), out);
    }
}
