// Tests of the 4x4 matrix: builders, the vectorised product against a scalar reference,
// inverses, projections and the serialized field order. Single-threaded.
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/MathTestHelpers.h"
#include "Runtime/Math/Matrix4x4.h"

#include <gtest/gtest.h>
#include <random>
#include <string.h>

namespace
{
// Compares the optimised matrix routines with a plain scalar product and with results worked out
// by hand. The helpers supply random, zero and reference matrices, and the fixed seeds make a
// failure repeatable on the same standard library. Bit comparison is used where the result must be
// exact, and tolerances where two routes round differently. Several cases pass the same object as
// input and output, because callers are allowed to do so.
Matrix4x4f RandomMatrix(std::mt19937& rng)
{
    std::uniform_real_distribution<float> value(-10.0f, 10.0f);
    Matrix4x4f m;
    for (float& e : m.m_Data)
        e = value(rng);
    return m;
}

// Scalar product in the documented order; the vectorised routine must match it bit for bit.
Matrix4x4f ReferenceMultiply(const Matrix4x4f& a, const Matrix4x4f& b)
{
    Matrix4x4f r;
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
        {
            float sum = a.Get(i, 0) * b.Get(0, j);
            sum = sum + a.Get(i, 1) * b.Get(1, j);
            sum = sum + a.Get(i, 2) * b.Get(2, j);
            sum = sum + a.Get(i, 3) * b.Get(3, j);
            r.Get(i, j) = sum;
        }
    return r;
}

// Stricter than comparing floats: 0 and -0 count as different, and two NaNs with the same bits as
// equal.
bool BitEqual(const Matrix4x4f& a, const Matrix4x4f& b)
{
    return memcmp(a.m_Data, b.m_Data, sizeof(a.m_Data)) == 0;
}

Matrix4x4f Zero4x4()
{
    Matrix4x4f m;
    memset(m.m_Data, 0, sizeof(m.m_Data));
    return m;
}

// The literals have squared length 1.02, so they are normalised; SetTRInverse is an inverse only
// for a unit rotation. No component is zero, so a dropped or swapped term shows.
const Quaternionf kSomeRotation = Normalize(Quaternionf(0.3f, -0.5f, 0.2f, 0.8f));
} // namespace

TEST(Matrix4x4, MultiplyMatchesTheScalarOrderBitForBit)
{
    std::mt19937 rng(42);
    for (int i = 0; i < 200; ++i)
    {
        // out is left uninitialised, which is allowed because the product writes all sixteen
        // elements.
        Matrix4x4f a = RandomMatrix(rng), b = RandomMatrix(rng), out;
        MultiplyMatrices4x4(&out, a, b);
        EXPECT_TRUE(BitEqual(ReferenceMultiply(a, b), out)) << "pair " << i;
    }
}

TEST(Matrix4x4, CompoundMultiplyMayUseItselfAsOperand)
{
    std::mt19937 rng(7);
    Matrix4x4f a = RandomMatrix(rng), b = RandomMatrix(rng);
    Matrix4x4f product = a;
    product *= b;
    EXPECT_TRUE(BitEqual(ReferenceMultiply(a, b), product));

    // If the product were written straight into square, later elements would read values already
    // replaced.
    Matrix4x4f square = a;
    square *= square;
    EXPECT_TRUE(BitEqual(ReferenceMultiply(a, a), square));
}

TEST(Matrix4x4, TranslateAndScaleMultiplyOnTheRight)
{
    std::mt19937 rng(3);
    Matrix4x4f m = RandomMatrix(rng);
    Vector3f v(1.5f, -2.0f, 0.25f);
    Matrix4x4f t, s;
    t.SetTranslate(v);
    s.SetScale(v);
    ExpectMatrixNear(ReferenceMultiply(m, t), Matrix4x4f(m).Translate(v), 1e-4f);
    // Zero tolerance works because multiplying by a diagonal matrix leaves one non-zero term per
    // element, so nothing is rounded twice.
    ExpectMatrixNear(ReferenceMultiply(m, s), Matrix4x4f(m).Scale(v), 0.0f);
}

