// 4x4 matrix builders, products and inverses. Pure functions; any thread.
#include "Runtime/Math/Matrix4x4.h"

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Utilities/LogAssert.h"

#include <string.h>
#include <utility>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

// Builds transforms and projections, multiplies them and inverts them, with the translation kept
// in the last column. The builders start from a fully written matrix, an identity, a zero fill or
// a rotation, and then patch single elements, so their internal order matters. Compound
// multiplication goes through a temporary, because the product routine needs a separate output. Of
// the two inverses, one eliminates on any matrix and the other uses cofactors and assumes an
// affine one; both write zeros on failure.
Matrix4x4f::Matrix4x4f(const Matrix3x3f& m)
{
    for (int column = 0; column < 3; ++column)
    {
        for (int row = 0; row < 3; ++row)
            Get(row, column) = m.Get(row, column);
        Get(3, column) = 0.0f;
        // With the indices exchanged, the same loop clears the translation column.
        Get(column, 3) = 0.0f;
    }
    Get(3, 3) = 1.0f;
}

Matrix4x4f& Matrix4x4f::SetIdentity()
{
    return SetScale(Vector3f::one);
}

Matrix4x4f& Matrix4x4f::SetTranslate(const Vector3f& translation)
{
    SetIdentity();
    m_Data[12] = translation.x;
    m_Data[13] = translation.y;
    m_Data[14] = translation.z;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetScale(const Vector3f& scale)
{
    memset(m_Data, 0, sizeof(m_Data));
    m_Data[0] = scale.x;
    m_Data[5] = scale.y;
    m_Data[10] = scale.z;
    m_Data[15] = 1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetTR(const Vector3f& position, const Quaternionf& rotation)
{
    *this = QuaternionToMatrix4x4(rotation);
    m_Data[12] = position.x;
    m_Data[13] = position.y;
    m_Data[14] = position.z;
    return *this;
}

// Multiplying columns applies the scale before the rotation. Column 3 is left out, so the position
// is not scaled.
Matrix4x4f& Matrix4x4f::SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale)
{
    SetTR(position, rotation);
    for (int row = 0; row < 3; ++row)
    {
        Get(row, 0) *= scale.x;
        Get(row, 1) *= scale.y;
        Get(row, 2) *= scale.z;
    }
    return *this;
}

// The inverse of T · R is R⁻¹ · T⁻¹. Translate multiplies on the right, so the negated position is
// applied first and the inverse rotation after it.
Matrix4x4f& Matrix4x4f::SetTRInverse(const Vector3f& position, const Quaternionf& rotation)
{
    *this = QuaternionToMatrix4x4(Inverse(rotation));
    return Translate(-position);
}

Matrix4x4f& Matrix4x4f::SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    SetIdentity();
    for (int column = 0; column < 3; ++column)
    {
        Get(0, column) = x[column];
        Get(1, column) = y[column];
        Get(2, column) = z[column];
    }
    return *this;
}

