// Tests of the two box forms, point queries and moving boxes between spaces. Single-threaded.
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/MathTestHelpers.h"

#include <gtest/gtest.h>

// Checks boxes held as centre and extent against boxes held as minimum and maximum corners, using
// small values worked out by hand. Every test builds its own boxes, so their order does not
// matter. Results that floats hold exactly are compared with EXPECT_EQ, while rotated ones go
// through ExpectVectorNear with a tolerance. The transform tests also play the matrix, 3x3 and
// rotation-plus-position routes against each other, so a change to one route shows up as a
// disagreement.
TEST(AABB, ConvertsBetweenCentreAndCorners)
{
    AABB box(Vector3f(1, 2, 3), Vector3f(0.5f, 1, 2));
    MinMaxAABB corners(box);
    EXPECT_EQ(Vector3f(0.5f, 1, 1), corners.m_Min);
    EXPECT_EQ(Vector3f(1.5f, 3, 5), corners.m_Max);
    AABB back(corners);
    EXPECT_EQ(box.m_Center, back.m_Center);
    EXPECT_EQ(box.m_Extent, back.m_Extent);
}

TEST(AABB, EmptyBoxesTakeTheFirstPointExactly)
{
    // The 1e20 component catches an empty box that starts from a smaller finite limit: its minimum
    // would stay at that limit instead of moving up to the point.
    Vector3f p(-3, 4.5f, 1e20f);
    MinMaxAABB constructed;
    constructed.Encapsulate(p);
    EXPECT_EQ(p, constructed.m_Min);
    EXPECT_EQ(p, constructed.m_Max);

    // Starts from a filled box, so Init has to discard the old corners; otherwise the maximum x
    // would stay at 1 instead of becoming -3.
    MinMaxAABB initialised(Vector3f::zero, Vector3f::one);
    initialised.Init();
    EXPECT_EQ(Vector3f::infinityVec, initialised.m_Min);
    initialised.Encapsulate(p);
    EXPECT_EQ(p, initialised.m_Min);
    EXPECT_EQ(p, initialised.m_Max);

    // Each axis moves one corner only: 5 raises the maximum x, while -1 and 0 lower the minimum y
    // and z.
    initialised.Encapsulate(Vector3f(5, -1, 0));
    EXPECT_EQ(Vector3f(-3, -1, 0), initialised.m_Min);
    EXPECT_EQ(Vector3f(5, 4.5f, 1e20f), initialised.m_Max);

    AABB box(Vector3f::zero, Vector3f::one);
    // On x the range -1 to 1 grows to -1 to 3, hence centre 1 and extent 2; y and z already cover
    // 0 and stay put.
    box.Encapsulate(Vector3f(3, 0, 0));
    EXPECT_EQ(Vector3f(1, 0, 0), box.m_Center);
    EXPECT_EQ(Vector3f(2, 1, 1), box.m_Extent);
}

TEST(AABB, ContainsIncludesTheFaces)
{
    AABB box(Vector3f(1, 1, 1), Vector3f(1, 2, 3));
    struct Case
    {
        Vector3f p;
        bool inside;
    } cases[] = {
        {Vector3f(1, 1, 1), true}, {Vector3f(2, 1, 1), true},       {Vector3f(0, -1, -2), true},
        {Vector3f(2, 3, 4), true}, {Vector3f(2.001f, 1, 1), false}, {Vector3f(1, 1, -2.001f), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.inside, Bounds::Contains(box, c.p)) << c.p.x << " " << c.p.y << " " << c.p.z;
}

TEST(AABB, SqrDistanceAndClosestPoint)
{
    AABB box(Vector3f::zero, Vector3f(1, 2, 3));
    struct Case
    {
        Vector3f p;
        float sqrDistance;
        Vector3f closest;
    } cases[] = {
        {Vector3f(0.5f, -1, 2), 0, Vector3f(0.5f, -1, 2)},   // inside: the point itself
        {Vector3f(1, 2, 3), 0, Vector3f(1, 2, 3)},           // on a corner
        {Vector3f(4, 0, 0), 9, Vector3f(1, 0, 0)},           // beyond a face
        {Vector3f(-2, 4, 0), 1 + 4, Vector3f(-1, 2, 0)},     // beyond an edge
        {Vector3f(2, -4, 5), 1 + 4 + 4, Vector3f(1, -2, 3)}, // beyond a corner: three excesses
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.sqrDistance, box.SqrDistance(c.p));
        Vector3f closest;
        // No squared distance is negative, so a call that leaves this unwritten fails even where 0
        // is expected.
        float sqrDistance = -1;
        box.ClosestPoint(c.p, &closest, &sqrDistance);
        EXPECT_EQ(c.sqrDistance, sqrDistance);
        EXPECT_EQ(c.closest, closest);
    }
}

TEST(AABB, TransformKeepsTheRotatedBoxInside)
{
    AABB box(Vector3f(1, 0, 0), Vector3f(1, 1, 0));
    Quaternionf rotation = AxisAngleToQuaternion(Vector3f::zAxis, Deg2Rad(45.0f));
    Matrix4x4f m;
    m.SetTR(Vector3f(0, 0, 5), rotation);

    const float root2 = 1.4142135f;
    // At 45 degrees each half-size in the plane becomes cos 45 + sin 45 = 1.4142; the flat z axis
    // stays 0.
    AABB moved = TransformAABB(box, m);
    ExpectVectorNear(Vector3f(root2, root2, 0), moved.m_Extent, 1e-6f);
    ExpectVectorNear(Vector3f(0.70710677f, 0.70710677f, 5), moved.m_Center, 1e-6f);

    AABB by3x3 = TransformAABB(box, QuaternionToMatrix3x3(rotation));
    ExpectVectorNear(moved.m_Extent, by3x3.m_Extent, 0.0f);
    ExpectVectorNear(moved.m_Center - Vector3f(0, 0, 5), by3x3.m_Center, 1e-6f);

    AABB byTR = TransformAABBByTR(box, rotation, Vector3f(0, 0, 5));
    ExpectVectorNear(moved.m_Center, byTR.m_Center, 1e-6f);
    ExpectVectorNear(moved.m_Extent, byTR.m_Extent, 1e-6f);

    // Scale in the matrix scales the extent; negative scale does not make it negative.
    m.SetScale(Vector3f(-2, 3, 1));
    // The expected extent is |-2|·1, 3·1 and 1·0 with no mixing of x and y, so SetScale must also
    // have replaced the rotation set earlier.
    ExpectVectorNear(Vector3f(2, 3, 0), TransformAABB(box, m).m_Extent, 0.0f);
}

TEST(AABB, InverseTransformByTRReturnsTheCentre)
{
    AABB box(Vector3f(1, -2, 3), Vector3f(0.5f, 1, 2));
    Quaternionf rotation = Normalize(Quaternionf(0.1f, 0.7f, -0.2f, 0.6f));
    Vector3f position(10, 0, -4);
    AABB moved = TransformAABBByTR(box, rotation, position);
    // Only the centre can come back: each call encloses an already turned box in a new
    // axis-aligned one.
    AABB back = InverseTransformAABBByTR(moved, rotation, position);
    ExpectVectorNear(box.m_Center, back.m_Center, 1e-5f);
    // The extent only grows through two rotations.
    for (int i = 0; i < 3; ++i)
        EXPECT_GE(back.m_Extent[i], box.m_Extent[i] - 1e-6f);
}
