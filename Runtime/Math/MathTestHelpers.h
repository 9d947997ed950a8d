// GoogleTest helpers shared by the math tests: tolerant comparisons of vectors, quaternions
// and matrices that report every differing component. Test code only.
#pragma once

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

#include <gtest/gtest.h>

inline void ExpectVectorNear(const Vector3f& expected, const Vector3f& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// q and -q are the same rotation: compare against whichever sign is closer.
inline void ExpectSameRotation(const Quaternionf& expected, const Quaternionf& actual, float tolerance)
{
    Quaternionf e = Dot(expected, actual) < 0.0f ? -expected : expected;
    EXPECT_NEAR(e.x, actual.x, tolerance);
    EXPECT_NEAR(e.y, actual.y, tolerance);
    EXPECT_NEAR(e.z, actual.z, tolerance);
    EXPECT_NEAR(e.w, actual.w, tolerance);
}

inline void ExpectMatrixNear(const Matrix3x3f& expected, const Matrix3x3f& actual, float tolerance)
{
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << "element " << i;
}

inline void ExpectMatrixNear(const Matrix4x4f& expected, const Matrix4x4f& actual, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(expected[i], actual[i], tolerance) << "element " << i;
}

inline Matrix4x4f Identity4x4()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}
