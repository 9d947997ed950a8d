// Matrix4x4f: sixteen floats, column-major (row r, column c at index r + 4c; translation in
// elements 12 to 14), transforming column vectors: a point p maps to M · (p, 1).
// Builders for transforms and projections, products, point transforms and inverses.
// Plain value type and pure functions; any thread.
#pragma once

#include "Runtime/Math/Vector3.h"

#include <stddef.h>

class Matrix3x3f;
struct Quaternionf;

class Matrix4x4f
{
public:
    float m_Data[16];

    // Serialized as a "Matrix4x4f" node of "e00" to "e33" in row order (kMatrixFieldNames).
    static const char* GetTypeString() { return "Matrix4x4f"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);

    Matrix4x4f() = default; // uninitialised
    // The 3x3 in the upper-left corner, zero translation, bottom row (0, 0, 0, 1).
    explicit Matrix4x4f(const Matrix3x3f& m);

    float& Get(int row, int column) { return m_Data[row + column * 4]; }
    const float& Get(int row, int column) const { return m_Data[row + column * 4]; }
    float& operator[](int index) { return m_Data[index]; }
    const float& operator[](int index) const { return m_Data[index]; }
    float* GetPtr() { return m_Data; }
    const float* GetPtr() const { return m_Data; }

    // Builders; each overwrites all sixteen elements.
    Matrix4x4f& SetIdentity();
    Matrix4x4f& SetTranslate(const Vector3f& translation);
    Matrix4x4f& SetScale(const Vector3f& scale);
    Matrix4x4f& SetTR(const Vector3f& position, const Quaternionf& rotation);
    // SetTR with the rotation's columns 0, 1, 2 multiplied by scale x, y, z.
    Matrix4x4f& SetTRS(const Vector3f& position, const Quaternionf& rotation, const Vector3f& scale);
    // The inverse of SetTR(position, rotation), for a unit rotation.
    Matrix4x4f& SetTRInverse(const Vector3f& position, const Quaternionf& rotation);
    // Rows 0, 1, 2 are x, y, z: the world-to-local rotation of an orthonormal basis.
    Matrix4x4f& SetBasisTransposed(const Vector3f& x, const Vector3f& y, const Vector3f& z);
    // Projection to the [-1, 1] cube, looking down -z.
    Matrix4x4f& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
    // fovy is the full vertical field of view in degrees.
    Matrix4x4f& SetPerspective(float fovy, float aspect, float zNear, float zFar);
    Matrix4x4f& SetPerspectiveCotan(float cotangent, float zNear, float zFar);

    // this = this · other (through a temporary, so other may be this matrix).
    Matrix4x4f& operator*=(const Matrix4x4f& other);
    // this = this · T(translation) and this = this · S(scale).
    Matrix4x4f& Translate(const Vector3f& translation);
    Matrix4x4f& Scale(const Vector3f& scale);
    Matrix4x4f& Transpose();

    // (M · (p, 1)).xyz; the bottom row is ignored.
    Vector3f MultiplyPoint3(const Vector3f& p) const
    {
        return Vector3f(m_Data[0] * p.x + m_Data[4] * p.y + m_Data[8] * p.z + m_Data[12],
                        m_Data[1] * p.x + m_Data[5] * p.y + m_Data[9] * p.z + m_Data[13],
                        m_Data[2] * p.x + m_Data[6] * p.y + m_Data[10] * p.z + m_Data[14]);
    }
    // The upper-left 3x3 applied to v: directions ignore the translation.
    Vector3f MultiplyVector3(const Vector3f& v) const
    {
        return Vector3f(m_Data[0] * v.x + m_Data[4] * v.y + m_Data[8] * v.z,
                        m_Data[1] * v.x + m_Data[5] * v.y + m_Data[9] * v.z,
                        m_Data[2] * v.x + m_Data[6] * v.y + m_Data[10] * v.z);
    }
    // M · (p, 1) divided by its w. When |w| <= 1e-7 (a point on the camera plane) *out is
    // (0, 0, 0) and the result false.
    bool PerspectiveMultiplyPoint3(const Vector3f& p, Vector3f* out) const;
    // MultiplyPoint3 / MultiplyVector3 of count packed vectors; in and out may be the same array.
    void MultiplyPoints3Array(const Vector3f* in, Vector3f* out, size_t count) const;
    void MultiplyVectors3Array(const Vector3f* in, Vector3f* out, size_t count) const;

    // True when every diagonal element differs from 1, and every other from 0, by less than
    // epsilon.
    bool GetIsIdentity(float epsilon) const;
};

static_assert(sizeof(Matrix4x4f) == 64 && std::is_standard_layout<Matrix4x4f>::value &&
                  std::is_trivially_copyable<Matrix4x4f>::value,
              "Matrix4x4f crosses to managed code as sixteen floats");

// The serialized fields of a Matrix4x4f in the order they are visited: row by row, "eRC" is
// row R, column C. kMatrixFieldElements gives the m_Data index of each field.
inline constexpr const char* kMatrixFieldNames[16] = {"e00", "e01", "e02", "e03", "e10", "e11", "e12", "e13",
                                                      "e20", "e21", "e22", "e23", "e30", "e31", "e32", "e33"};
inline constexpr int kMatrixFieldElements[16] = {0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15};

template <class TransferFunction> void Matrix4x4f::Transfer(TransferFunction& transfer)
{
    for (int field = 0; field < 16; ++field)
        transfer.Transfer(m_Data[kMatrixFieldElements[field]], kMatrixFieldNames[field]);
}

// *out = a · b, four lanes at a time: column j of the result is
// ((A0·b0j + A1·b1j) + A2·b2j) + A3·b3j with Ak column k of a; a scalar evaluation in the same
// order gives the same bits. out must be neither a nor b.
void MultiplyMatrices4x4(Matrix4x4f* out, const Matrix4x4f& a, const Matrix4x4f& b);

// True when all sixteen elements differ by less than epsilon.
bool CompareApproximately(const Matrix4x4f& a, const Matrix4x4f& b, float epsilon);

// Gauss-Jordan elimination with partial pivoting and no tolerance: a nearly singular matrix
// gives large elements; an exactly singular one gives false and an all-zero *out. out may be
// &in.
bool InvertMatrix4x4General(const Matrix4x4f& in, Matrix4x4f* out);

// Inverse of a matrix whose bottom row is (0, 0, 0, 1). When the squared determinant of the
// upper-left 3x3 is below 1e-25 it returns false and an all-zero *out. out may be &in.
bool InvertAffineMatrix4x4(const Matrix4x4f& in, Matrix4x4f* out);
