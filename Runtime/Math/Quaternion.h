// Quaternionf: the engine's rotation, a unit quaternion (x, y, z, w) with w the scalar part;
// q and -q are the same rotation. Quaternion algebra and the conversions between
// quaternions, Euler angles, axis-angle pairs and rotation matrices. Angles are radians.
// Plain value type and pure functions; any thread.
#pragma once

#include "Runtime/Math/Vector3.h"

#include <cmath>
#include <cstdint>
#include <cstring>

class Matrix3x3f;
class Matrix4x4f;

struct Quaternionf
{
    float x, y, z, w;

    // Serialized as a "Quaternionf" node of its fields.
    static const char* GetTypeString() { return "Quaternionf"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(x, "x");
        transfer.Transfer(y, "y");
        transfer.Transfer(z, "z");
        transfer.Transfer(w, "w");
    }

    Quaternionf() = default; // uninitialised; use Quaternionf::identity()
    constexpr Quaternionf(float inX, float inY, float inZ, float inW) : x(inX), y(inY), z(inZ), w(inW) {}
    static constexpr Quaternionf identity() { return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f); }

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    Quaternionf operator-() const { return Quaternionf(-x, -y, -z, -w); }
    bool operator==(const Quaternionf& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
    bool operator!=(const Quaternionf& q) const { return !(*this == q); }
};

static_assert(sizeof(Quaternionf) == 16 && std::is_standard_layout<Quaternionf>::value &&
                  std::is_trivially_copyable<Quaternionf>::value,
              "Quaternionf crosses to managed code as four floats");

// Componentwise sum, difference and scaling (interpolation arithmetic, not rotations).
inline Quaternionf operator+(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w);
}
inline Quaternionf operator-(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w);
}
inline Quaternionf operator*(const Quaternionf& q, float s)
{
    return Quaternionf(q.x * s, q.y * s, q.z * s, q.w * s);
}
inline Quaternionf operator*(float s, const Quaternionf& q)
{
    return q * s;
}

// The Hamilton product: a * b rotates by b first, then by a.
inline Quaternionf operator*(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
                       a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

inline float Dot(const Quaternionf& a, const Quaternionf& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// The conjugate; the inverse of a unit quaternion.
inline Quaternionf Inverse(const Quaternionf& q)
{
    return Quaternionf(-q.x, -q.y, -q.z, q.w);
}

// q / |q| with no test: a zero quaternion gives NaNs.
inline Quaternionf Normalize(const Quaternionf& q)
{
    float mag = sqrtf(Dot(q, q));
    return Quaternionf(q.x / mag, q.y / mag, q.z / mag, q.w / mag);
}

// q / |q| when |q| is at least epsilon (1e-5), else the identity.
inline Quaternionf NormalizeSafe(const Quaternionf& q)
{
    float mag = sqrtf(Dot(q, q));
    if (mag < Vector3f::epsilon)
        return Quaternionf::identity();
    return Quaternionf(q.x / mag, q.y / mag, q.z / mag, q.w / mag);
}

// Normalised componentwise interpolation along the shorter arc (b is negated when a · b < 0).
// t is not clamped.
inline Quaternionf Lerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    Quaternionf r = Dot(a, b) < 0.0f ? a + t * (-b - a) : a + t * (b - a);
    return Normalize(r);
}

// Spherical interpolation along the shorter arc; close rotations (cosine at least 0.95) fall
// back to Lerp. The spherical result is not renormalised; t is not clamped.
Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t);

// v rotated by the unit quaternion q: the expansion of q v q*.
inline Vector3f RotateVectorByQuat(const Quaternionf& q, const Vector3f& v)
{
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx2 = q.x * x2, yy2 = q.y * y2, zz2 = q.z * z2;
    float xy2 = q.x * y2, xz2 = q.x * z2, yz2 = q.y * z2;
    float wx2 = q.w * x2, wy2 = q.w * y2, wz2 = q.w * z2;
    return Vector3f((1.0f - (yy2 + zz2)) * v.x + (xy2 - wz2) * v.y + (xz2 + wy2) * v.z,
                    (xy2 + wz2) * v.x + (1.0f - (xx2 + zz2)) * v.y + (yz2 - wx2) * v.z,
                    (xz2 - wy2) * v.x + (yz2 + wx2) * v.y + (1.0f - (xx2 + yy2)) * v.z);
}

// Rotation by angle radians about axis, which must already be a unit vector.
inline Quaternionf AxisAngleToQuaternion(const Vector3f& axis, float angle)
{
    float halfAngle = angle * 0.5f;
    float s = sinf(halfAngle);
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, cosf(halfAngle));
}

// As AxisAngleToQuaternion with the axis normalised; the identity when |axis| <= 1e-6.
Quaternionf AxisAngleToQuaternionSafe(const Vector3f& axis, float angle);