TEST(Matrix4x4, SetTRSIsTranslationTimesRotationTimesScale)
{
    // The negative y scale adds a mirror, and three different factors reveal scaling applied to
    // rows instead of columns.
    Vector3f position(1, 2, 3), scale(2, -0.5f, 4);
    Matrix4x4f trs;
    trs.SetTRS(position, kSomeRotation, scale);

    Matrix4x4f t, s;
    t.SetTranslate(position);
    s.SetScale(scale);
    Matrix4x4f expected = ReferenceMultiply(ReferenceMultiply(t, QuaternionToMatrix4x4(kSomeRotation)), s);
    ExpectMatrixNear(expected, trs, 1e-6f);

    Vector3f p(0.5f, -1, 2);
    // The same point is taken step by step: scaled, then rotated, then moved. This checks the
    // order of the three without using a matrix product.
    ExpectVectorNear(position +
                         RotateVectorByQuat(kSomeRotation, Vector3f(p.x * scale.x, p.y * scale.y, p.z * scale.z)),
                     trs.MultiplyPoint3(p), 1e-5f);
}

TEST(Matrix4x4, SetTRInverseUndoesSetTR)
{
    Vector3f position(-4, 0.5f, 10);
    Matrix4x4f tr, inverse;
    tr.SetTR(position, kSomeRotation);
    inverse.SetTRInverse(position, kSomeRotation);
    // Checked from both sides, since a translation applied in the wrong order would leave an
    // offset.
    EXPECT_TRUE(ReferenceMultiply(inverse, tr).GetIsIdentity(1e-5f));
    EXPECT_TRUE(ReferenceMultiply(tr, inverse).GetIsIdentity(1e-5f));
}

TEST(Matrix4x4, InvertGeneralFailsOnSingularMatricesWithZeros)
{
    std::mt19937 rng(11);
    // A row of zeros stays exactly zero through elimination, whereas a merely dependent row could
    // leave a rounding remainder and be reported as invertible.
    Matrix4x4f singular = RandomMatrix(rng);
    for (int column = 0; column < 4; ++column)
        singular.Get(2, column) = 0.0f;

    // Starts as the identity, so the comparison below proves that failure really writes the zeros.
    Matrix4x4f out = Identity4x4();
    EXPECT_FALSE(InvertMatrix4x4General(singular, &out));
    EXPECT_TRUE(BitEqual(Zero4x4(), out));

    // In place: the zeros replace the input.
    EXPECT_FALSE(InvertMatrix4x4General(singular, &singular));
    EXPECT_TRUE(BitEqual(Zero4x4(), singular));

    Matrix4x4f identity = Identity4x4();
    EXPECT_TRUE(InvertMatrix4x4General(identity, &out));
    // Being a bit comparison, this also rules out -0 among the off-diagonal elements.
    EXPECT_TRUE(BitEqual(identity, out));
}

TEST(Matrix4x4, InvertGeneralPivotsAndWorksInPlace)
{
    // Zero diagonal: only row swaps make this invertible; the inverse of a permutation is
    // its transpose, exactly.
    Matrix4x4f permutation = Zero4x4();
    permutation.Get(0, 2) = 1;
    permutation.Get(1, 0) = 1;
    permutation.Get(2, 3) = 1;
    permutation.Get(3, 1) = 1;
    Matrix4x4f out;
    ASSERT_TRUE(InvertMatrix4x4General(permutation, &out));
    EXPECT_TRUE(BitEqual(Matrix4x4f(permutation).Transpose(), out));

    std::mt19937 rng(5);
    for (int i = 0; i < 50; ++i)
    {
        // inverse begins as a copy and is inverted in place, while m keeps the original for the
        // product.
        Matrix4x4f m = RandomMatrix(rng), inverse = m;
        ASSERT_TRUE(InvertMatrix4x4General(inverse, &inverse));
        // The tolerance is wide because a random matrix can be close to singular, which magnifies
        // rounding in its inverse.
        EXPECT_TRUE(ReferenceMultiply(m, inverse).GetIsIdentity(1e-3f)) << "matrix " << i;
    }
}

TEST(Matrix4x4, InvertAffineHasADeterminantThreshold)
{
    struct Case
    {
        float scaleX;
        bool invertible;
    } cases[] = {
        {1e-13f, false}, // det² = 1e-26, below 1e-25
        {-1e-13f, false},
        {1e-9f, true},
        {1.0f, true},
    };
    for (const Case& c : cases)
    {
        Matrix4x4f m, out = Identity4x4();
        // With y and z at 1 the determinant is scaleX itself. For 1e-9 its square is 1e-18, well
        // above the limit.
        m.SetScale(Vector3f(c.scaleX, 1, 1));
        EXPECT_EQ(c.invertible, InvertAffineMatrix4x4(m, &out)) << c.scaleX;
        if (c.invertible)
            EXPECT_FLOAT_EQ(1.0f / c.scaleX, out.Get(0, 0));
        else
            EXPECT_TRUE(BitEqual(Zero4x4(), out));
    }
}

