// Matrix3x3f: nine floats, column-major (row r, column c at index r + 3c), the engine's
// rotation and normal matrix, with the rotation builders that produce one: axis-angle,
// from-to, look rotation, and the conversion to Euler angles.
// Plain value type and pure functions; any thread.
#pragma once

#include "Runtime/Math/Vector3.h"

class Matrix4x4f;

class Matrix3x3f
{
public:
    float m_Data[9];

    Matrix3x3f() = default; // uninitialised
    // Elements row by row: (m00, m01, m02, m10, ...), though they are stored by column.
    Matrix3x3f(float m00, float m01, float m02, float m10, float m11, float m12, float m20, float m21, float m22);
    // The upper-left 3x3 of m.
    static Matrix3x3f FromMatrix4x4(const Matrix4x4f& m);

    float& Get(int row, int column) { return m_Data[row + column * 3]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 3]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }

    Matrix3x3f& SetIdentity();
    Matrix3x3f& SetScale(const Vector3f& scale);                                             // diagonal (x, y, z)
    Matrix3x3f& SetBasis(const Vector3f& x, const Vector3f& y, const Vector3f& z);           // columns
    Matrix3x3f& SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z); // rows
    // Rotation by angle radians about a unit axis (not normalised here).
    Matrix3x3f& SetAxisAngle(const Vector3f& axis, float angle);

    Matrix3x3f& Transpose();
    // this = this · other. other may be this matrix.
    Matrix3x3f& operator*=(const Matrix3x3f& other);

    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[3] * v.y + m_Data[6] * v.z,
                        m_Data[1] * v.x + m_Data[4] * v.y + m_Data[7] * v.z,
                        m_Data[2] * v.x + m_Data[5] * v.y + m_Data[8] * v.z);
    }

    // Inverts in place through the general 4x4 inverse. On a singular matrix it returns false
    // and leaves all nine elements 0.
    bool Invert();
    // Invert, then Transpose: the normal matrix of a linear transform.
    bool InvertTranspose();
};

static_assert(sizeof(Matrix3x3f) == 36 && std::is_standard_layout<Matrix3x3f>::value &&
                  std::is_trivially_copyable<Matrix3x3f>::value,
              "Matrix3x3f is nine packed floats");

// The matrix that turns the unit vector from onto the unit vector to (Möller and Hughes):
// the identity when they agree, a half turn when they are opposite.
Matrix3x3f FromToRotationMatrix(const Vector3f& from, const Vector3f& to);

// The rotation whose z axis is view and whose y axis lies in the plane of view and up.
// False, with *out untouched, when view is shorter than epsilon or parallel to up.
bool LookRotationToMatrix(const Vector3f& view, const Vector3f& up, Matrix3x3f* out);

// Euler angles (x, y, z) in radians with m = Ry(y)·Rx(x)·Rz(z), each wrapped into [0, 2π)
// (values just below 0, down to -1e-4, are left as they are). Returns false in gimbal lock
// (|m12| at least 0.999), where z is set to 0 and the whole turn about the vertical goes into y.
bool MatrixToEuler(const Matrix3x3f& m, Vector3f* euler);
