// Tests of the 3x3 matrix: layout, products, inverse and basis builders. Single-threaded.
#include "Runtime/Math/MathTestHelpers.h"
#include "Runtime/Math/Matrix3x3.h"

#include <gtest/gtest.h>

// Checks storage order, products, inversion and the basis builders on small matrices. Where the
// arithmetic on small integers is exact the comparison uses zero tolerance, so a wrong index
// cannot hide behind rounding. The axis-angle builder is compared with the quaternion route
// instead of fixed numbers.
TEST(Matrix3x3, ConstructorTakesRowsAndStoresColumns)
{
    Matrix3x3f m(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(2.0f, m.Get(0, 1));
    EXPECT_EQ(2.0f, m[3]);
    EXPECT_EQ(4.0f, m[1]);
    // The first component is row 0 times the vector: 1·1 + 2·2 + 3·3 = 14.
    EXPECT_EQ(Vector3f(14, 32, 50), m.MultiplyVector3(Vector3f(1, 2, 3)));
    ExpectMatrixNear(Matrix3x3f(1, 4, 7, 2, 5, 8, 3, 6, 9), Matrix3x3f(m).Transpose(), 0.0f);
}

TEST(Matrix3x3, CompoundMultiplyHandlesSelfProducts)
{
    Matrix3x3f m(1, 2, 0, 0, 1, 3, 4, 0, 1);
    const Matrix3x3f expected(1, 4, 6, 12, 1, 6, 8, 8, 1); // m · m
    Matrix3x3f square = m;
    square *= square;
    ExpectMatrixNear(expected, square, 0.0f);
    Matrix3x3f product = m;
    product *= m;
    ExpectMatrixNear(expected, product, 0.0f);
}

TEST(Matrix3x3, InvertLeavesZerosWhenSingular)
{
    // Row 1 is twice row 0. The elimination factor 0.5 is exact, so the pivot becomes exactly 0
    // and not a small remainder that would pass as invertible.
    Matrix3x3f singular(1, 2, 3, 2, 4, 6, 0, 1, 1);
    EXPECT_FALSE(singular.Invert());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(0.0f, singular[i]);

    Matrix3x3f m(2, 0, 1, 1, 3, 0, 0, 1, 4), inverse = m;
    ASSERT_TRUE(inverse.Invert());
    Matrix3x3f product = m;
    product *= inverse;
    ExpectMatrixNear(Matrix3x3f().SetIdentity(), product, 1e-6f);

    Matrix3x3f normal = m;
    ASSERT_TRUE(normal.InvertTranspose());
    // Transpose changes inverse itself, so this must follow the product check above.
    ExpectMatrixNear(inverse.Transpose(), normal, 0.0f);
}

TEST(Matrix3x3, AxisAngleMatchesTheQuaternionMatrix)
{
    // The components of (1, -2, 2) differ in sign and size, which exposes swapped elements.
    Vector3f axis = NormalizedCopy(Vector3f(1, -2, 2));
    ExpectMatrixNear(QuaternionToMatrix3x3(AxisAngleToQuaternion(axis, 1.3f)), Matrix3x3f().SetAxisAngle(axis, 1.3f),
                     1e-6f);
}

TEST(Matrix3x3, BasisBuildersPlaceColumnsOrRows)
{
    Vector3f x(1, 2, 3), y(4, 5, 6), z(7, 8, 9);
    Matrix3x3f columns, rows;
    columns.SetBasis(x, y, z);
    rows.SetBasisTransposed(x, y, z);
    EXPECT_EQ(x, columns.MultiplyVector3(Vector3f::xAxis));
    EXPECT_EQ(Vector3f(1, 4, 7), rows.MultiplyVector3(Vector3f::xAxis));
    EXPECT_EQ(Vector3f(2, -3, 0.5f), Matrix3x3f().SetScale(Vector3f(2, -3, 0.5f)).MultiplyVector3(Vector3f::one));
}
