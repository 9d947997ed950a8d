// Tests of the gradient noise: lattice zeros, symmetry, period and bounds. Single-threaded.
#include "Runtime/Math/PerlinNoise.h"

#include <gtest/gtest.h>
#include <math.h>

TEST(PerlinNoise, ZeroAtEveryLatticePoint)
{
    const float coordinates[] = {0.0f, 1.0f, 2.0f, 17.0f, 255.0f, 256.0f, 1000.0f, -3.0f, 123456.0f};
    for (float x : coordinates)
        for (float y : coordinates)
        {
            EXPECT_EQ(0.0f, PerlinNoise2D(x, y)) << x << ", " << y;
            EXPECT_EQ(0.69f / 1.483f, PerlinNoiseForScripts(x, y));
        }
}

TEST(PerlinNoise, MirroredAndPeriodic)
{
    const float samples[][2] = {{0.3f, 0.7f}, {1.25f, 4.5f}, {10.1f, 3.9f}, {77.7f, 0.01f}};
    bool anyNonZero = false;
    for (const auto& s : samples)
    {
        float x = s[0], y = s[1];
        float n = PerlinNoise2D(x, y);
        anyNonZero |= n != 0.0f;
        EXPECT_EQ(n, PerlinNoise2D(-x, y));
        EXPECT_EQ(n, PerlinNoise2D(x, -y));
        EXPECT_EQ(n, PerlinNoise2D(-x, -y));
    }
    EXPECT_TRUE(anyNonZero);
    // Exactly representable offsets, so the fractions are equal.
    EXPECT_EQ(PerlinNoise2D(0.25f, 3.5f), PerlinNoise2D(256.25f, 3.5f));
    EXPECT_EQ(PerlinNoise2D(0.25f, 3.5f), PerlinNoise2D(0.25f, 259.5f));
    EXPECT_EQ(PerlinNoise2D(0.25f, 3.5f), PerlinNoise2D(512.25f, 515.5f));
}

TEST(PerlinNoise, BoundedAndContinuous)
{
    float low = 0.0f, high = 0.0f;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j)
        {
            float x = i * 0.0737f, y = j * 0.0519f;
            float n = PerlinNoise2D(x, y);
            low = fminf(low, n);
            high = fmaxf(high, n);
            // Gradients are at most √2 long in the plane, so a small step moves the value little.
            EXPECT_LT(fabsf(PerlinNoise2D(x + 1e-3f, y) - n), 1e-2f);
        }
    EXPECT_GT(low, -1.0f);
    EXPECT_LT(high, 1.0f);
    EXPECT_LT(low, -0.2f); // and it does vary
    EXPECT_GT(high, 0.2f);
}

TEST(PerlinNoise, HugeInputsStayDefined)
{
    // Floats from 2^32 up are whole multiples of 256: the fraction is 0 and the cell is 0.
    EXPECT_EQ(PerlinNoise2D(0.0f, 0.5f), PerlinNoise2D(1e20f, 0.5f));
    EXPECT_EQ(0.0f, PerlinNoise2D(1e20f, 3e12f));
    EXPECT_TRUE(isnan(PerlinNoise2D(NAN, 0.5f)));
}
