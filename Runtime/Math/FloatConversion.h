// Scalar helpers shared by the math types: π, the degree/radian conversions and clamping.
// Pure functions without state; any thread.
#pragma once

#include <math.h>

// π rounded to float: 3.1415927f.
constexpr float kPI = 3.14159265358979323846f;

// Degrees to radians, evaluated as (d/360 + d/360)·π in single precision. The factor this
// yields, Deg2Rad(1) = 0.017453294f, is one ulp above the float nearest π/180; stored
// rotations and transforms depend on that rounding, so do not simplify the expression.
inline float Deg2Rad(float degrees)
{
    return (degrees / 360.0f + degrees / 360.0f) * kPI;
}

// Radians to degrees, evaluated as (r·0.5/π)·360: Rad2Deg(1) = 57.295776f.
inline float Rad2Deg(float radians)
{
    return (radians * 0.5f / kPI) * 360.0f;
}

// Rounds to the nearest whole number, halves upwards (pixel snapping).
inline float RoundToPixel(float v)
{
    return floorf(v + 0.5f);
}

// 0 below 0, 1 above 1, otherwise t; NaN passes through.
inline float Clamp01(float t)
{
    if (t < 0.0f)
        return 0.0f;
    if (t > 1.0f)
        return 1.0f;
    return t;
}
