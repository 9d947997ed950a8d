// Tests of the vector operations: products, normalisation, interpolation, orthonormalisation,
// moving and turning towards a target. Single-threaded.
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/MathTestHelpers.h"
#include "Runtime/Math/Vector3.h"

#include <gtest/gtest.h>

// Runs the vector functions on small hand-computed inputs, mostly through local tables of input
// and expected output walked by one loop. Results that come out exact in floats, such as sums and
// products of small whole numbers, are compared with EXPECT_EQ; results that pass through a square
// root or an angle get a tolerance of 1e-6 or 1e-5. No state is shared between the tests, so they
// can run in any order. Where a function has a fallback for zero, parallel or opposite vectors,
// the expected value pins the exact fallback.
TEST(Vector3, CrossFollowsTheRightHandRule)
{
    struct Case
    {
        Vector3f a, b, expected;
    } cases[] = {
        {Vector3f::xAxis, Vector3f::yAxis, Vector3f::zAxis},
        {Vector3f::yAxis, Vector3f::zAxis, Vector3f::xAxis},
        {Vector3f::zAxis, Vector3f::xAxis, Vector3f::yAxis},
        {Vector3f::yAxis, Vector3f::xAxis, -Vector3f::zAxis},
        {Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(-3, 6, -3)},
    };
    // Exact comparison works even for -zAxis, whose x and y are negative zeros: floats compare -0
    // equal to 0. In the last case x is 2·6 - 3·5 = -3.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, Cross(c.a, c.b));
}

TEST(Vector3, CalcRawNormalFromTriangleIsNotNormalised)
{
    // The edges are (2, 0, 0) and (0, 2, 0), so the cross product is (0, 0, 4): its length is
    // twice the triangle's area of 2, and the winding a, b, c decides its sign.
    EXPECT_EQ(Vector3f(0, 0, 4), CalcRawNormalFromTriangle(Vector3f(1, 1, 0), Vector3f(3, 1, 0), Vector3f(1, 3, 0)));
}

TEST(Vector3, NormalizeSafeTreatsShortVectorsAsZero)
{
    struct Case
    {
        Vector3f in, expected;
    } cases[] = {
        {Vector3f(3, 4, 0), Vector3f(0.6f, 0.8f, 0)},
        {Vector3f(0, 0, -2e-5f), Vector3f(0, 0, -1)},
        {Vector3f(1e-6f, 0, 0), Vector3f::zero},
        {Vector3f(0, 1e-5f, 0), Vector3f::zero}, // exactly epsilon long: not above it
        {Vector3f::zero, Vector3f::zero},
    };
    // The tolerance covers the rounding of the quotients. The -2e-5 case is only twice epsilon
    // long yet must come out at full unit length.
    for (const Case& c : cases)
        ExpectVectorNear(c.expected, NormalizeSafe(c.in), 1e-6f);
}

TEST(Vector3, LerpDoesNotClamp)
{
    Vector3f a(1, 0, 0), b(3, 2, 0);
    EXPECT_EQ(a, Lerp(a, b, 0.0f));
    EXPECT_EQ(b, Lerp(a, b, 1.0f));
    // Weights 2 and -1: 2·(3, 2, 0) - (1, 0, 0) = (5, 4, 0). With t = -1 they swap roles: 2·(1, 0,
    // 0) - (3, 2, 0) = (-1, -2, 0).
    EXPECT_EQ(Vector3f(5, 4, 0), Lerp(a, b, 2.0f));
    EXPECT_EQ(Vector3f(-1, -2, 0), Lerp(a, b, -1.0f));
}

TEST(Vector3, MoveTowardsScalarStopsAtTheTarget)
{
    struct Case
    {
        float current, target, maxDelta, expected;
    } cases[] = {
        {0, 10, 3, 3}, {0, 2, 3, 2}, {10, 0, 3, 7}, {0, -2, 3, -2}, {5, 5, 1, 5}, {0, 10, -1, -1},
    };
    // From 10 to 0 the difference is -10, so the second branch subtracts min(3, 10) and gives 7. A
    // negative maxDelta is the smaller value in either branch and moves away from the target: 0
    // becomes -1.
    for (const Case& c : cases)
        EXPECT_EQ(c.expected, MoveTowards(c.current, c.target, c.maxDelta));
}

TEST(Vector3, MoveTowardsPointReturnsTheTargetWhenClose)
{
    Vector3f target(0.1f, 0.2f, 0.3f);
    EXPECT_EQ(target, MoveTowards(Vector3f::zero, target, 1.0f)); // the target itself, no rounding
    ExpectVectorNear(Vector3f(0, 2, 0), MoveTowards(Vector3f::zero, Vector3f(0, 10, 0), 2.0f), 1e-6f);
    // The distance is 10 and the step 5, so the point stops halfway.
    ExpectVectorNear(Vector3f(3, 0, 4), MoveTowards(Vector3f(6, 0, 8), Vector3f::zero, 5.0f), 1e-5f);
}

TEST(Vector3, OrthoNormalVectorIsAPerpendicularUnitVector)
{
    // Both branches are needed: the z axes and (1, 2, 3), whose unit z is about 0.80, take the y-z
    // plane, the others the x-y plane. Using x-y for a z axis would divide by zero.
    Vector3f normals[] = {Vector3f::xAxis,
                          Vector3f::yAxis,
                          Vector3f::zAxis,
                          -Vector3f::zAxis,
                          NormalizedCopy(Vector3f(1, 2, 3)),
                          NormalizedCopy(Vector3f(-3, 0.1f, 0.2f))};
    for (const Vector3f& n : normals)
    {
        Vector3f v = OrthoNormalVector(n);
        EXPECT_NEAR(1.0f, Magnitude(v), 1e-6f);
        EXPECT_NEAR(0.0f, Dot(n, v), 1e-6f);
    }
}

