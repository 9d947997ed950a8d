// Plane, frustum and ray tests against boxes. Pure functions; any thread.
#include "Runtime/Math/Intersection.h"

#include <stdint.h>

// True when the whole box is behind the plane: the plane distance of the centre plus the
// box's projected radius on the normal is negative.
static inline bool IsBehindPlane(const Plane& plane, const Vector3f& center, const Vector3f& extent)
{
    const Vector3f& n = plane.m_Normal;
    float distance = Dot(n, center) + plane.m_Distance;
    float radius = fabsf(n.x) * extent.x + fabsf(n.y) * extent.y + fabsf(n.z) * extent.z;
    return distance + radius < 0.0f;
}

bool TestAABBAgainstFrustumPlanes(const AABB& box, const Plane planes[6])
{
    // Straight-line code: this runs for every renderer in every culling pass.
    const Vector3f& c = box.m_Center;
    const Vector3f& e = box.m_Extent;
    if (IsBehindPlane(planes[0], c, e))
        return false;
    if (IsBehindPlane(planes[1], c, e))
        return false;
    if (IsBehindPlane(planes[2], c, e))
        return false;
    if (IsBehindPlane(planes[3], c, e))
        return false;
    if (IsBehindPlane(planes[4], c, e))
        return false;
    if (IsBehindPlane(planes[5], c, e))
        return false;
    return true;
}

bool TestPlanesAABB(const Plane* planes, int planeCount, const AABB& box)
{
    uint32_t mask;
    if (planeCount == 6)
        mask = 63;
    else if (planeCount <= 0)
        mask = 0;
    else if (planeCount >= 32)
        mask = 0xffffffffu;
    else
        mask = (1u << planeCount) - 1u;

    int index = 0;
    for (uint32_t bit = 1; bit != 0 && bit <= mask; bit <<= 1, ++index)
    {
        if ((mask & bit) && IsBehindPlane(planes[index], box.m_Center, box.m_Extent))
            return false;
    }
    return true;
}

bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outTMin, float* outTMax)
{
    float tMin = -Vector3f::infinity;
    float tMax = Vector3f::infinity;
    Vector3f d = box.m_Center - ray.m_Origin;
    for (int i = 0; i < 3; ++i)
    {
        // A zero direction component makes both slab distances infinite, which the
        // comparisons below handle.
        float invDirection = 1.0f / ray.m_Direction[i];
        float t1 = (d[i] + box.m_Extent[i]) * invDirection;
        float t2 = (d[i] - box.m_Extent[i]) * invDirection;
        float tNear = t1 < t2 ? t1 : t2;
        float tFar = t1 < t2 ? t2 : t1;
        tMin = tNear > tMin ? tNear : tMin;
        tMax = tFar < tMax ? tFar : tMax;
        if (tMin > tMax || tMax < 0.0f)
            return false;
    }
    *outTMin = tMin;
    *outTMax = tMax;
    return true;
}

namespace Bounds
{
bool IntersectRay(const Ray& ray, const AABB& box, float* outDistance)
{
    float tMax;
    return IntersectRayAABB(ray, box, outDistance, &tMax);
}
} // namespace Bounds
