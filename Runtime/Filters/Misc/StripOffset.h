// The camera-facing side offset of strips (lines, trails, stretched particles): perpendicular to
// a segment and to the view ray through its point, in the screen plane. Pure functions; any
// thread.
#pragma once

#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

#include <cmath>

// 1 / √x, and 0 for x = 0 (a zero direction gives a zero offset).
inline float InvSqrtOrZero(float x)
{
    return x == 0.0f ? 0.0f : 1.0f / std::sqrt(x);
}

// The x and y of cross(point, direction), normalised in 2D, times halfWidth (camera space).
inline Vector2f CalcStripOffset(const Vector3f& point, const Vector3f& direction, float halfWidth)
{
    const Vector3f side = Cross(point, direction);
    const float scale = InvSqrtOrZero(side.x * side.x + side.y * side.y) * halfWidth;
    return Vector2f(side.x * scale, side.y * scale);
}
