// Tests of the half-float conversions: rounding table, exhaustive round trip, and a sampled
// comparison with an independent double-precision reference. Single-threaded.
#include "Runtime/Math/Half.h"

#include <gtest/gtest.h>
#include <math.h>
#include <stdint.h>

namespace
{
float FloatFromBits(uint32_t bits)
{
    float f;
    memcpy(&f, &bits, sizeof(f));
    return f;
}

uint32_t BitsFromFloat(float f)
{
    uint32_t bits;
    memcpy(&bits, &f, sizeof(bits));
    return bits;
}

bool IsHalfNaN(Half h)
{
    return (h & 0x7c00) == 0x7c00 && (h & 0x03ff) != 0;
}

// Independent reference for finite and infinite input: |f| rounded in double to the half
// grid of its binade, half a step rounding away from zero.
Half ReferenceFloatToHalf(float f)
{
    double magnitude = fabs((double)f);
    Half sign = signbit(f) ? 0x8000 : 0;
    if (magnitude >= 65520.0)
        return sign | 0x7c00;
    if (magnitude == 0.0)
        return 0;
    int exponent;
    frexp(magnitude, &exponent);
    exponent -= 1; // magnitude in [2^exponent, 2^(exponent + 1))
    if (exponent < -14)
        exponent = -14;
    double steps = floor(magnitude / ldexp(1.0, exponent - 10) + 0.5);
    if (steps == 0.0)
        return 0; // underflow loses the sign
    if (steps < 1024.0)
        return sign | (Half)steps; // subnormal
    if (steps == 2048.0)
    {
        steps = 1024.0;
        exponent += 1;
    }
    return sign | (Half)((exponent + 15) << 10) | (Half)(steps - 1024.0);
}

// Mantissas around the rounding points of the 13 bits that are cut off.
const uint32_t kMantissas[] = {0,        1,        0x0fff,   0x1000,   0x1001,   0x1fff,   0x2000,   0x3000,  0x5000,
                               0x7fe000, 0x7fefff, 0x7ff000, 0x7fffff, 0x400000, 0x123456, 0x6b1000, 0x000800};
} // namespace

TEST(Half, FloatToHalfRoundsHalfAwayFromZero)
{
    struct Case
    {
        float in;
        Half expected;
    } cases[] = {
        {65504.0f, 0x7bff},
        {65519.0f, 0x7bff},
        {65520.0f, 0x7c00}, // rounds up to infinity
        {-65504.0f, 0xfbff},
        {1.0f, 0x3c00},
        {-2.0f, 0xc000},
        {0.5f, 0x3800},
        {1.0f + 1.0f / 2048.0f, 0x3c01},    // a tie: away from zero, not to even
        {-(1.0f + 3.0f / 2048.0f), 0xbc02}, // a tie that even-rounding would also round up
        {1.0f + 1.0f / 4096.0f, 0x3c00},
        {ldexpf(1.0f, -14), 0x0400}, // smallest normal half
        {ldexpf(1.0f, -24), 0x0001}, // smallest subnormal
        {ldexpf(1.0f, -25), 0x0001}, // half of it: a tie, rounds up
        {-ldexpf(1.0f, -25), 0x8001},
        {ldexpf(1.0f, -26), 0x0000}, // underflow, no sign
        {-ldexpf(1.0f, -26), 0x0000},
        {ldexpf(1023.0f, -24), 0x03ff}, // largest subnormal
        {ldexpf(2047.0f, -25), 0x0400}, // rounds up into the normal range
        {0.0f, 0x0000},
        {-0.0f, 0x0000}, // the sign of zero is not kept
        {INFINITY, 0x7c00},
        {-INFINITY, 0xfc00},
        {1e30f, 0x7c00},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, FloatToHalf(c.in)) << std::hexfloat << c.in;
}

TEST(Half, NaNsStayNaNs)
{
    EXPECT_TRUE(IsHalfNaN(FloatToHalf(NAN)));
    EXPECT_TRUE(IsHalfNaN(FloatToHalf(-NAN)));
    // A payload only in the bits that are cut off must not turn into infinity.
    EXPECT_TRUE(IsHalfNaN(FloatToHalf(FloatFromBits(0x7f800001u))));
    EXPECT_EQ(0xfe00, FloatToHalf(FloatFromBits(0xff800fffu)));
    // A payload in the kept bits survives.
    EXPECT_EQ(0x7c01, FloatToHalf(FloatFromBits(0x7f802000u)));
}

TEST(Half, HalfToFloatIsExact)
{
    struct Case
    {
        Half in;
        float expected;
    } cases[] = {
        {0x0001, ldexpf(1.0f, -24)},
        {0x03ff, ldexpf(1023.0f, -24)},
        {0x0400, ldexpf(1.0f, -14)},
        {0x3c00, 1.0f},
        {0xc000, -2.0f},
        {0x7bff, 65504.0f},
        {0x7c00, INFINITY},
        {0xfc00, -INFINITY},
        {0x3555, 0.333251953125f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, HalfToFloat(c.in)) << std::hex << c.in;
    EXPECT_EQ(0x80000000u, BitsFromFloat(HalfToFloat(0x8000)));
    EXPECT_TRUE(isnan(HalfToFloat(0xfc01)));
    EXPECT_EQ(0x7f802000u, BitsFromFloat(HalfToFloat(0x7c01))); // payload kept
}

TEST(Half, EveryHalfRoundTrips)
{
    for (uint32_t h = 0; h < 65536; ++h)
    {
        Half expected = h == 0x8000 ? 0 : (Half)h; // -0 comes back as +0
        ASSERT_EQ(expected, FloatToHalf(HalfToFloat((Half)h))) << std::hex << h;
    }
}

TEST(Half, FloatToHalfMatchesAReference)
{
    auto check = [](uint32_t bits)
    {
        float f = FloatFromBits(bits);
        if (isnan(f))
            return;
        ASSERT_EQ(ReferenceFloatToHalf(f), FloatToHalf(f)) << std::hex << bits;
    };
    for (uint32_t exponent = 0; exponent < 256; ++exponent)
        for (uint32_t mantissa : kMantissas)
            for (uint32_t sign : {0u, 0x80000000u})
                check(sign | (exponent << 23) | mantissa);
    for (uint64_t bits = 0; bits < 0x100000000ull; bits += 4099)
        check((uint32_t)bits);
}

TEST(Half, FastAndGeneralPathsAgree)
{
    // Exponent bytes 113 to 141 are the ones the base table covers.
    for (uint32_t exponent = 113; exponent <= 141; ++exponent)
        for (uint32_t mantissa : kMantissas)
            for (uint32_t sign : {0u, 0x80000000u})
            {
                float f = FloatFromBits(sign | (exponent << 23) | mantissa);
                ASSERT_EQ(FloatToHalfGeneral(f), FloatToHalf(f)) << std::hexfloat << f;
            }
}
