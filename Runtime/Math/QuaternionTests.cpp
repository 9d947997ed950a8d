// Tests of quaternion algebra and the conversions between quaternions, Euler angles,
// axis-angle pairs and rotation matrices. Single-threaded.
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/MathTestHelpers.h"
#include "Runtime/Math/Quaternion.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
// Unit quaternions spread over the rotation group, from a fixed seed.
std::vector<Quaternionf> RandomRotations(int count)
{
    std::mt19937 rng(1234);
    std::normal_distribution<float> gauss(0.0f, 1.0f);
    std::vector<Quaternionf> result;
    for (int i = 0; i < count; ++i)
        result.push_back(Normalize(Quaternionf(gauss(rng), gauss(rng), gauss(rng), gauss(rng))));
    return result;
}

Matrix3x3f AxisRotation(const Vector3f& axis, float angle)
{
    Matrix3x3f m;
    m.SetAxisAngle(axis, angle);
    return m;
}
} // namespace

TEST(Quaternion, ProductAppliesTheRightOperandFirst)
{
    Quaternionf a = AxisAngleToQuaternion(Vector3f::yAxis, kPI / 2);
    Quaternionf b = AxisAngleToQuaternion(Vector3f::xAxis, kPI / 2);
    Vector3f v(0.3f, -1.2f, 2.0f);
    ExpectVectorNear(RotateVectorByQuat(a, RotateVectorByQuat(b, v)), RotateVectorByQuat(a * b, v), 1e-5f);
    // z turned a quarter about y is x.
    ExpectVectorNear(Vector3f::xAxis, RotateVectorByQuat(a, Vector3f::zAxis), 1e-6f);
}

TEST(Quaternion, MatrixAndDirectRotationAgreeBitForBit)
{
    Vector3f v(0.3f, -1.2f, 2.0f);
    for (const Quaternionf& q : RandomRotations(50))
        EXPECT_EQ(RotateVectorByQuat(q, v), QuaternionToMatrix3x3(q).MultiplyVector3(v));
}

TEST(Quaternion, NormalizeSafeFallsBackToIdentityBelowEpsilon)
{
    struct Case
    {
        Quaternionf in, expected;
    } cases[] = {
        {Quaternionf(0, 0, 0, 0), Quaternionf::identity()},
        {Quaternionf(0.9e-5f, 0, 0, 0), Quaternionf::identity()},
        {Quaternionf(1e-5f, 0, 0, 0), Quaternionf(1, 0, 0, 0)}, // exactly epsilon long: divides
        {Quaternionf(0, 0, -3, 4), Quaternionf(0, 0, -0.6f, 0.8f)},
    };
    for (const Case& c : cases)
    {
        Quaternionf q = NormalizeSafe(c.in);
        EXPECT_NEAR(c.expected.x, q.x, 1e-6f);
        EXPECT_NEAR(c.expected.y, q.y, 1e-6f);
        EXPECT_NEAR(c.expected.z, q.z, 1e-6f);
        EXPECT_NEAR(c.expected.w, q.w, 1e-6f);
    }
}

TEST(Quaternion, EulerOrderIsZThenXThenY)
{
    Vector3f euler(0.4f, -1.1f, 2.5f);
    Matrix3x3f expected = AxisRotation(Vector3f::yAxis, euler.y);
    expected *= AxisRotation(Vector3f::xAxis, euler.x);
    expected *= AxisRotation(Vector3f::zAxis, euler.z);
    ExpectMatrixNear(expected, QuaternionToMatrix3x3(EulerToQuaternion(euler)), 1e-5f);

    ExpectVectorNear(Vector3f::xAxis, RotateVectorByQuat(EulerToQuaternion(Vector3f(0, kPI / 2, 0)), Vector3f::zAxis),
                     1e-6f);
}

namespace
{
const float kInf = std::numeric_limits<float>::infinity();
// Awkward angles: signed zeros, a half angle that underflows to zero, tiny and huge angles,
// negative cosines, infinities and NaN.
const float kAwkwardAngles[] = {0.0f, -0.0f, 1e-45f, -1e-30f, 0.25f, -2.5f, 4.0f, 1e6f, kInf, -kInf,
                                std::numeric_limits<float>::quiet_NaN()};

// The same bits, except that which NaN comes out depends on the compiler's operand order; that it
// is NaN does not.
::testing::AssertionResult SameBitsOrBothNaN(const Quaternionf& expected, const Quaternionf& actual)
{
    for (int i = 0; i < 4; ++i)
    {
        const bool same = std::isnan(expected[i]) ? std::isnan(actual[i])
                                                  : std::memcmp(&expected[i], &actual[i], sizeof(float)) == 0;
        if (!same)
            return ::testing::AssertionFailure() << "component " << i << ": " << expected[i] << " expected, "
                                                 << actual[i] << " actual";
    }
    return ::testing::AssertionSuccess();
}
} // namespace

