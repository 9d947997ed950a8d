// Tests of the random generator: the seeded state and its first values, the ranged draws'
// bounds and draw counts, and the shapes of the geometric draws. Single-threaded.
#include "Runtime/Math/Rand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

TEST(Rand, SeedZeroGivesTheKnownStateAndFirstValue)
{
    Rand rand(12345);
    rand.SetSeed(0);
    EXPECT_EQ(0u, rand.GetState(0));
    EXPECT_EQ(1u, rand.GetState(1));
    EXPECT_EQ(1812433254u, rand.GetState(2));
    EXPECT_EQ(1900727103u, rand.GetState(3));
    EXPECT_EQ(0u, rand.GetSeed());
    EXPECT_EQ(0.58413965f, rand.GetFloat());
    EXPECT_EQ(1u, rand.GetSeed()); // the first word after one draw

    rand.SetSeed(0);
    EXPECT_EQ(0.41586035f, RangedRandomFloat(rand, 0.0f, 1.0f)); // min·u + max·(1 − u)
}

TEST(Rand, RangedIntegersTakeUnsignedRemaindersAndEqualBoundsDrawNothing)
{
    Rand rand(0);
    EXPECT_EQ(6, RangedRandomInt(rand, 0, 10));
    EXPECT_EQ(6, RangedRandomInt(rand, 0, 10));
    EXPECT_EQ(2, RangedRandomInt(rand, 0, 10));

    rand.SetSeed(0);
    EXPECT_EQ(5, RangedRandomInt(rand, 5, 5));
    EXPECT_EQ(0.58413965f, rand.GetFloat());

    rand.SetSeed(7);
    for (int i = 0; i < 2000; ++i)
    {
        const int up = RangedRandomInt(rand, 0, 10);
        EXPECT_TRUE(up >= 0 && up < 10) << up;
        const int down = RangedRandomInt(rand, 10, 0);
        EXPECT_TRUE(down > 0 && down <= 10) << down;
        // The whole int range: the unsigned difference does not overflow.
        const int wide = RangedRandomInt(rand, INT32_MIN, INT32_MAX);
        EXPECT_NE(INT32_MAX, wide);
    }
}

TEST(Rand, UnitDrawReachesBothEnds)
{
    Rand rand(0);
    bool sawBelowHalf = false, sawAboveHalf = false;
    for (int i = 0; i < 1000; ++i)
    {
        const float u = rand.GetFloat();
        ASSERT_TRUE(u >= 0.0f && u <= 1.0f) << u;
        sawBelowHalf |= u < 0.5f;
        sawAboveHalf |= u > 0.5f;
    }
    EXPECT_TRUE(sawBelowHalf && sawAboveHalf);
    EXPECT_EQ(2.0f, RangedRandomFloat(rand, 2.0f, 2.0f));
}

TEST(Rand, GeometricDrawsKeepTheirShapesAndDrawCounts)
{
    struct Case
    {
        const char* name;
        int draws; // words each call takes
    };
    Rand rand(99);
    for (int i = 0; i < 500; ++i)
    {
        const Quaternionf q = RandomQuaternion(rand);
        EXPECT_GE(q.w, 0.0f);
        EXPECT_NEAR(1.0f, std::sqrt(Dot(q, q)), 1e-5f);
        EXPECT_NEAR(1.0f, Magnitude(RandomUnitVector(rand)), 1e-5f);
        EXPECT_LE(Magnitude(RandomPointInsideUnitSphere(rand)), 1.0f + 1e-5f);
        const Vector2f on = RandomPointOnUnitCircle(rand);
        EXPECT_NEAR(1.0f, std::sqrt(on.x * on.x + on.y * on.y), 1e-5f);
        const Vector2f inside = RandomPointInsideUnitCircle(rand);
        EXPECT_LE(std::sqrt(inside.x * inside.x + inside.y * inside.y), 1.0f + 1e-5f);
    }

    // Each draw advances the generator by its fixed number of words, whatever it returns.
    const Case cases[] = {
        {"rotation", 4}, {"onUnitSphere", 2}, {"insideUnitSphere", 3}, {"onCircle", 1}, {"insideCircle", 2}};
    for (const Case& c : cases)
    {
        Rand drawn(3), counted(3);
        const std::string name = c.name;
        if (name == "rotation")
            RandomQuaternion(drawn);
        else if (name == "onUnitSphere")
            RandomUnitVector(drawn);
        else if (name == "insideUnitSphere")
            RandomPointInsideUnitSphere(drawn);
        else if (name == "onCircle")
            RandomPointOnUnitCircle(drawn);
        else
            RandomPointInsideUnitCircle(drawn);
        for (int i = 0; i < c.draws; ++i)
            counted.Get();
        EXPECT_EQ(counted.Get(), drawn.Get()) << c.name;
    }

    // The order of the draws: z of the unit vector comes first, then the angle.
    Rand first(5), second(5);
    const float z = RangedRandomFloat(first, -1.0f, 1.0f);
    EXPECT_EQ(z, RandomUnitVector(second).z);
}
