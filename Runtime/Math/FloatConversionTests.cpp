// Tests of the degree/radian conversions and their exact rounding. Single-threaded.
#include "Runtime/Math/FloatConversion.h"

#include <gtest/gtest.h>

// The engine's factors are one ulp off the floats nearest π/180 and 180/π; saved rotations
// depend on them.
TEST(FloatConversion, DegreeFactorsKeepTheirRounding)
{
    EXPECT_EQ(0.017453294f, Deg2Rad(1.0f));
    EXPECT_NE(0.017453292f, Deg2Rad(1.0f));
    EXPECT_EQ(57.295776f, Rad2Deg(1.0f));
    EXPECT_NE(57.29578f, Rad2Deg(1.0f));
    EXPECT_EQ(3.1415927f, kPI);
}

TEST(FloatConversion, RoundTripsWholeDegrees)
{
    for (float degrees : {-720.0f, -90.0f, 0.0f, 10.0f, 45.0f, 180.0f, 359.0f})
        EXPECT_NEAR(degrees, Rad2Deg(Deg2Rad(degrees)), 1e-4f) << degrees;
    EXPECT_EQ(kPI, Deg2Rad(180.0f));
}