// Every combination of awkward angles gives the same bits as the plain definition, three
// factors multiplied (NaN components compare as NaN).
TEST(Quaternion, EulerConversionMatchesTheThreeFactorProductBitForBit)
{
    auto reference = [](const Vector3f& e) {
        const Quaternionf qX(sinf(e.x * 0.5f), 0.0f, 0.0f, cosf(e.x * 0.5f));
        const Quaternionf qY(0.0f, sinf(e.y * 0.5f), 0.0f, cosf(e.y * 0.5f));
        const Quaternionf qZ(0.0f, 0.0f, sinf(e.z * 0.5f), cosf(e.z * 0.5f));
        return (qY * qX) * qZ;
    };
    for (float x : kAwkwardAngles)
    {
        for (float y : kAwkwardAngles)
        {
            for (float z : kAwkwardAngles)
            {
                const Vector3f euler(x, y, z);
                EXPECT_TRUE(SameBitsOrBothNaN(reference(euler), EulerToQuaternion(euler)))
                    << "(" << x << ", " << y << ", " << z << ")";
            }
        }
    }
}

// The turn by Euler angles in one step against the product it stands for, for every awkward angle
// triple and rotations whose zero components carry either sign: the terms a zero factor
// component multiplies decide the sign of a zero result.
TEST(Quaternion, MultiplyByEulerMatchesTheProductWithTheEulerRotationBitForBit)
{
    const Quaternionf rotations[] = {
        Quaternionf(0.1f, -0.7f, 0.3f, 0.64f), Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), Quaternionf(-0.0f, -0.0f, -0.0f, -1.0f),
        Quaternionf(0.0f, -0.0f, 1.0f, -0.0f), Quaternionf(-0.0f, 1.0f, 0.0f, 0.0f), Quaternionf(kInf, 0.5f, -0.0f, 0.5f),
        Quaternionf(0.5f, std::numeric_limits<float>::quiet_NaN(), 0.5f, 0.5f)};
    for (const Quaternionf& q : rotations)
    {
        for (float x : kAwkwardAngles)
        {
            for (float y : kAwkwardAngles)
            {
                for (float z : kAwkwardAngles)
                {
                    const Vector3f euler(x, y, z);
                    EXPECT_TRUE(SameBitsOrBothNaN(q * EulerToQuaternion(euler), MultiplyByEuler(q, euler)))
                        << "(" << q.x << ", " << q.y << ", " << q.z << ", " << q.w << ") by (" << x << ", " << y
                        << ", " << z << ")";
                }
            }
        }
    }
}

TEST(Quaternion, QuaternionToEulerWrapsIntoZeroToTwoPi)
{
    EXPECT_EQ(Vector3f::zero, QuaternionToEuler(Quaternionf::identity()));

    Vector3f e = QuaternionToEuler(AxisAngleToQuaternion(Vector3f::zAxis, Deg2Rad(-10.0f)));
    EXPECT_NEAR(0.0f, e.x, 1e-6f);
    EXPECT_NEAR(0.0f, e.y, 1e-6f);
    EXPECT_NEAR(2.0f * kPI - Deg2Rad(10.0f), e.z, 1e-5f);
}

TEST(Quaternion, EulerRoundTripsOutsideGimbalLock)
{
    const Vector3f angles[] = {
        Vector3f(0.1f, 0.2f, 0.3f), Vector3f(1.2f, 3.0f, 6.0f), Vector3f(5.5f, 0.5f, 4.0f),
        Vector3f(0.0f, 6.2f, 0.0f), Vector3f(6.0f, 1.0f, 2.0f), Vector3f(1.5f, 0.0f, 0.0f),
    };
    for (const Vector3f& euler : angles)
        ExpectVectorNear(euler, QuaternionToEuler(EulerToQuaternion(euler)), 5e-4f);
}

TEST(Quaternion, GimbalLockPutsTheWholeYawIntoY)
{
    // Pitch exactly 90 degrees: z and y turn about the same axis, so z is folded into y.
    Quaternionf q = EulerToQuaternion(Vector3f(kPI / 2, Deg2Rad(30.0f), Deg2Rad(20.0f)));
    Vector3f e = QuaternionToEuler(q);
    EXPECT_NEAR(kPI / 2, e.x, 1e-5f);
    EXPECT_EQ(0.0f, e.z);
    EXPECT_NEAR(Deg2Rad(10.0f), e.y, 1e-4f);
    ExpectSameRotation(q, EulerToQuaternion(e), 1e-4f);

    Vector3f out;
    EXPECT_FALSE(MatrixToEuler(QuaternionToMatrix3x3(q), &out));
    EXPECT_TRUE(MatrixToEuler(QuaternionToMatrix3x3(EulerToQuaternion(Vector3f(0.2f, 0, 0))), &out));
}

