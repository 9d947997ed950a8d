// SphereCollider. Main thread.
#include "Runtime/Dynamics/SphereCollider.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>

ORVIK_IMPLEMENT_CLASS(SphereCollider);

// The order of these calls and the alignment are the stored layout, so changing them would misread
// data that is already saved.
template <class TransferFunction> void SphereCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Align();
    transfer.Transfer(m_Radius, "m_Radius", kMetaFlagSetting);
    transfer.Transfer(m_Center, "m_Center");
}
ORVIK_IMPLEMENT_TRANSFER(SphereCollider);

SphereCollider::SphereCollider(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Radius(0.5f), m_Center(0, 0, 0)
{
}

// Writes the fields directly and leaves a live shape as it is, whereas ResetForAddedComponent goes
// through the setters, which update the shape too.
void SphereCollider::Reset()
{
    Super::Reset();
    m_Radius = 0.5f;
    m_Center = Vector3f(0, 0, 0);
}

void SphereCollider::ResetForAddedComponent()
{
    Super::ResetForAddedComponent();
    AABB box;
    if (GetGameObjectPtr() && GetGameObjectLocalAABB(*GetGameObjectPtr(), box))
    {
        // Takes the largest half-size: extents of (1, 2, 0.5) give radius 2. The sphere reaches
        // every face of the box, but its corners can stick out.
        SetRadius(std::max(box.m_Extent.x, std::max(box.m_Extent.y, box.m_Extent.z)));
        SetCenter(box.m_Center);
    }
    else
    {
        SetRadius(0.5f);
        SetCenter(Vector3f(0, 0, 0));
    }
}

void SphereCollider::AfterLoad(AfterLoadMode mode)
{
    // Loading has overwritten the fields behind the back of an existing shape. Passing them to
    // their own setters still works, because the setters update the shape even when the value is
    // unchanged.
    if (m_Shape)
    {
        SetRadius(m_Radius);
        SetCenter(m_Center);
    }
    Super::AfterLoad(mode);
}

// Absolute values make mirrored scales count by size: radius 0.5 under scale (1, -3, 2) gives 1.5.
// The lower limit keeps a zero scale or radius from producing a sphere of no size.
float SphereCollider::GetScaledRadius() const
{
    const Transform* transform = GetTransformPtr();
    const Vector3f s = transform ? transform->GetLossyScale() : Vector3f(1, 1, 1);
    const float largest = std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
    const float radius = std::fabs(m_Radius * largest);
    return radius < 1e-5f ? 1e-5f : radius;
}

Vector3f SphereCollider::GetGlobalCenter() const
{
    const Transform* transform = GetTransformPtr();
    return transform ? transform->TransformPoint(m_Center) : m_Center;
}

void SphereCollider::GetBounds(AABB& out) const
{
    const float r = GetScaledRadius();
    out = AABB(GetGlobalCenter(), Vector3f(r, r, r));
}

void SphereCollider::Create(Rigidbody* ignoreRigidbody)
{
    if (m_Shape)
        Cleanup();
    KitShapeDesc desc;
    desc.type = kKitShapeSphere;
    desc.radius = GetScaledRadius();
    FinalizeCreate(desc, true, ignoreRigidbody);
}

// Needs an existing shape, as m_Shape is used without a check.
void SphereCollider::ScaleChanged()
{
    m_Shape->SetRadius(GetScaledRadius());
}

bool SphereCollider::CalculateShapePose(Transform& colliderTransform, Transform& actorTransform, Matrix4x4f& pose)
{
    return CalculateShapePoseWithCenter(colliderTransform, actorTransform, m_Center, pose);
}

void SphereCollider::TransformChanged(TransformChangeMask changeMask)
{
    Super::TransformChanged(changeMask);
    // Scale is in the mask because it moves the centre as well as the surface: an m_Center of (1,
    // 0, 0) under scale 2 lies 2 units from the transform.
    UpdatePoseAfterTransformChange(changeMask, kColliderOwnOffsetChanged | Transform::kScaleChanged);
}

void SphereCollider::UpdateStaticActorPose()
{
    UpdateStaticActorPoseWithCenter(m_Center);
}

void SphereCollider::SetRadius(float radius)
{
    // The comparison guards only the assignment; the shape and the body's mass are refreshed
    // either way, which AfterLoad relies on.
    if (m_Radius != radius)
        m_Radius = radius;
    if (!m_Shape)
        return;
    m_Shape->SetRadius(GetScaledRadius());
    UpdateRigidbodyMass();
}

void SphereCollider::SetCenter(const Vector3f& center)
{
    if (m_Center != center)
        m_Center = center;
    // A new centre is handled as a move of the collider, with the own-offset bit added to tell it
    // from a real transform change. Without a shape just the field is stored.
    if (m_Shape)
        TransformChanged(kColliderOwnOffsetChanged | Transform::kPositionAndRotationChanged);
}

KitCCDSkeleton* SphereCollider::CreateCCDSkeleton(float scale)
{
    // The scale shrinks or grows the skeleton around m_Center, which is itself not scaled: radius
    // 0.5 and scale 0.8 put each point 0.4 from the centre.
    const float a = m_Radius * scale;
    const Vector3f points[6] = {Vector3f(0, -a, 0) + m_Center, Vector3f(-a, 0, 0) + m_Center,
                                Vector3f(0, 0, -a) + m_Center, Vector3f(a, 0, 0) + m_Center,
                                Vector3f(0, 0, a) + m_Center,  Vector3f(0, a, 0) + m_Center};
    // An octahedron: four triangles fan out from the bottom point 0 and four from the top point 5,
    // sharing the ring 1 to 4. Each is wound so that its normal, by the right-hand rule, points
    // outwards; keep that when reordering the points.
    static const uint32_t kTriangles[24] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1,
                                            5, 2, 1, 5, 3, 2, 5, 4, 3, 5, 1, 4};
    return CreateSkeleton(points, 6, kTriangles, 8);
}
