// 3x3 matrix operations and the rotation builders. Pure functions; any thread.
#include "Runtime/Math/Matrix3x3.h"

#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Matrix4x4.h"

#include <utility>

// Builds, combines and inverts 3x3 matrices, addressing elements by row and column so the formulas
// read like the written maths whatever the storage order. The setters and products overwrite this
// matrix and return it, so calls can be chained. Inversion widens to a 4x4, runs the general
// elimination there and copies the corner back. The look rotation and the Euler conversion report
// degenerate input through their bool result.
Matrix3x3f::Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21,
                       float m22)
{
    Get(0, 0) = m00;
    Get(0, 1) = m01;
    Get(0, 2) = m02;
    Get(1, 0) = m10;
    Get(1, 1) = m11;
    Get(1, 2) = m12;
    Get(2, 0) = m20;
    Get(2, 1) = m21;
    Get(2, 2) = m22;
}

Matrix3x3f Matrix3x3f::FromMatrix4x4(const Matrix4x4f& m)
{
    Matrix3x3f result;
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 3; ++row)
            result.Get(row, column) = m.Get(row, column);
    return result;
}

Matrix3x3f& Matrix3x3f::SetIdentity()
{
    return SetScale(Vector3f::one);
}

Matrix3x3f& Matrix3x3f::SetScale(const Vector3f& scale)
{
    *this = Matrix3x3f(scale.x, 0.0f, 0.0f, 0.0f, scale.y, 0.0f, 0.0f, 0.0f, scale.z);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    *this = Matrix3x3f(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
    return *this;
}

Matrix3x3f& Matrix3x3f::SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z)
{
    *this = Matrix3x3f(x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z);
    return *this;
}

// Sums c·I, t·(axis · axisᵀ) and s times the cross-product matrix of axis. A quarter turn about
// (0, 0, 1) has s = 1, c = 0, so (1, 0) becomes 1 and (0, 1) becomes -1: x turns onto y. An axis
// that is not unit length gives a matrix that also scales.
Matrix3x3f& Matrix3x3f::SetAxisAngle(const Vector3f& axis, float angle)
{
    float s = sinf(angle);
    float c = cosf(angle);
    float t = 1.0f - c;
    float x = axis.x, y = axis.y, z = axis.z;
    Get(0, 0) = c + t * x * x;
    Get(1, 1) = c + t * y * y;
    Get(2, 2) = c + t * z * z;
    Get(0, 1) = t * x * y - s * z;
    Get(1, 0) = t * x * y + s * z;
    Get(0, 2) = t * x * z + s * y;
    Get(2, 0) = t * x * z - s * y;
    Get(1, 2) = t * y * z - s * x;
    Get(2, 1) = t * y * z + s * x;
    return *this;
}

Matrix3x3f& Matrix3x3f::Transpose()
{
    std::swap(Get(0, 1), Get(1, 0));
    std::swap(Get(0, 2), Get(2, 0));
    std::swap(Get(1, 2), Get(2, 1));
    return *this;
}

Matrix3x3f& Matrix3x3f::operator*=(const Matrix3x3f& other)
{
    // Row by row; other is copied first so that m *= m reads the original elements.
    const Matrix3x3f rhs = other;
    for (int row = 0; row < 3; ++row)
    {
        // The row is saved first because each new element needs all three old ones, and the loop
        // below overwrites them.
        float r0 = Get(row, 0), r1 = Get(row, 1), r2 = Get(row, 2);
        for (int column = 0; column < 3; ++column)
            Get(row, column) = r0 * rhs.Get(0, column) + r1 * rhs.Get(1, column) + r2 * rhs.Get(2, column);
    }
    return *this;
}

// The fourth row and column come from the identity, so the 3x3 corner of the 4x4 inverse is the
// inverse of this matrix. A failed inverse is copied back too, which is how the zeros arrive here.
bool Matrix3x3f::Invert()
{
    Matrix4x4f m(*this);
    bool success = InvertMatrix4x4General(m, &m);
    *this = FromMatrix4x4(m);
    return success;
}

bool Matrix3x3f::InvertTranspose()
{
    bool success = Invert();
    Transpose();
    return success;
}