TEST(Quaternion, MatrixToQuaternionCoversEveryBranch)
{
    // Trace > 0, then half turns whose largest diagonal element is on x, y or z.
    struct Case
    {
        Vector3f axis;
        float angle;
    } cases[] = {
        {Vector3f::yAxis, 0.0f},
        {Vector3f::xAxis, kPI},
        {Vector3f::yAxis, kPI},
        {Vector3f::zAxis, kPI},
        {NormalizedCopy(Vector3f(1, 2, 3)), 3.0f},
        {NormalizedCopy(Vector3f(-2, 0.5f, 1)), 2.9f},
    };
    for (const Case& c : cases)
    {
        Quaternionf expected = AxisAngleToQuaternion(c.axis, c.angle);
        ExpectSameRotation(expected, MatrixToQuaternion(AxisRotation(c.axis, c.angle)), 1e-5f);
    }
    // Half turn about y: trace -1, solved through y.
    Quaternionf q = MatrixToQuaternion(Matrix3x3f(-1, 0, 0, 0, 1, 0, 0, 0, -1));
    EXPECT_EQ(Quaternionf(0, 1, 0, 0), q);
}

TEST(Quaternion, MatrixRoundTripKeepsTheRotation)
{
    for (const Quaternionf& q : RandomRotations(200))
    {
        ExpectSameRotation(q, MatrixToQuaternion(QuaternionToMatrix3x3(q)), 2e-6f);
        ExpectSameRotation(q, Matrix4x4ToQuaternion(QuaternionToMatrix4x4(q)), 2e-6f);
    }
}

TEST(Quaternion, FromToRotationTurnsFromOntoTo)
{
    struct Case
    {
        Vector3f from, to;
    } cases[] = {
        {Vector3f(1, 0, 0), Vector3f(-1, 0, 0)}, {Vector3f(0, 1, 0), Vector3f(0, -1, 0)},
        {Vector3f(0, 0, 3), Vector3f(0, 0, -2)}, {Vector3f(1, 2, 3), Vector3f(-1, -2, -3)},
        {Vector3f(1, 0, 0), Vector3f(0, 1, 0)},  {Vector3f(2, 2, 0), Vector3f(0.1f, -1, 4)},
        {Vector3f(0, 5, 0), Vector3f(0, 1, 0)},
    };
    for (const Case& c : cases)
    {
        Quaternionf q = Quaternion::FromToRotation(c.from, c.to);
        EXPECT_NEAR(1.0f, sqrtf(Dot(q, q)), 1e-6f);
        ExpectVectorNear(NormalizedCopy(c.to), RotateVectorByQuat(q, NormalizedCopy(c.from)), 1e-5f);
    }
    EXPECT_EQ(Quaternionf::identity(), Quaternion::FromToRotation(Vector3f::zero, Vector3f::xAxis));
    EXPECT_EQ(Quaternionf::identity(), Quaternion::FromToRotation(Vector3f::xAxis, Vector3f(0, 1e-6f, 0)));
}

TEST(Quaternion, FromToRotationMatrixOfOppositeXIsAHalfTurnAboutY)
{
    // from × x is zero, so the axis is taken from from × y; the result is exact.
    Matrix3x3f m = FromToRotationMatrix(Vector3f::xAxis, -Vector3f::xAxis);
    const Matrix3x3f expected(-1, 0, 0, 0, 1, 0, 0, 0, -1);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(expected[i], m[i]) << "element " << i;
}

TEST(Quaternion, LookRotationFailsWithoutTouchingItsOutput)
{
    const Quaternionf sentinel(1, 2, 3, 4);
    struct Case
    {
        Vector3f forward, up;
    } failing[] = {
        {Vector3f(0, 2, 0), Vector3f::yAxis},  // parallel to up
        {Vector3f(0, -1, 0), Vector3f::yAxis}, // anti-parallel
        {Vector3f(0, 0, 1e-6f), Vector3f::yAxis},
        {Vector3f::zAxis, Vector3f::zero},
    };
    for (const Case& c : failing)
    {
        Quaternionf q = sentinel;
        EXPECT_FALSE(LookRotationToQuaternion(c.forward, c.up, &q));
        EXPECT_EQ(sentinel, q);
    }

    Quaternionf q = sentinel;
    ASSERT_TRUE(LookRotationToQuaternion(Vector3f(3, 0, 0), Vector3f(0, 1, 0.5f), &q));
    ExpectVectorNear(Vector3f::xAxis, RotateVectorByQuat(q, Vector3f::zAxis), 1e-6f);
    Vector3f up = RotateVectorByQuat(q, Vector3f::yAxis);
    EXPECT_NEAR(0.0f, up.x, 1e-6f);
    EXPECT_GT(up.y, 0.0f);
}