TEST(Matrix4x4, InvertAffineAgreesWithTheGeneralInverse)
{
    Matrix4x4f m;
    // The scale has determinant 0.5 · 2 · -3 = -3, so a negative determinant is covered as well.
    m.SetTRS(Vector3f(3, -2, 7), kSomeRotation, Vector3f(0.5f, 2, -3));
    Matrix4x4f general, affine = m;
    ASSERT_TRUE(InvertMatrix4x4General(m, &general));
    ASSERT_TRUE(InvertAffineMatrix4x4(affine, &affine)); // in place
    ExpectMatrixNear(general, affine, 1e-5f);
    // Exact comparison is right here: the affine inverse assigns its bottom row as constants.
    EXPECT_EQ(1.0f, affine.Get(3, 3));
    EXPECT_EQ(0.0f, affine.Get(3, 0));
}

TEST(Matrix4x4, PerspectiveMapsTheClipPlanes)
{
    Matrix4x4f m;
    // Half of 90 degrees is 45, whose cotangent is 1, and aspect 1 leaves x the same.
    m.SetPerspective(90.0f, 1.0f, 0.5f, 100.0f);
    EXPECT_NEAR(1.0f, m.Get(0, 0), 1e-6f);
    EXPECT_NEAR(1.0f, m.Get(1, 1), 1e-6f);
    EXPECT_EQ(-1.0f, m.Get(3, 2));
    EXPECT_EQ(0.0f, m.Get(3, 3));

    m.SetPerspective(60.0f, 2.0f, 1.0f, 10.0f);
    Vector3f out;
    // The camera looks down -z, so the near plane at distance 1 is z = -1 and must map to -1; the
    // far plane at z = -10 maps to 1.
    ASSERT_TRUE(m.PerspectiveMultiplyPoint3(Vector3f(0, 0, -1), &out));
    EXPECT_NEAR(-1.0f, out.z, 1e-6f);
    ASSERT_TRUE(m.PerspectiveMultiplyPoint3(Vector3f(0, 0, -10), &out));
    EXPECT_NEAR(1.0f, out.z, 1e-5f);
    EXPECT_NEAR(m.Get(1, 1) * 0.5f, m.Get(0, 0), 1e-6f); // aspect 2

    // A point on the camera plane (w = 0) has no projection.
    out = Vector3f(7, 7, 7);
    // w is -z, here 0. The sevens in out show that the zero vector is written and not left over.
    EXPECT_FALSE(m.PerspectiveMultiplyPoint3(Vector3f(1, 2, 0), &out));
    EXPECT_EQ(Vector3f::zero, out);
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheUnitCube)
{
    Matrix4x4f m;
    // In z the factor is -0.2 and the offset -1.1, so z = -0.5 gives 0.1 - 1.1 = -1 and z = -10.5
    // gives 2.1 - 1.1 = 1.
    m.SetOrtho(-2, 6, 1, 3, 0.5f, 10.5f);
    ExpectVectorNear(Vector3f(-1, -1, -1), m.MultiplyPoint3(Vector3f(-2, 1, -0.5f)), 1e-6f);
    ExpectVectorNear(Vector3f(1, 1, 1), m.MultiplyPoint3(Vector3f(6, 3, -10.5f)), 1e-6f);
    EXPECT_EQ(1.0f, m.Get(3, 3));
}

TEST(Matrix4x4, GetIsIdentityUsesAStrictTolerance)
{
    EXPECT_TRUE(Identity4x4().GetIsIdentity(1e-5f));
    Matrix4x4f m = Identity4x4();
    m.Get(3, 3) = 1.0001f;
    EXPECT_FALSE(m.GetIsIdentity(1e-5f));
    m = Identity4x4();
    m.Get(0, 3) = 1e-6f;
    EXPECT_TRUE(m.GetIsIdentity(1e-5f));
    // The difference now equals epsilon exactly, and a strict comparison must refuse it.
    m.Get(0, 3) = 1e-5f;
    EXPECT_FALSE(m.GetIsIdentity(1e-5f));

    Matrix4x4f a = Identity4x4(), b = Identity4x4();
    b.Get(1, 2) = 0.5e-5f;
    EXPECT_TRUE(CompareApproximately(a, b, 1e-5f));
    b.Get(1, 2) = 2e-5f;
    EXPECT_FALSE(CompareApproximately(a, b, 1e-5f));
}

