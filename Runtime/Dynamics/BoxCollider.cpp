// BoxCollider. Main thread.
#include "Runtime/Dynamics/BoxCollider.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cmath>

// Keeps a box's size and centre as serialized fields and mirrors them into a kit shape while one
// exists. Create builds the shape from the scaled half extents; after that a size or scale change
// pushes new half extents, and a centre or transform change takes the pose path, so no setter
// calls Create itself. Loading over a live shape replays the fields through the same setters.
ORVIK_IMPLEMENT_CLASS(BoxCollider);

template <class TransferFunction> void BoxCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Align();
    transfer.Transfer(m_Size, "m_Size", kMetaFlagSetting);
    transfer.Transfer(m_Center, "m_Center");
}
ORVIK_IMPLEMENT_TRANSFER(BoxCollider);

BoxCollider::BoxCollider(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Center(0, 0, 0), m_Size(1, 1, 1)
{
}

void BoxCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Size = Vector3f(1, 1, 1);
}

void BoxCollider::ResetForAddedComponent()
{
    Super::ResetForAddedComponent();
    AABB box;
    if (GetGameObjectPtr() && GetGameObjectLocalAABB(*GetGameObjectPtr(), box))
    {
        SetSize(box.m_Extent * 2.0f);
        SetCenter(box.m_Center);
    }
    else
    {
        SetSize(Vector3f(1, 1, 1));
        SetCenter(Vector3f(0, 0, 0));
    }
}

void BoxCollider::AfterLoad(AfterLoadMode mode)
{
    if (m_Shape)
    {
        // The loaded values are already in the fields, so the setters store nothing new; they are
        // called for their pushes to the shape, which run even when the value is equal.
        SetSize(m_Size);
        SetCenter(m_Center);
    }
    Super::AfterLoad(mode);
}

Vector3f BoxCollider::GetGlobalExtents() const
{
    const Transform* transform = GetTransformPtr();
    // Size (1, 2, 1) under a mirrored scale of (-2, 1, 1) gives (1, 1, 0.5): the absolute value
    // keeps mirroring from producing a negative half extent.
    const Vector3f scale = transform ? transform->GetLossyScale() : Vector3f(1, 1, 1);
    return Vector3f(std::fabs(scale.x * m_Size.x * 0.5f), std::fabs(scale.y * m_Size.y * 0.5f),
                    std::fabs(scale.z * m_Size.z * 0.5f));
}

void BoxCollider::Create(Rigidbody* ignoreRigidbody)
{
    if (m_Shape)
        Cleanup();
    KitShapeDesc desc;
    desc.type = kKitShapeBox;
    desc.halfExtents = ToKit(GetGlobalExtents());
    FinalizeCreate(desc, true, ignoreRigidbody);
}

void BoxCollider::ScaleChanged()
{
    m_Shape->SetHalfExtents(ToKit(GetGlobalExtents()));
}

bool BoxCollider::CalculateShapePose(Transform& colliderTransform, Transform& actorTransform, Matrix4x4f& pose)
{
    return CalculateShapePoseWithCenter(colliderTransform, actorTransform, m_Center, pose);
}

void BoxCollider::TransformChanged(TransformChangeMask changeMask)
{
    Super::TransformChanged(changeMask);
    UpdatePoseAfterTransformChange(changeMask, kColliderOwnOffsetChanged | Transform::kScaleChanged);
}

void BoxCollider::UpdateStaticActorPose()
{
    UpdateStaticActorPoseWithCenter(m_Center);
}

void BoxCollider::SetSize(const Vector3f& size)
{
    if (m_Size != size)
        m_Size = size;
    if (!m_Shape)
        return;
    m_Shape->SetHalfExtents(ToKit(GetGlobalExtents()));
    UpdateRigidbodyMass();
}

void BoxCollider::SetCenter(const Vector3f& center)
{
    if (m_Center != center)
        m_Center = center;
    // The centre reaches the shape as part of its pose, so a change to it is sent down the same
    // path as a moved transform.
    if (m_Shape)
        TransformChanged(kColliderOwnOffsetChanged | Transform::kPositionAndRotationChanged);
}

KitCCDSkeleton* BoxCollider::CreateCCDSkeleton(float scale)
{
    const Vector3f h = m_Size * 0.5f * scale;
    // The index bits pick the sides: 4 means -x, 2 means +y, 1 means +z, so corner 6 is (-x, +y,
    // -z). The scale resizes the box about m_Center, which is not scaled itself.
    const Vector3f points[8] = {
        Vector3f(h.x, -h.y, -h.z) + m_Center, Vector3f(h.x, -h.y, h.z) + m_Center,
        Vector3f(h.x, h.y, -h.z) + m_Center,  Vector3f(h.x, h.y, h.z) + m_Center,
        Vector3f(-h.x, -h.y, -h.z) + m_Center, Vector3f(-h.x, -h.y, h.z) + m_Center,
        Vector3f(-h.x, h.y, -h.z) + m_Center, Vector3f(-h.x, h.y, h.z) + m_Center,
    };
    // Two triangles per face, in the order +x, +y, +z, -x, -y, -z; the indices depend on the
    // corner order above.
    static const uint32_t kTriangles[36] = {0, 1, 3, 0, 3, 2, 3, 7, 6, 3, 6, 2, 1, 5, 7, 1, 7, 3,
                                            4, 6, 7, 4, 7, 5, 1, 0, 4, 5, 1, 4, 4, 0, 2, 4, 2, 6};
    return CreateSkeleton(points, 8, kTriangles, 12);
}
