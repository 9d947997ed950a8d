// The small intersection tests of culling, picking and the script API: box against box,
// sphere, planes and ray. Touching is not intersecting unless a test says otherwise.
// Pure functions; any thread.
#pragma once

#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Plane.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Math/Sphere.h"

// True when the boxes overlap on every axis by more than nothing: boxes whose faces only
// touch do not intersect.
inline bool IntersectAABBAABB(const AABB& a, const AABB& b)
{
    for (int i = 0; i < 3; ++i)
    {
        if (!(fabsf(b.m_Center[i] - a.m_Center[i]) < a.m_Extent[i] + b.m_Extent[i]))
            return false;
    }
    return true;
}

// True when the box comes closer to the sphere's centre than its radius (touching in one
// point does not count).
inline bool IntersectSphereAABB(const Sphere& sphere, const AABB& box)
{
    return box.SqrDistance(sphere.m_Center) < sphere.m_Radius * sphere.m_Radius;
}

// False as soon as one of the six planes has the whole box behind it; true otherwise (the
// box may still be outside the frustum near an edge: the test is conservative).
bool TestAABBAgainstFrustumPlanes(const AABB& box, const Plane planes[6]);

// The same test for planeCount planes. Only the first 32 planes take part; a count of 0 or
// less tests none and returns true.
bool TestPlanesAABB(const Plane* planes, int planeCount, const AABB& box);

// Slab test. True with the entry and exit distances along the ray (in units of the
// direction's length); tmin is negative when the origin is inside the box. False when the
// ray misses or the box lies behind the origin.
bool IntersectRayAABB(const Ray& ray, const AABB& box, float* outTMin, float* outTMax);

namespace Bounds
{
// IntersectRayAABB giving back the entry distance only.
bool IntersectRay(const Ray& ray, const AABB& box, float* outDistance);
} // namespace Bounds
