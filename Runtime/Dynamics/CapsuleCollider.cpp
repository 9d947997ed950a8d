// CapsuleCollider. Main thread.
#include "Runtime/Dynamics/CapsuleCollider.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>

// Maps a radius, a height that includes the caps, an axis and a centre onto a kit capsule, whose
// own height excludes the caps. GetGlobalExtents turns the fields and the transform's scale into
// kit dimensions, and CalculateWorldPose places the capsule in the world. Creation, scale changes
// and the size setters use the first, pose updates the second, and GetBounds both. The setters
// store their value before they push it, since both derivations read the fields.
ORVIK_IMPLEMENT_CLASS(CapsuleCollider);

namespace
{
// Lays the kit's Y-axis capsule along the transform's axis.
Quaternionf DirectionRotation(int direction)
{
    // A quarter turn about X takes Y to Z, and one about Z takes Y to -X. The capsule is the same
    // end for end, so the sign does not matter, nor does the half turn of the default case, which
    // leaves it on Y.
    if (direction == 2)
        return AxisAngleToQuaternion(Vector3f(1, 0, 0), Deg2Rad(90.0f));
    if (direction == 0)
        return AxisAngleToQuaternion(Vector3f(0, 0, 1), Deg2Rad(90.0f));
    return AxisAngleToQuaternion(Vector3f(1, 0, 0), Deg2Rad(180.0f));
}
} // namespace

template <class TransferFunction> void CapsuleCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius", kMetaFlagSetting);
    transfer.Transfer(m_Height, "m_Height", kMetaFlagSetting);
    transfer.Transfer(m_Direction, "m_Direction");
    transfer.Transfer(m_Center, "m_Center");
}
ORVIK_IMPLEMENT_TRANSFER(CapsuleCollider);

CapsuleCollider::CapsuleCollider(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Radius(0.5f), m_Height(1.0f), m_Direction(1), m_Center(0, 0, 0)
{
}

void CapsuleCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Height = 1.0f;
    m_Direction = 1;
    m_Center = Vector3f(0, 0, 0);
}

void CapsuleCollider::ResetForAddedComponent()
{
    Super::ResetForAddedComponent();
    AABB box;
    if (GetGameObjectPtr() && GetGameObjectLocalAABB(*GetGameObjectPtr(), box))
    {
        // Y is taken as the height and m_Direction is left alone. The radius goes first because
        // the kit height is derived from both values, so SetHeight must already see the new radius
        // if a shape is live.
        SetRadius(std::max(box.m_Extent.x, box.m_Extent.z));
        SetHeight(box.m_Extent.y * 2.0f);
        SetCenter(box.m_Center);
    }
    else
    {
        SetRadius(0.5f);
        SetHeight(1.0f);
        SetCenter(Vector3f(0, 0, 0));
    }
}

void CapsuleCollider::AfterLoad(AfterLoadMode mode)
{
    if (m_Shape)
    {
        SetRadius(m_Radius);
        SetHeight(m_Height);
        SetCenter(m_Center);
        SetDirection(m_Direction);
    }
    Super::AfterLoad(mode);
}

void CapsuleCollider::GetGlobalExtents(float& radius, float& height) const
{
    const Transform* transform = GetTransformPtr();
    const Vector3f s = transform ? transform->GetLossyScale() : Vector3f(1, 1, 1);
    // Radius 0.5 and height 2 under scale (1, 2, 3) give h = 4 and r = 1.5, so the kit gets radius
    // 1.5 and height 4 - 3 = 1. When the caps use up the whole height, as with radius 0.5 and
    // height 1 unscaled, the kit height stops at 1e-5 and the capsule is nearly a sphere.
    const float h = std::max(std::fabs(m_Height * s.y), 1e-5f);
    // Not made absolute: a negative radius stays invalid.
    const float r = m_Radius * std::max(std::fabs(s.x), std::fabs(s.z));
    height = std::max(h - 2.0f * r, 1e-5f);
    radius = std::max(r, 1e-5f);
}

void CapsuleCollider::CalculateWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    const Transform* transform = GetTransformPtr();
    position = transform ? transform->TransformPoint(m_Center) : m_Center;
    // The direction turn is on the right, so it applies first, in the transform's own space.
    rotation = (transform ? transform->GetRotation() : Quaternionf::identity()) * DirectionRotation(m_Direction);
}

