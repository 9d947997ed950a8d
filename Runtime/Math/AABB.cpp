// Box queries and moving boxes between spaces. Pure functions; any thread.
#include "Runtime/Math/AABB.h"

#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"

// Measures points against a box and moves boxes between spaces, working from centre and extent
// without building corners. The point queries take the offset from the centre and, on each axis,
// count only the part beyond the extent. The transforms send the centre through the full movement
// but the extent through the matrix part alone, since a size has no position.
float AABB::SqrDistance(const Vector3f& p) const
{
    Vector3f d = p - m_Center;
    float sqrDistance = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        if (d[i] < -m_Extent[i])
        {
            float excess = d[i] + m_Extent[i];
            sqrDistance += excess * excess;
        }
        else if (d[i] > m_Extent[i])
        {
            float excess = d[i] - m_Extent[i];
            sqrDistance += excess * excess;
        }
    }
    return sqrDistance;
}

// Clamps the offset to the extent while summing the squared excess. With extent (1, 1, 1) and
// offset (3, 0.5, -2) the offset becomes (1, 0.5, -1) and the squared distance 4 + 1 = 5.
void AABB::ClosestPoint(const Vector3f& p, Vector3f* outPoint, float* outSqrDistance) const
{
    Vector3f d = p - m_Center;
    float sqrDistance = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        if (d[i] < -m_Extent[i])
        {
            float excess = d[i] + m_Extent[i];
            sqrDistance += excess * excess;
            d[i] = -m_Extent[i];
        }
        else if (d[i] > m_Extent[i])
        {
            float excess = d[i] - m_Extent[i];
            sqrDistance += excess * excess;
            d[i] = m_Extent[i];
        }
    }
    // Inside the box p is returned as given, because subtracting and re-adding the centre could
    // change it by rounding.
    if (sqrDistance == 0.0f)
    {
        *outPoint = p;
        *outSqrDistance = 0.0f;
    }
    else
    {
        *outPoint = m_Center + d;
        *outSqrDistance = sqrDistance;
    }
}

// Absolute values keep terms of opposite sign from cancelling: a 45 degree turn about z gives
// extent (1, 1, 1) an x of 0.707 + 0.707 = 1.414.
static Vector3f TransformExtent(const Matrix3x3f& m, const Vector3f& e)
{
    Vector3f result;
    for (int i = 0; i < 3; ++i)
        result[i] = fabsf(m.Get(i, 0) * e.x) + fabsf(m.Get(i, 1) * e.y) + fabsf(m.Get(i, 2) * e.z);
    return result;
}

AABB TransformAABB(const AABB& box, const Matrix4x4f& m)
{
    Vector3f extent;
    for (int i = 0; i < 3; ++i)
        extent[i] = fabsf(m.Get(i, 0) * box.m_Extent.x) + fabsf(m.Get(i, 1) * box.m_Extent.y) +
                    fabsf(m.Get(i, 2) * box.m_Extent.z);
    return AABB(m.MultiplyPoint3(box.m_Center), extent);
}

AABB TransformAABB(const AABB& box, const Matrix3x3f& m)
{
    return AABB(m.MultiplyVector3(box.m_Center), TransformExtent(m, box.m_Extent));
}

AABB TransformAABBByTR(const AABB& box, const Quaternionf& rotation, const Vector3f& position)
{
    Matrix3x3f m = QuaternionToMatrix3x3(rotation);
    return AABB(m.MultiplyVector3(box.m_Center) + position, TransformExtent(m, box.m_Extent));
}

// Does not undo TransformAABBByTR for the extent: a unit extent turned 45 degrees and back grows
// from 1 to 1.414 to 2 on the turned axes.
AABB InverseTransformAABBByTR(const AABB& box, const Quaternionf& rotation, const Vector3f& position)
{
    Matrix3x3f m = QuaternionToMatrix3x3(Inverse(rotation));
    return AABB(m.MultiplyVector3(box.m_Center - position), TransformExtent(m, box.m_Extent));
}