// angle = 2·acos(w) in [0, 2π] and the unit axis; the axis is Vector3f::xAxis when the angle
// is below 1e-6. q must be a unit quaternion.
void QuaternionToAxisAngle(const Quaternionf& q, Vector3f* axis, float* angle);

// EulerToQuaternion computed as its definition says, three factors multiplied.
Quaternionf EulerToQuaternionProduct(const Vector3f& euler);

// The one axis of a turn whose other two half angles are ±0 and whose own is finite and non-zero:
// 0, 1 or 2, else -1. Scripts mostly turn about one axis, and such a turn's factor needs no
// product (see EulerToQuaternion). Tested on the bits: each half angle shifted out of its sign is
// 0 for ±0 only, and 0xFF000000 or more for an infinity or NaN, so k - 1 < 0xFEFFFFFF holds for
// finite non-zero angles.
inline int SingleTurningAxis(const float (&half)[3])
{
    uint32_t k[3];
    std::memcpy(k, half, sizeof(k));
    k[0] <<= 1;
    k[1] <<= 1;
    k[2] <<= 1;
    const uint32_t kFiniteNonZero = 0xFEFFFFFFu;
    if ((k[0] | k[2]) == 0 && k[1] - 1 < kFiniteNonZero)
        return 1;
    if ((k[1] | k[2]) == 0 && k[0] - 1 < kFiniteNonZero)
        return 0;
    if ((k[0] | k[1]) == 0 && k[2] - 1 < kFiniteNonZero)
        return 2;
    return -1;
}

// The rotation of the Euler angles (x, y, z) in radians: qY(y) * qX(x) * qZ(z), that is about
// z first, then x, then y, all axes fixed. Not renormalised.
inline Quaternionf EulerToQuaternion(const Vector3f& euler)
{
    // For a turn about one axis the two other factors are identities with signed-zero vector
    // parts, and a product with such a factor (on either side) is bit for bit the other factor
    // when that one is finite and has no -0 component: each of its components is taken times 1,
    // and every other term is a signed zero, which changes neither a non-zero value nor +0
    // (+0 + -0 = +0). The factor of a finite non-zero half angle qualifies: the sine and cosine of
    // a non-zero float are never zero, and its other components are +0. Everything else takes the
    // products.
    const float half[3] = {euler.x * 0.5f, euler.y * 0.5f, euler.z * 0.5f};
    const int axis = SingleTurningAxis(half);
    if (axis < 0)
        return EulerToQuaternionProduct(euler);
    float s, c;
    sincosf(half[axis], &s, &c); // what separate sinf and cosf calls are compiled to
    return Quaternionf(axis == 0 ? s : 0.0f, axis == 1 ? s : 0.0f, axis == 2 ? s : 0.0f, c);
}

// q * EulerToQuaternion(euler) as written: the general case of MultiplyByEuler, out of line.
Quaternionf MultiplyByEulerProduct(const Quaternionf& q, const Vector3f& euler);

// q * EulerToQuaternion(euler), bit for bit, for the hot turn about one axis: the same factor
// with its zeros as constants, so that nothing assembles the factor and takes it apart.
inline Quaternionf MultiplyByEuler(const Quaternionf& q, const Vector3f& euler)
{
    const float half[3] = {euler.x * 0.5f, euler.y * 0.5f, euler.z * 0.5f};
    const int axis = SingleTurningAxis(half);
    if (axis < 0)
        return MultiplyByEulerProduct(q, euler);
    float s, c;
    sincosf(half[axis], &s, &c);
    if (axis == 1)
        return q * Quaternionf(0.0f, s, 0.0f, c);
    if (axis == 0)
        return q * Quaternionf(s, 0.0f, 0.0f, c);
    return q * Quaternionf(0.0f, 0.0f, s, c);
}

// Euler angles in radians, each in [0, 2π) up to the tolerance of the wrap (see MatrixToEuler).
Vector3f QuaternionToEuler(const Quaternionf& q);

// Rotation matrices of a unit quaternion; the 4x4 has zero translation and bottom row
// (0, 0, 0, 1).
Matrix3x3f QuaternionToMatrix3x3(const Quaternionf& q);
Matrix4x4f QuaternionToMatrix4x4(const Quaternionf& q);

// The unit quaternion of a rotation matrix (Shoemake's method, always normalised).
Quaternionf MatrixToQuaternion(const Matrix3x3f& m);
// MatrixToQuaternion of the upper-left 3x3.
Quaternionf Matrix4x4ToQuaternion(const Matrix4x4f& m);

namespace Quaternion
{
// The rotation that turns direction from into direction to; the identity when either is
// shorter than epsilon.
Quaternionf FromToRotation(const Vector3f& from, const Vector3f& to);
} // namespace Quaternion

// The rotation whose z axis is forward and whose y axis lies in the plane of forward and up.
// False, with *out untouched, when forward is too short or parallel to up.
bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf* out);