Matrix3x3f FromToRotationMatrix(const Vector3f& from, const Vector3f& to)
{
    // The dot product is a float; the thresholds are compared in double.
    float e = Dot(from, to);
    // For nearly equal vectors the cross product below shrinks to zero and h would become 0 / 0.
    // The cutoff is an angle of about 0.0014 radians.
    if (e > 0.999999)
        return Matrix3x3f().SetIdentity();

    if (e < -0.999999)
    {
        // Opposite: a half turn about an axis perpendicular to from.
        Vector3f left(0.0f, from.z, -from.y); // from × x axis
        // The first candidate vanishes when from lies along the x axis. For from = (1, 0, 0) the
        // second gives (0, 0, 1).
        if (Dot(left, left) < 1e-6f)
            left = Vector3f(-from.z, 0.0f, from.x); // from × y axis
        left = NormalizedCopy(left);
        Vector3f up = Cross(left, from);

        Matrix3x3f m;
        // Keeps up and negates from and left, a half turn about up. For from = (1, 0, 0), left is
        // (0, 0, 1), up is (0, 1, 0) and the result is diag(-1, 1, -1).
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                m.Get(row, column) = up[row] * up[column] - from[row] * from[column] - left[row] * left[column];
        return m;
    }

    Vector3f v = Cross(from, to);
    // For unit vectors this equals 1 / (1 + e), so no square root or trigonometry is needed. From
    // x to y: e = 0, v = (0, 0, 1), h = 1.
    float h = (1.0f - e) / Dot(v, v);
    float hvx = h * v.x;
    float hvz = h * v.z;
    float hvxy = hvx * v.y;
    float hvxz = hvx * v.z;
    float hvyz = hvz * v.y;
    return Matrix3x3f(e + hvx * v.x, hvxy - v.z, hvxz + v.y,     //
                      hvxy + v.z, e + h * v.y * v.y, hvyz - v.x, //
                      hvxz - v.y, hvyz + v.x, e + hvz * v.z);
}

bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f* out)
{
    float viewMag = Magnitude(view);
    if (viewMag < Vector3f::epsilon)
        return false;
    Vector3f z = view / viewMag;

    // up need not be unit length, since x is normalised below, but a very short up fails the same
    // test as a parallel one.
    Vector3f x = Cross(up, z);
    float xMag = Magnitude(x);
    if (xMag < Vector3f::epsilon)
        return false;
    x /= xMag;

    Vector3f y = Cross(z, x);
    // Written as a negated comparison so that a NaN in view or up, which passes both length tests,
    // is rejected here.
    if (!(fabsf(SqrMagnitude(y) - 1.0f) < 1e-6f))
        return false;

    out->SetBasis(x, y, z);
    return true;
}

// Wraps an angle into [0, 2π); angles down to -1e-4 below 0 are left alone so that a value
// that is zero up to rounding does not jump to nearly 2π.
static float MakePositive(float angle)
{
    if (angle < -1e-4f)
        return angle + 2.0f * kPI;
    // The limit is 2π less 1e-4, so an angle just short of a full turn becomes a tiny negative
    // one.
    if (angle > 6.2830853f)
        return angle - 2.0f * kPI;
    return angle;
}

bool MatrixToEuler(const Matrix3x3f& m, Vector3f* euler)
{
    bool unique;
    // Row 1, column 2 is -sin(x). A NaN takes the last branch.
    float m12 = m.Get(1, 2);
    if (m12 < 0.999f)
    {
        if (m12 > -0.999f)
        {
            euler->x = asinf(-m12);
            // Elements (0, 2) and (2, 2) are sin(y) and cos(y), both times cos(x). The common
            // factor cancels in atan2f while it is positive; the z line relies on the same.
            euler->y = atan2f(m.Get(0, 2), m.Get(2, 2));
            euler->z = atan2f(m.Get(1, 0), m.Get(1, 1));
            unique = true;
        }
        else
        {
            // From about 87.4 degrees up, x is snapped to 90. There only y - z can be recovered,
            // and z = 0 puts it all into y.
            euler->x = kPI * 0.5f;
            euler->y = atan2f(m.Get(0, 1), m.Get(0, 0));
            euler->z = 0.0f;
            unique = false;
        }
    }
    else
    {
        // Looking the other way it is y + z that survives, hence the changed sign of element (0,
        // 1). MakePositive later turns this x into 3π/2.
        euler->x = -kPI * 0.5f;
        euler->y = atan2f(-m.Get(0, 1), m.Get(0, 0));
        euler->z = 0.0f;
        unique = false;
    }
    euler->x = MakePositive(euler->x);
    euler->y = MakePositive(euler->y);
    euler->z = MakePositive(euler->z);
    return unique;
}