TEST(Matrix4x4, SerializedFieldsGoRowByRow)
{
    Matrix4x4f m;
    m.SetTranslate(Vector3f(5, 6, 7));
    float written[16];
    for (int field = 0; field < 16; ++field)
    {
        // The digits in a name such as "e12" are its row and column, so the name table and the
        // index table are checked against each other.
        int row = kMatrixFieldNames[field][1] - '0';
        int column = kMatrixFieldNames[field][2] - '0';
        EXPECT_EQ(m.Get(row, column), m[kMatrixFieldElements[field]]) << kMatrixFieldNames[field];
        EXPECT_EQ(row + 4 * column, kMatrixFieldElements[field]);
        written[field] = m[kMatrixFieldElements[field]];
    }
    EXPECT_STREQ("e00", kMatrixFieldNames[0]);
    EXPECT_STREQ("e01", kMatrixFieldNames[1]);
    EXPECT_STREQ("e33", kMatrixFieldNames[15]);
    // In row order the translation lands in fields 3, 7 and 11, although it is stored in elements
    // 12 to 14.
    EXPECT_EQ(5.0f, written[3]);
    EXPECT_EQ(6.0f, written[7]);
    EXPECT_EQ(7.0f, written[11]);
}

TEST(Matrix4x4, BasisTransposedHasTheVectorsAsRows)
{
    Matrix4x4f m;
    m.SetBasisTransposed(Vector3f::yAxis, Vector3f::zAxis, Vector3f::xAxis);
    ExpectVectorNear(Vector3f(0, 0, 1), m.MultiplyPoint3(Vector3f::xAxis), 0.0f);
    // The rows are y, z and x, so the point (3, 1, 2) yields its y, z and x components: (1, 2, 3).
    EXPECT_EQ(Vector3f(1, 2, 3), m.MultiplyPoint3(Vector3f(3, 1, 2)));
    EXPECT_EQ(1.0f, m.Get(3, 3));
    EXPECT_EQ(0.0f, m.Get(0, 3));
}

TEST(Matrix4x4, ArrayTransformsMatchSingleOnesInPlace)
{
    Matrix4x4f m;
    m.SetTRS(Vector3f(1, 2, 3), kSomeRotation, Vector3f(2, 2, 2));
    Vector3f points[3] = {Vector3f(1, 0, 0), Vector3f(0, -1, 5), Vector3f(0.5f, 0.5f, 0.5f)};
    Vector3f expectedPoints[3], expectedVectors[3], vectors[3];
    // Expected values must be taken before the array calls below overwrite their own input.
    for (int i = 0; i < 3; ++i)
    {
        expectedPoints[i] = m.MultiplyPoint3(points[i]);
        expectedVectors[i] = m.MultiplyVector3(points[i]);
        vectors[i] = points[i];
    }
    m.MultiplyPoints3Array(points, points, 3);
    m.MultiplyVectors3Array(vectors, vectors, 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(expectedPoints[i], points[i]);
        EXPECT_EQ(expectedVectors[i], vectors[i]);
        // Points and vectors differ only by the translation, so subtracting it must give the
        // vector result.
        ExpectVectorNear(expectedPoints[i] - Vector3f(1, 2, 3), vectors[i], 1e-5f);
    }
}

TEST(Matrix4x4, FromMatrix3x3KeepsTheCornerAndClearsTheRest)
{
    Matrix3x3f r = QuaternionToMatrix3x3(kSomeRotation);
    Matrix4x4f m(r);
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
        {
            float expected = row < 3 && column < 3 ? r.Get(row, column) : (row == column ? 1.0f : 0.0f);
            EXPECT_EQ(expected, m.Get(row, column));
        }
    // Both routes from the quaternion to a 4x4 must agree in every bit, including the zeros of the
    // border.
    EXPECT_TRUE(BitEqual(QuaternionToMatrix4x4(kSomeRotation), m));
}
