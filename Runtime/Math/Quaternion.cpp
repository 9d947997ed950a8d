// Quaternion interpolation and the conversions to and from Euler angles, axis-angle pairs
// and rotation matrices. Pure functions; any thread.
#include "Runtime/Math/Quaternion.h"

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"

#include <cmath>

Quaternionf Slerp(const Quaternionf& a, const Quaternionf& b, float t)
{
    float cosAngle = Dot(a, b);
    Quaternionf target = b;
    if (cosAngle < 0.0f)
    {
        target = -b;
        cosAngle = -cosAngle;
    }
    // Close rotations: sin θ would be tiny, and the linear path is as good.
    if (cosAngle >= 0.95f)
        return Lerp(a, target, t);

    float angle = acosf(cosAngle);
    float invSin = 1.0f / sinf(angle);
    float weightA = sinf((1.0f - t) * angle);
    float weightB = sinf(t * angle);
    return (a * weightA + target * weightB) * invSin;
}

Quaternionf AxisAngleToQuaternionSafe(const Vector3f& axis, float angle)
{
    float mag = Magnitude(axis);
    if (!(mag > 0.000001f))
        return Quaternionf::identity();
    float halfAngle = angle * 0.5f;
    float s = sinf(halfAngle) / mag;
    return Quaternionf(axis.x * s, axis.y * s, axis.z * s, cosf(halfAngle));
}

void QuaternionToAxisAngle(const Quaternionf& q, Vector3f* axis, float* angle)
{
    *angle = 2.0f * acosf(q.w);
    if (fabsf(*angle) < 0.000001f)
        *axis = Vector3f::xAxis;
    else
        *axis = Vector3f(q.x, q.y, q.z) / sqrtf(1.0f - q.w * q.w);
}

// Sine and cosine of half the angle. A zero angle skips the library call with the same answer:
// sin(+-0) = +-0, cos(0) = 1.
static inline void HalfAngleSinCos(float angle, float& s, float& c)
{
    const float half = angle * 0.5f;
    if (half == 0.0f)
    {
        s = half;
        c = 1.0f;
        return;
    }
    s = sinf(half);
    c = cosf(half);
}

Quaternionf EulerToQuaternionProduct(const Vector3f& euler)
{
    float cx, sx, cy, sy, cz, sz;
    HalfAngleSinCos(euler.x, sx, cx);
    HalfAngleSinCos(euler.y, sy, cy);
    HalfAngleSinCos(euler.z, sz, cz);
    Quaternionf qX(sx, 0.0f, 0.0f, cx);
    Quaternionf qY(0.0f, sy, 0.0f, cy);
    Quaternionf qZ(0.0f, 0.0f, sz, cz);
    return (qY * qX) * qZ;
}

Quaternionf MultiplyByEulerProduct(const Quaternionf& q, const Vector3f& euler)
{
    return q * EulerToQuaternion(euler);
}

Vector3f QuaternionToEuler(const Quaternionf& q)
{
    Vector3f euler;
    MatrixToEuler(QuaternionToMatrix3x3(q), &euler);
    return euler;
}

// Writes the rotation matrix of q into m with the given column stride (3 or 4). The terms are
// those of RotateVectorByQuat, so M · v and the direct rotation agree bit for bit.
static inline void WriteRotationMatrix(const Quaternionf& q, float* m, int stride)
{
    float x2 = q.x * 2.0f, y2 = q.y * 2.0f, z2 = q.z * 2.0f;
    float xx2 = q.x * x2, yy2 = q.y * y2, zz2 = q.z * z2;
    float xy2 = q.x * y2, xz2 = q.x * z2, yz2 = q.y * z2;
    float wx2 = q.w * x2, wy2 = q.w * y2, wz2 = q.w * z2;
    float* c0 = m;
    float* c1 = m + stride;
    float* c2 = m + 2 * stride;
    c0[0] = 1.0f - (yy2 + zz2);
    c0[1] = xy2 + wz2;
    c0[2] = xz2 - wy2;
    c1[0] = xy2 - wz2;
    c1[1] = 1.0f - (xx2 + zz2);
    c1[2] = yz2 + wx2;
    c2[0] = xz2 + wy2;
    c2[1] = yz2 - wx2;
    c2[2] = 1.0f - (xx2 + yy2);
}

Matrix3x3f QuaternionToMatrix3x3(const Quaternionf& q)
{
    Matrix3x3f m;
    WriteRotationMatrix(q, m.m_Data, 3);
    return m;
}

Matrix4x4f QuaternionToMatrix4x4(const Quaternionf& q)
{
    Matrix4x4f m;
    WriteRotationMatrix(q, m.m_Data, 4);
    m.m_Data[3] = 0.0f;
    m.m_Data[7] = 0.0f;
    m.m_Data[11] = 0.0f;
    m.m_Data[12] = 0.0f;
    m.m_Data[13] = 0.0f;
    m.m_Data[14] = 0.0f;
    m.m_Data[15] = 1.0f;
    return m;
}

Quaternionf MatrixToQuaternion(const Matrix3x3f& m)
{
    Quaternionf q;
    float trace = m.Get(0, 0) + m.Get(1, 1) + m.Get(2, 2);
    if (trace > 0.0f)
    {
        float root = sqrtf(trace + 1.0f); // 2w
        q.w = 0.5f * root;
        root = 0.5f / root; // 1/(4w)
        q.x = (m.Get(2, 1) - m.Get(1, 2)) * root;
        q.y = (m.Get(0, 2) - m.Get(2, 0)) * root;
        q.z = (m.Get(1, 0) - m.Get(0, 1)) * root;
    }
    else
    {
        // Solve for the largest of x, y, z first; ties keep the lower index.
        static const int kNext[3] = {1, 2, 0};
        int i = 0;
        if (m.Get(1, 1) > m.Get(0, 0))
            i = 1;
        if (m.Get(2, 2) > m.Get(i, i))
            i = 2;
        int j = kNext[i];
        int k = kNext[j];

        float root = sqrtf(m.Get(i, i) - m.Get(j, j) - m.Get(k, k) + 1.0f);
        q[i] = 0.5f * root;
        root = 0.5f / root;
        q.w = (m.Get(k, j) - m.Get(j, k)) * root;
        q[j] = (m.Get(j, i) + m.Get(i, j)) * root;
        q[k] = (m.Get(k, i) + m.Get(i, k)) * root;
    }
    return Normalize(q);
}

Quaternionf Matrix4x4ToQuaternion(const Matrix4x4f& m)
{
    return MatrixToQuaternion(Matrix3x3f::FromMatrix4x4(m));
}

namespace Quaternion
{
Quaternionf FromToRotation(const Vector3f& from, const Vector3f& to)
{
    float fromMag = Magnitude(from);
    float toMag = Magnitude(to);
    if (fromMag < Vector3f::epsilon || toMag < Vector3f::epsilon)
        return Quaternionf::identity();
    return MatrixToQuaternion(FromToRotationMatrix(from / fromMag, to / toMag));
}
} // namespace Quaternion

bool LookRotationToQuaternion(const Vector3f& forward, const Vector3f& up, Quaternionf* out)
{
    Matrix3x3f m;
    if (!LookRotationToMatrix(forward, up, &m))
        return false;
    *out = MatrixToQuaternion(m);
    return true;
}
