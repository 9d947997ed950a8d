// Tests of the box intersection tests: boxes, spheres, frustum planes and rays. Single-threaded.
#include "Runtime/Math/Intersection.h"

#include <gtest/gtest.h>

TEST(Intersection, BoxesThatOnlyTouchDoNotIntersect)
{
    AABB unit(Vector3f::zero, Vector3f(0.5f, 0.5f, 0.5f));
    struct Case
    {
        Vector3f otherCenter;
        bool intersects;
    } cases[] = {
        {Vector3f(1, 0, 0), false},     // faces touch
        {Vector3f(1, 1, 1), false},     // corners touch
        {Vector3f(0.999f, 0, 0), true}, // overlap by a little
        {Vector3f(0, -0.5f, 0.2f), true}, {Vector3f(0, 0, 0), true},
        {Vector3f(0.5f, 2, 0), false}, // apart on one axis only
    };
    for (const Case& c : cases)
    {
        AABB other(c.otherCenter, Vector3f(0.5f, 0.5f, 0.5f));
        EXPECT_EQ(c.intersects, IntersectAABBAABB(unit, other)) << c.otherCenter.x << " " << c.otherCenter.y;
        EXPECT_EQ(c.intersects, IntersectAABBAABB(other, unit));
    }
}

TEST(Intersection, SphereTouchingABoxDoesNotIntersect)
{
    AABB box(Vector3f::zero, Vector3f(1, 1, 1));
    EXPECT_FALSE(IntersectSphereAABB(Sphere(Vector3f(3, 0, 0), 2), box));
    EXPECT_TRUE(IntersectSphereAABB(Sphere(Vector3f(2.999f, 0, 0), 2), box));
    EXPECT_TRUE(IntersectSphereAABB(Sphere(Vector3f(0.5f, 0, 0), 0.1f), box));
    // Beyond a corner the distance is diagonal: √3 > 1.7.
    EXPECT_FALSE(IntersectSphereAABB(Sphere(Vector3f(2, 2, 2), 1.7f), box));
    EXPECT_TRUE(IntersectSphereAABB(Sphere(Vector3f(2, 2, 2), 1.8f), box));
}

namespace
{
// A cube frustum |x|, |y|, |z| <= 10, normals pointing inwards.
struct CubeFrustum
{
    Plane planes[6] = {
        Plane(Vector3f(1, 0, 0), 10),  Plane(Vector3f(-1, 0, 0), 10), Plane(Vector3f(0, 1, 0), 10),
        Plane(Vector3f(0, -1, 0), 10), Plane(Vector3f(0, 0, 1), 10),  Plane(Vector3f(0, 0, -1), 10),
    };
};
} // namespace

TEST(Intersection, FrustumRejectsOnlyBoxesWhollyBehindAPlane)
{
    CubeFrustum frustum;
    struct Case
    {
        AABB box;
        bool visible;
    } cases[] = {
        {AABB(Vector3f::zero, Vector3f::one), true},
        {AABB(Vector3f(10.5f, 0, 0), Vector3f::one), true}, // straddles a plane
        {AABB(Vector3f(0, -11, 0), Vector3f::one), true},   // touches from outside: n·c + d + r = 0
        {AABB(Vector3f(0, -11.01f, 0), Vector3f::one), false},
        {AABB(Vector3f(0, 0, 30), Vector3f(5, 5, 5)), false},
        // Outside near an edge but not wholly behind any single plane: kept (conservative).
        {AABB(Vector3f(10.8f, 10.8f, 0), Vector3f::one), true},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.visible, TestAABBAgainstFrustumPlanes(c.box, frustum.planes));
        EXPECT_EQ(c.visible, TestPlanesAABB(frustum.planes, 6, c.box));
    }
}

TEST(Intersection, TestPlanesUsesOnlyTheFirstCountPlanes)
{
    Plane planes[40];
    for (Plane& p : planes)
        p = Plane(Vector3f(1, 0, 0), 100); // everything with x > -100 is in front
    AABB box(Vector3f::zero, Vector3f::one);
    EXPECT_TRUE(TestPlanesAABB(planes, 40, box));

    planes[5] = Plane(Vector3f(1, 0, 0), -50); // the box is behind plane 5
    EXPECT_FALSE(TestPlanesAABB(planes, 6, box));
    EXPECT_TRUE(TestPlanesAABB(planes, 5, box));
    EXPECT_TRUE(TestPlanesAABB(planes, 0, box));
    EXPECT_TRUE(TestPlanesAABB(planes, -3, box));
    planes[5] = planes[0];

    planes[31] = Plane(Vector3f(1, 0, 0), -50);
    EXPECT_FALSE(TestPlanesAABB(planes, 32, box));
    EXPECT_FALSE(TestPlanesAABB(planes, 40, box));
    planes[31] = planes[0];
    planes[32] = Plane(Vector3f(1, 0, 0), -50); // index 32 and above never take part
    EXPECT_TRUE(TestPlanesAABB(planes, 40, box));
}

TEST(Intersection, RayAgainstBox)
{
    AABB box(Vector3f(5, 0, 0), Vector3f(1, 1, 1));
    struct Case
    {
        Ray ray;
        bool hit;
        float tMin, tMax;
    } cases[] = {
        {Ray(Vector3f::zero, Vector3f(1, 0, 0)), true, 4, 6},
        {Ray(Vector3f::zero, Vector3f(2, 0, 0)), true, 2, 3},     // distances in direction lengths
        {Ray(Vector3f(5, 0, 0), Vector3f(0, 1, 0)), true, -1, 1}, // from inside
        {Ray(Vector3f::zero, Vector3f(-1, 0, 0)), false, 0, 0},   // pointing away
        {Ray(Vector3f(0, 3, 0), Vector3f(1, 0, 0)), false, 0, 0}, // parallel, beside the box
        {Ray(Vector3f(0, 0.5f, 0), Vector3f(1, 0, 0)), true, 4, 6},
        {Ray(Vector3f(0, 0, 0), Vector3f(5, 2, 0)), false, 0, 0}, // passes above
    };
    for (const Case& c : cases)
    {
        float tMin = 0, tMax = 0;
        EXPECT_EQ(c.hit, IntersectRayAABB(c.ray, box, &tMin, &tMax));
        if (c.hit)
        {
            EXPECT_FLOAT_EQ(c.tMin, tMin);
            EXPECT_FLOAT_EQ(c.tMax, tMax);
            float distance = 0;
            EXPECT_TRUE(Bounds::IntersectRay(c.ray, box, &distance));
            EXPECT_EQ(tMin, distance);
        }
    }
}