void CapsuleCollider::GetBounds(AABB& out) const
{
    float radius, height;
    GetGlobalExtents(radius, height);
    Vector3f position;
    Quaternionf rotation;
    CalculateWorldPose(position, rotation);
    Matrix4x4f pose;
    pose.SetTR(position, rotation);
    // A capsule is a sphere swept along a segment, so the box around the two segment ends, grown
    // by the radius on each axis, fits at any rotation. Upright at the origin with radius 0.5 and
    // kit height 1, the extents are (0.5, 1, 0.5).
    out = AABB(pose.MultiplyPoint3(Vector3f(0, height * 0.5f, 0)), Vector3f(0, 0, 0));
    out.Encapsulate(pose.MultiplyPoint3(Vector3f(0, -height * 0.5f, 0)));
    out.m_Extent += Vector3f(radius, radius, radius);
}

void CapsuleCollider::Create(Rigidbody* ignoreRigidbody)
{
    if (m_Shape)
        Cleanup();
    KitShapeDesc desc;
    desc.type = kKitShapeCapsule;
    GetGlobalExtents(desc.radius, desc.height);
    desc.capsuleFlags = 0;
    FinalizeCreate(desc, true, ignoreRigidbody);
}

void CapsuleCollider::ScaleChanged()
{
    float radius, height;
    GetGlobalExtents(radius, height);
    m_Shape->SetRadius(radius);
    m_Shape->SetHeight(height);
}

bool CapsuleCollider::CalculateShapePose(Transform&, Transform& actorTransform, Matrix4x4f& pose)
{
    Vector3f position;
    Quaternionf rotation;
    CalculateWorldPose(position, rotation);
    return RelativePose(actorTransform, position, rotation, pose, "Runtime/Dynamics/CapsuleCollider");
}

void CapsuleCollider::TransformChanged(TransformChangeMask changeMask)
{
    Super::TransformChanged(changeMask);
    // Scale is in the mask because CalculateWorldPose runs m_Center through TransformPoint:
    // scaling moves the capsule's centre unless m_Center is zero.
    UpdatePoseAfterTransformChange(changeMask, kColliderOwnOffsetChanged | Transform::kScaleChanged);
}

void CapsuleCollider::UpdateStaticActorPose()
{
    Vector3f position;
    Quaternionf rotation;
    CalculateWorldPose(position, rotation);
    SetStaticActorPose(position, rotation);
}

void CapsuleCollider::SetRadius(float radius)
{
    if (m_Radius != radius)
        m_Radius = radius;
    if (!m_Shape)
        return;
    float kitRadius, kitHeight;
    GetGlobalExtents(kitRadius, kitHeight);
    m_Shape->SetRadius(kitRadius);
    UpdateRigidbodyMass();
}

void CapsuleCollider::SetHeight(float height)
{
    if (m_Height != height)
        m_Height = height;
    if (!m_Shape)
        return;
    float kitRadius, kitHeight;
    GetGlobalExtents(kitRadius, kitHeight);
    m_Shape->SetHeight(kitHeight);
    UpdateRigidbodyMass();
}

void CapsuleCollider::SetDirection(int direction)
{
    m_Direction = direction;
    TransformChanged(kColliderOwnOffsetChanged);
}

void CapsuleCollider::SetCenter(const Vector3f& center)
{
    if (m_Center != center)
        m_Center = center;
    if (m_Shape)
        TransformChanged(kColliderOwnOffsetChanged | Transform::kPositionAndRotationChanged);
}

KitCCDSkeleton* CapsuleCollider::CreateCCDSkeleton(float scale)
{
    const float r = m_Radius * scale;
    const float hh = m_Height * 0.5f * scale;
    // Point 0 is the bottom pole, 1 to 4 the lower ring, 5 to 8 the upper ring and 9 the top pole,
    // laid out along Y. The loop below turns them before adding m_Center, which must not turn with
    // the axis.
    Vector3f points[10] = {Vector3f(0, -r - hh, 0), Vector3f(-r, -hh, 0), Vector3f(0, -hh, -r), Vector3f(r, -hh, 0),
                           Vector3f(0, -hh, r),     Vector3f(-r, hh, 0),  Vector3f(0, hh, -r),  Vector3f(r, hh, 0),
                           Vector3f(0, hh, r),      Vector3f(0, r + hh, 0)};
    const Quaternionf rotation = DirectionRotation(m_Direction);
    for (Vector3f& point : points)
        point = RotateVectorByQuat(rotation, point) + m_Center;
    // Four triangles fan from the bottom pole, eight wrap the side and four close the top, 16 in
    // all.
    static const uint32_t kTriangles[48] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1, 1, 5, 6, 1, 6, 2, 2, 6, 7, 2, 7, 3,
                                            3, 7, 8, 3, 8, 4, 4, 8, 5, 4, 5, 1, 9, 6, 5, 9, 7, 6, 9, 8, 7, 9, 5, 8};
    return CreateSkeleton(points, 10, kTriangles, 16);
}