// Maps each range linearly onto [-1, 1]. For left = -2 and right = 6 the factor is 0.25 and the
// offset -0.5, taking -2 to -1 and 6 to 1. The two ends of a range must differ, since the span is
// a divisor.
Matrix4x4f& Matrix4x4f::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar)
{
    SetIdentity();
    float deltaX = right - left;
    float deltaY = top - bottom;
    float deltaZ = zFar - zNear;
    Get(0, 0) = 2.0f / deltaX;
    Get(0, 3) = -(left + right) / deltaX;
    Get(1, 1) = 2.0f / deltaY;
    Get(1, 3) = -(bottom + top) / deltaY;
    Get(2, 2) = -2.0f / deltaZ;
    Get(2, 3) = -(zNear + zFar) / deltaZ;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspective(float fovy, float aspect, float zNear, float zFar)
{
    // Half the angle, to radians as h / 360 · 2 · π (not Deg2Rad: the rounding differs).
    float halfAngle = fovy * 0.5f / 360.0f * 2.0f * kPI;
    float cotangent = cosf(halfAngle) / sinf(halfAngle);
    SetPerspectiveCotan(cotangent, zNear, zFar);
    // Must follow SetPerspectiveCotan, which writes the same cotangent to both axes. Only x is
    // then narrowed by the aspect ratio.
    Get(0, 0) = cotangent / aspect;
    return *this;
}

Matrix4x4f& Matrix4x4f::SetPerspectiveCotan(float cotangent, float zNear, float zFar)
{
    // Near minus far, so negative for the usual zNear < zFar. With 1 and 10 the two z elements are
    // -11/9 and -20/9: z = -1 gives -1 over w = 1, and z = -10 gives 10 over w = 10.
    float deltaZ = zNear - zFar;
    memset(m_Data, 0, sizeof(m_Data));
    Get(0, 0) = cotangent;
    Get(1, 1) = cotangent;
    Get(2, 2) = (zFar + zNear) / deltaZ;
    Get(2, 3) = 2.0f * zNear * zFar / deltaZ;
    // Makes w equal to -z, the distance in front of the camera, which the later division uses.
    Get(3, 2) = -1.0f;
    return *this;
}

Matrix4x4f& Matrix4x4f::operator*=(const Matrix4x4f& other)
{
    Matrix4x4f result;
    MultiplyMatrices4x4(&result, *this, other);
    *this = result;
    return *this;
}

// Only column 3 of M · T differs from M. Row 3 is included so that this also holds for a
// projection matrix.
Matrix4x4f& Matrix4x4f::Translate(const Vector3f& t)
{
    for (int row = 0; row < 4; ++row)
        Get(row, 3) = Get(row, 0) * t.x + Get(row, 1) * t.y + Get(row, 2) * t.z + Get(row, 3);
    return *this;
}

Matrix4x4f& Matrix4x4f::Scale(const Vector3f& scale)
{
    for (int row = 0; row < 4; ++row)
    {
        Get(row, 0) *= scale.x;
        Get(row, 1) *= scale.y;
        Get(row, 2) *= scale.z;
    }
    return *this;
}

Matrix4x4f& Matrix4x4f::Transpose()
{
    // Starting right of the diagonal swaps each pair once; a full loop would swap every pair back.
    for (int row = 0; row < 4; ++row)
        for (int column = row + 1; column < 4; ++column)
            std::swap(Get(row, column), Get(column, row));
    return *this;
}

bool Matrix4x4f::PerspectiveMultiplyPoint3(const Vector3f& p, Vector3f* out) const
{
    float w = m_Data[3] * p.x + m_Data[7] * p.y + m_Data[11] * p.z + m_Data[15];
    // A negative w still divides, so points behind the camera are projected too. A NaN w fails the
    // comparison and ends in the zero result.
    if (fabsf(w) > 1.0e-7f)
    {
        float invW = 1.0f / w;
        *out = MultiplyPoint3(p) * invW;
        return true;
    }
    *out = Vector3f::zero;
    return false;
}

void Matrix4x4f::MultiplyPoints3Array(const Vector3f* in, Vector3f* out, size_t count) const
{
    // Each result is complete before it is stored, which permits in == out. An out that starts
    // partway into in would overwrite points not yet read.
    for (size_t i = 0; i < count; ++i)
        out[i] = MultiplyPoint3(in[i]);
}

void Matrix4x4f::MultiplyVectors3Array(const Vector3f* in, Vector3f* out, size_t count) const
{
    for (size_t i = 0; i < count; ++i)
        out[i] = MultiplyVector3(in[i]);
}

bool Matrix4x4f::GetIsIdentity(float epsilon) const
{
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
        {
            float expected = row == column ? 1.0f : 0.0f;
            // Negated so that a NaN element counts as different.
            if (!(fabsf(Get(row, column) - expected) < epsilon))
                return false;
        }
    return true;
}

void MultiplyMatrices4x4(Matrix4x4f* out, const Matrix4x4f& a, const Matrix4x4f& b)
{
    // The scalar path stores elements while it still reads both inputs, so a shared output would
    // corrupt the later ones.
    ORVIK_ASSERT(out != &a && out != &b);
    const float* lhs = a.m_Data;
    const float* rhs = b.m_Data;
    float* res = out->m_Data;
#if defined(__SSE__)
    // Unaligned loads, because the matrix type promises no more than float alignment.
    const __m128 a0 = _mm_loadu_ps(lhs + 0);
    const __m128 a1 = _mm_loadu_ps(lhs + 4);
    const __m128 a2 = _mm_loadu_ps(lhs + 8);
    const __m128 a3 = _mm_loadu_ps(lhs + 12);
    for (int j = 0; j < 4; ++j)
    {
        const float* column = rhs + 4 * j;
        // Each element of b's column is spread over four lanes to weight a whole column of a. The
        // sums must stay in this order, as float addition is not associative.
        __m128 sum = _mm_mul_ps(a0, _mm_set1_ps(column[0]));
        sum = _mm_add_ps(sum, _mm_mul_ps(a1, _mm_set1_ps(column[1])));
        sum = _mm_add_ps(sum, _mm_mul_ps(a2, _mm_set1_ps(column[2])));
        sum = _mm_add_ps(sum, _mm_mul_ps(a3, _mm_set1_ps(column[3])));
        _mm_storeu_ps(res + 4 * j, sum);
    }
#else
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i)
            res[i + 4 * j] = lhs[i] * rhs[4 * j] + lhs[i + 4] * rhs[4 * j + 1] + lhs[i + 8] * rhs[4 * j + 2] +
                             lhs[i + 12] * rhs[4 * j + 3];
#endif
}

bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon)
{
    for (int i = 0; i < 16; ++i)
        if (!(fabsf(a.m_Data[i] - b.m_Data[i]) < epsilon))
            return false;
    return true;
}

