// RaycastCollider. Main thread.
#include "Runtime/Dynamics/RaycastCollider.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cmath>

// Keeps one swept capsule in step with a centre, a length and the owner's transform. Create builds
// the shape; after that TransformChanged moves it, through the body's relative pose when there is
// a Rigidbody and through the static actor otherwise, while SetLength and SetCenter adjust it
// without a rebuild. Poses come from CalculateWorldPose and heights from GetScaledLength, so a
// change to the geometry belongs in those two.
ORVIK_IMPLEMENT_CLASS(RaycastCollider);

namespace
{
const float kTriggerRadius = 0.05f;
const float kProbeRadius = 1e-5f;
} // namespace

template <class TransferFunction> void RaycastCollider::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Center, "m_Center", kMetaFlagSetting);
    transfer.Transfer(m_Length, "m_Length", kMetaFlagSetting);
}
ORVIK_IMPLEMENT_TRANSFER(RaycastCollider);

RaycastCollider::RaycastCollider(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Center(0, 0, 0), m_Length(1.0f)
{
}

void RaycastCollider::Reset()
{
    Super::Reset();
    m_Center = Vector3f(0, 0, 0);
    m_Length = 1.0f;
}

void RaycastCollider::ResetForAddedComponent()
{
    Super::ResetForAddedComponent();
    AABB box;
    if (GetGameObjectPtr() && GetGameObjectLocalAABB(*GetGameObjectPtr(), box))
    {
        // m_Extent is half the box size, so the probe runs from the centre to the bottom face: a
        // box 2 high centred at y 0 gives length 1, covering y 0 down to -1.
        SetLength(box.m_Extent.y);
        SetCenter(box.m_Center);
    }
    else
    {
        SetLength(1.0f);
        SetCenter(Vector3f(0, 0, 0));
    }
}

void RaycastCollider::AfterLoad(AfterLoadMode mode)
{
    if (m_Shape)
    {
        // Both setters push to the shape even when the value is unchanged, and this call relies on
        // that. Length goes first because SetCenter recomputes the pose, which depends on the
        // length.
        SetLength(m_Length);
        SetCenter(m_Center);
    }
    Super::AfterLoad(mode);
}

float RaycastCollider::GetScaledLength() const
{
    const Transform* transform = GetTransformPtr();
    const float sy = transform ? transform->GetLossyScale().y : 1.0f;
    // A mirrored scale still gives a positive height: scale -2 and length 1.5 give 3. The floor
    // keeps a zero scale from producing a capsule of no height.
    const float length = std::fabs(sy * m_Length);
    return length < 1e-5f ? 1e-5f : length;
}

void RaycastCollider::CalculateWorldPose(Vector3f& position, Quaternionf& rotation) const
{
    const Transform* transform = GetTransformPtr();
    // The offset uses the unscaled length because TransformPoint takes a local point. The half
    // turn about X below points the capsule's own +Y down the probe.
    const Vector3f local(m_Center.x, m_Center.y - 0.5f * m_Length, m_Center.z);
    position = transform ? transform->TransformPoint(local) : local;
    rotation = (transform ? transform->GetRotation() : Quaternionf::identity()) *
               AxisAngleToQuaternion(Vector3f(1, 0, 0), Deg2Rad(180.0f));
}

void RaycastCollider::Create(Rigidbody* ignoreRigidbody)
{
    if (m_Shape)
        Cleanup();
    KitShapeDesc desc;
    desc.type = kKitShapeCapsule;
    desc.radius = GetIsTrigger() ? kTriggerRadius : kProbeRadius;
    desc.height = GetScaledLength();
    desc.capsuleFlags |= kKitCapsuleSwept;
    FinalizeCreate(desc, true, ignoreRigidbody);
}

void RaycastCollider::ScaleChanged()
{
    // Needs an existing shape; TransformChanged checks for one before it calls this.
    m_Shape->SetHeight(GetScaledLength());
}

bool RaycastCollider::CalculateShapePose(Transform&, Transform& actorTransform, Matrix4x4f& pose)
{
    Vector3f position;
    Quaternionf rotation;
    CalculateWorldPose(position, rotation);
    return RelativePose(actorTransform, position, rotation, pose, "Runtime/Dynamics/RaycastCollider");
}

void RaycastCollider::TransformChanged(TransformChangeMask changeMask)
{
    if (!m_Shape)
        return;
    if (Rigidbody* body = GetRigidbody())
        PushRelativePose(*body);
    else
        UpdateStaticActorPose();
    if (changeMask & Transform::kScaleChanged)
        ScaleChanged();
}

void RaycastCollider::UpdateStaticActorPose()
{
    Vector3f position;
    Quaternionf rotation;
    CalculateWorldPose(position, rotation);
    SetStaticActorPose(position, rotation);
}

void RaycastCollider::SetLength(float length)
{
    if (m_Length != length)
        m_Length = length;
    if (m_Shape)
        m_Shape->SetHeight(GetScaledLength());
}

void RaycastCollider::SetCenter(const Vector3f& center)
{
    if (m_Center != center)
        m_Center = center;
    if (m_Shape)
        TransformChanged(Transform::kPositionAndRotationChanged);
}