TEST(Quaternion, SlerpHitsItsEndsAndTakesTheShortArc)
{
    Quaternionf a = AxisAngleToQuaternion(Vector3f::yAxis, 0.2f);
    Quaternionf b = AxisAngleToQuaternion(Vector3f::yAxis, 2.2f);
    ExpectSameRotation(a, Slerp(a, b, 0.0f), 1e-6f);
    ExpectSameRotation(b, Slerp(a, b, 1.0f), 1e-6f);
    ExpectSameRotation(AxisAngleToQuaternion(Vector3f::yAxis, 1.2f), Slerp(a, b, 0.5f), 1e-6f);
    ExpectSameRotation(AxisAngleToQuaternion(Vector3f::yAxis, 0.7f), Slerp(a, b, 0.25f), 1e-6f);
    // Unclamped: t = 1.5 goes on past b.
    ExpectSameRotation(AxisAngleToQuaternion(Vector3f::yAxis, 3.2f), Slerp(a, b, 1.5f), 1e-5f);

    // -b is the same rotation; the result must not take the long way round.
    ExpectSameRotation(Slerp(a, b, 0.3f), Slerp(a, -b, 0.3f), 1e-6f);
    // a and -a: d = 1 after the flip, so the result is a.
    ExpectSameRotation(a, Slerp(a, -a, 0.5f), 1e-6f);

    // Close rotations go through the normalised lerp.
    Quaternionf c = AxisAngleToQuaternion(Vector3f::yAxis, 0.3f);
    Quaternionf mid = Slerp(a, c, 0.5f);
    EXPECT_NEAR(1.0f, sqrtf(Dot(mid, mid)), 1e-6f);
    ExpectSameRotation(AxisAngleToQuaternion(Vector3f::yAxis, 0.25f), mid, 1e-6f);
}

TEST(Quaternion, LerpIsNormalisedAndTakesTheShortArc)
{
    Quaternionf a = Quaternionf::identity();
    Quaternionf b = AxisAngleToQuaternion(Vector3f::xAxis, 1.0f);
    Quaternionf r = Lerp(a, -b, 0.5f);
    EXPECT_NEAR(1.0f, sqrtf(Dot(r, r)), 1e-6f);
    ExpectSameRotation(AxisAngleToQuaternion(Vector3f::xAxis, 0.5f), r, 1e-6f);
}

TEST(Quaternion, AxisAngleRoundTrips)
{
    struct Case
    {
        Vector3f axis;
        float angle;
    } cases[] = {
        {Vector3f::xAxis, 0.5f},
        {Vector3f::yAxis, 3.0f},
        {NormalizedCopy(Vector3f(1, -2, 0.5f)), 1.7f},
        {NormalizedCopy(Vector3f(0, 1, 1)), 5.0f},
    };
    for (const Case& c : cases)
    {
        Vector3f axis;
        float angle;
        QuaternionToAxisAngle(AxisAngleToQuaternion(c.axis, c.angle), &axis, &angle);
        EXPECT_NEAR(c.angle, angle, 1e-5f);
        ExpectVectorNear(c.axis, axis, 1e-5f);
    }

    Vector3f axis(9, 9, 9);
    float angle = 9;
    QuaternionToAxisAngle(Quaternionf::identity(), &axis, &angle);
    EXPECT_EQ(0.0f, angle);
    EXPECT_EQ(Vector3f::xAxis, axis);
}

TEST(Quaternion, AxisAngleSafeNormalisesTheAxis)
{
    ExpectSameRotation(AxisAngleToQuaternion(Vector3f::yAxis, 1.0f), AxisAngleToQuaternionSafe(Vector3f(0, 3, 0), 1.0f),
                       1e-6f);
    EXPECT_EQ(Quaternionf::identity(), AxisAngleToQuaternionSafe(Vector3f::zero, 1.0f));
    EXPECT_EQ(Quaternionf::identity(), AxisAngleToQuaternionSafe(Vector3f(1e-7f, 0, 0), 1.0f));
}