TEST(Vector3, OrthoNormalizeFallsBackForDegenerateInput)
{
    // The zero vector is replaced by the x axis before b is projected, and b, already
    // perpendicular to x, only loses its length.
    Vector3f a = Vector3f::zero, b(0, 5, 0);
    OrthoNormalize(&a, &b);
    EXPECT_EQ(Vector3f::xAxis, a);
    ExpectVectorNear(Vector3f::yAxis, b, 1e-6f);

    a = Vector3f(0, 0, 2);
    b = Vector3f(0, 0, -7); // parallel to a: nothing is left after the projection
    OrthoNormalize(&a, &b);
    EXPECT_EQ(Vector3f::zAxis, a);
    EXPECT_EQ(OrthoNormalVector(Vector3f::zAxis), b);

    // Here a becomes (h, h, 0) with h = 0.7071, and taking b's part along it away leaves (-1.5,
    // 1.5, 1) to be normalised.
    a = Vector3f(2, 2, 0);
    b = Vector3f(0, 3, 1);
    OrthoNormalize(&a, &b);
    EXPECT_NEAR(1.0f, Magnitude(a), 1e-6f);
    EXPECT_NEAR(1.0f, Magnitude(b), 1e-6f);
    EXPECT_NEAR(0.0f, Dot(a, b), 1e-6f);
}

TEST(Vector3, OrthoNormalize3BuildsABasis)
{
    Vector3f a(3, 0.5f, 0), b(1, 2, 0.2f), c(0.3f, 0.4f, 5);
    Vector3::OrthoNormalize3(&a, &b, &c);
    for (const Vector3f* v : {&a, &b, &c})
        EXPECT_NEAR(1.0f, Magnitude(*v), 1e-6f);
    EXPECT_NEAR(0.0f, Dot(a, b), 1e-6f);
    EXPECT_NEAR(0.0f, Dot(a, c), 1e-6f);
    EXPECT_NEAR(0.0f, Dot(b, c), 1e-6f);

    // c in the plane of a and b: it becomes a × b.
    a = Vector3f::xAxis;
    b = Vector3f::yAxis;
    // Removing 2 along x and 3 along y leaves nothing of c, and x × y is exactly z.
    c = Vector3f(2, 3, 0);
    Vector3::OrthoNormalize3(&a, &b, &c);
    EXPECT_EQ(Vector3f::zAxis, c);
}

TEST(Vector3, SlerpInterpolatesDirectionAndLength)
{
    const float h = 0.70710677f;
    struct Case
    {
        Vector3f a, b;
        float t;
        Vector3f expected;
    } cases[] = {
        {Vector3f(1, 0, 0), Vector3f(0, 2, 0), 0.0f, Vector3f(1, 0, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 2, 0), 1.0f, Vector3f(0, 2, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 2, 0), 0.5f, Vector3f(1.5f * h, 1.5f * h, 0)},
        // Opposite: a quarter turn about OrthoNormalVector(x) = y, to length 1.5.
        {Vector3f(1, 0, 0), Vector3f(-2, 0, 0), 0.5f, Vector3f(0, 0, -1.5f)},
        // Parallel and zero-length inputs interpolate linearly.
        {Vector3f(1, 0, 0), Vector3f(3, 0, 0), 0.5f, Vector3f(2, 0, 0)},
        {Vector3f::zero, Vector3f(0, 4, 0), 0.25f, Vector3f(0, 1, 0)},
    };
    // Halfway between lengths 1 and 2 is 1.5, at 45 degrees, hence 1.5·h on both axes. A zero
    // vector has no direction to turn from, so a quarter of the way to (0, 4, 0) is (0, 1, 0).
    for (const Case& c : cases)
        ExpectVectorNear(c.expected, Vector3::Slerp(c.a, c.b, c.t), 1e-5f);
}

TEST(Vector3, RotateTowardsLimitsTurnAndLength)
{
    const float h = 0.70710677f;
    struct Case
    {
        Vector3f current, target;
        float maxRadians, maxMagnitude;
        Vector3f expected;
    } cases[] = {
        // No turn allowed: only the length moves.
        {Vector3f(2, 0, 0), Vector3f(0, 5, 0), 0.0f, 1.0f, Vector3f(3, 0, 0)},
        {Vector3f(1, 0, 0), Vector3f(0, 1, 0), kPI / 4, 0.0f, Vector3f(h, h, 0)},
        // Never past the target direction.
        {Vector3f(1, 0, 0), Vector3f(0, 1, 0), 10.0f, 0.0f, Vector3f(0, 1, 0)},
        // A negative turn goes away from the target.
        {Vector3f(1, 0, 0), Vector3f(0, 1, 0), -kPI / 4, 0.0f, Vector3f(h, -h, 0)},
        // Opposite directions turn about OrthoNormalVector(x) = y.
        {Vector3f(1, 0, 0), Vector3f(-1, 0, 0), kPI / 2, 0.0f, Vector3f(0, 0, -1)},
        // Same direction or a zero vector: MoveTowards of the points.
        {Vector3f(1, 0, 0), Vector3f(4, 0, 0), 1.0f, 2.0f, Vector3f(3, 0, 0)},
        {Vector3f::zero, Vector3f(0, 0, 4), 1.0f, 1.0f, Vector3f(0, 0, 1)},
    };
    // Angle and length are limited independently: 10 radians stops at the quarter turn to the
    // target, while a maxMagnitude of 0 holds the length at 1.
    for (const Case& c : cases)
        ExpectVectorNear(c.expected, Vector3::RotateTowards(c.current, c.target, c.maxRadians, c.maxMagnitude), 1e-5f);
}