bool InvertMatrix4x4General(const Matrix4x4f& in, Matrix4x4f* out)
{
    // Four rows of [input row | identity row]; all work happens here, so out may alias in.
    float rows[4][8];
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            rows[i][j] = in.Get(i, j);
            rows[i][j + 4] = i == j ? 1.0f : 0.0f;
        }
    }
    // Pivoting swaps these pointers, not the eight floats of a row.
    float* r[4] = {rows[0], rows[1], rows[2], rows[3]};

    // Forward elimination.
    for (int c = 0; c < 4; ++c)
    {
        // Partial pivoting: bubble the largest |value| in column c up to row c, comparing from
        // the bottom and swapping only on strictly larger, so the upper of equal rows wins.
        for (int i = 3; i > c; --i)
            if (fabsf(r[i][c]) > fabsf(r[i - 1][c]))
                std::swap(r[i], r[i - 1]);
        const float* pivot = r[c];
        // After pivoting, a zero here means the column is zero from this row down, so no row can
        // supply a pivot.
        if (pivot[c] == 0.0f)
        {
            memset(out->m_Data, 0, sizeof(out->m_Data));
            return false;
        }
        for (int i = c + 1; i < 4; ++i)
        {
            float factor = r[i][c] / pivot[c];
            // Column c itself is not cleared below the pivot; those stale values are never read
            // again.
            for (int j = c + 1; j < 4; ++j)
                r[i][j] -= factor * pivot[j];
            for (int j = 4; j < 8; ++j)
                if (pivot[j] != 0.0f)
                    r[i][j] -= factor * pivot[j];
        }
    }

    // Back substitution: scale each row by its pivot's reciprocal, then remove it from the
    // rows above.
    for (int i = 3; i >= 0; --i)
    {
        // Cannot divide by zero, since each diagonal element passed the pivot test. Only the right
        // half is updated from here on, as the left is no longer needed.
        float scale = 1.0f / r[i][i];
        for (int j = 4; j < 8; ++j)
            r[i][j] *= scale;
        for (int k = i - 1; k >= 0; --k)
        {
            float factor = r[k][i];
            for (int j = 4; j < 8; ++j)
                r[k][j] -= r[i][j] * factor;
        }
    }

    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            out->Get(i, j) = r[i][j + 4];
    return true;
}

bool InvertAffineMatrix4x4(const Matrix4x4f& in, Matrix4x4f* out)
{
    const Matrix4x4f m = in; // out may alias in
    float m00 = m.Get(0, 0), m01 = m.Get(0, 1), m02 = m.Get(0, 2);
    float m10 = m.Get(1, 0), m11 = m.Get(1, 1), m12 = m.Get(1, 2);
    float m20 = m.Get(2, 0), m21 = m.Get(2, 1), m22 = m.Get(2, 2);

    // Positive and negative products are summed apart and combined last.
    float products[6] = {m00 * m11 * m22,  m10 * m21 * m02,  m20 * m01 * m12,
                         -m20 * m11 * m02, -m10 * m01 * m22, -m00 * m21 * m12};
    float positive = 0.0f;
    float negative = 0.0f;
    for (float product : products)
    {
        if (product >= 0.0f)
            positive += product;
        else
            negative += product;
    }
    float det = negative + positive;

    // Squaring ignores the sign, so mirrored matrices are treated alike. The limit is |det| of
    // about 3.2e-13; a uniform scale s has det = s³ and is refused below roughly 6.8e-5.
    if (det * det < 1e-25f)
    {
        memset(out->m_Data, 0, sizeof(out->m_Data));
        return false;
    }

    float invDet = 1.0f / det;
    Matrix4x4f& result = *out;
    // Cofactors over the determinant, stored transposed: element (1, 0) is built from row 1 and
    // row 2 of the input, without its column 1.
    result.Get(0, 0) = (m11 * m22 - m21 * m12) * invDet;
    result.Get(1, 0) = -(m10 * m22 - m20 * m12) * invDet;
    result.Get(2, 0) = (m10 * m21 - m20 * m11) * invDet;
    result.Get(0, 1) = -(m01 * m22 - m21 * m02) * invDet;
    result.Get(1, 1) = (m00 * m22 - m20 * m02) * invDet;
    result.Get(2, 1) = -(m00 * m21 - m20 * m01) * invDet;
    result.Get(0, 2) = (m01 * m12 - m11 * m02) * invDet;
    result.Get(1, 2) = -(m00 * m12 - m10 * m02) * invDet;
    result.Get(2, 2) = (m00 * m11 - m10 * m01) * invDet;

    Vector3f t(m.Get(0, 3), m.Get(1, 3), m.Get(2, 3));
    // The new translation is -(A⁻¹ · t), so the 3x3 part of result must already be written. Scale
    // 2 with translation x = 6 inverts to 0.5·x - 3.
    for (int row = 0; row < 3; ++row)
        result.Get(row, 3) = -(result.Get(row, 0) * t.x + result.Get(row, 1) * t.y + result.Get(row, 2) * t.z);
    result.Get(3, 0) = 0.0f;
    result.Get(3, 1) = 0.0f;
    result.Get(3, 2) = 0.0f;
    result.Get(3, 3) = 1.0f;
    return true;
}
