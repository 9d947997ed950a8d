// Joint: connected body, break limits, local frames and the kit joint's life cycle. Main thread.
#include "Runtime/Dynamics/Joint.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"

#include <limits>

namespace
{
// Ties a joint component to its kit joint. Loading, or a new connected body, leads to the
// subclass's Create when the joint is active, and Create calls FinalizeDesc to fill in break
// limits, actors and, when needed, local frames. A change of actor releases the kit joint so that
// a new one is made. m_Joint is null whenever there is no kit joint, and the setters test it
// before passing values on.
Transform* TransformOf(Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(kClassIDTransform)) : nullptr;
}

Rigidbody* OwnBody(Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject ? static_cast<Rigidbody*>(gameObject->FindComponentDerivedFrom(kClassIDRigidbody)) : nullptr;
}

KitActor* ActorInMainScene(Rigidbody& body)
{
    body.Create(true);
    // The local frames are computed from Transforms, so the actor must first be moved to its
    // Transform's pose or the joint would start out displaced.
    body.SetActorPoseFromTransform();
    return body.GetActor();
}

// A missing transform stands for the world, where the direction needs no conversion.
KitVec3 LocalOf(const Transform* transform, const Vector3f& worldDirection)
{
    return ToKit(transform ? transform->InverseTransformDirection(worldDirection) : worldDirection);
}
} // namespace

Joint::Joint(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Joint(nullptr), m_Anchor(0, 0, 0), m_Axis(1, 0, 0), m_DidSetupLocalFrames(false),
      m_BreakForce(std::numeric_limits<float>::infinity()), m_BreakTorque(std::numeric_limits<float>::infinity())
{
}

Joint::~Joint()
{
    ReleaseKitJoint();
}

// An active joint is rebuilt from the loaded settings; an inactive one must not keep a kit joint.
void Joint::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if (IsActive())
        Create();
    else
        ReleaseKitJoint();
}

void Joint::CheckConsistency()
{
    Super::CheckConsistency();
    // Two missing objects count as the same: a dangling reference on a joint without body goes too.
    if (static_cast<Rigidbody*>(m_ConnectedBody) == OwnBody(*this))
        m_ConnectedBody = PPtr<Rigidbody>();
}

void Joint::Reset()
{
    Super::Reset();
    AABB bounds;
    GameObject* gameObject = GetGameObjectPtr();
    // Puts the anchor at the top of the local bounds: centre y 0.5 and extent y 0.5 give (0, 1,
    // 0).
    if (gameObject && GetGameObjectLocalAABB(*gameObject, bounds))
        m_Anchor = Vector3f(0, bounds.m_Center.y + bounds.m_Extent.y, 0);
    else
        m_Anchor = Vector3f(0, 0, 0);
    m_Axis = Vector3f(1, 0, 0);
}

void Joint::Deactivate(DeactivateMode mode)
{
    Super::Deactivate(mode);
    ReleaseKitJoint();
}

Rigidbody* Joint::GetConnectedBody() const
{
    return m_ConnectedBody;
}

void Joint::SetConnectedBody(PPtr<Rigidbody> body)
{
    if (m_ConnectedBody != body)
        m_ConnectedBody = body;
    // Runs even when the body is unchanged. An inactive joint only stores the reference and uses
    // it at its next Create.
    if (IsActive())
        Create();
}

void Joint::SetBreakForce(float force)
{
    m_BreakForce = force;
    // The kit takes both limits in one call, so the unchanged torque is sent along.
    if (m_Joint)
        m_Joint->SetBreakable(JointBreakLimitToKit(m_BreakForce), JointBreakLimitToKit(m_BreakTorque));
}

void Joint::SetBreakTorque(float torque)
{
    m_BreakTorque = torque;
    if (m_Joint)
        m_Joint->SetBreakable(JointBreakLimitToKit(m_BreakForce), JointBreakLimitToKit(m_BreakTorque));
}

void Joint::ReleaseKitJoint()
{
    if (!m_Joint)
        return;
    KitJoint::Release(m_Joint);
    // Clearing the pointer makes repeated calls harmless, such as Deactivate followed by the
    // destructor.
    m_Joint = nullptr;
}

void Joint::CalculateGlobalFrame(Vector3f& worldAnchor, Vector3f& worldAxis, Vector3f& worldNormal)
{
    Vector3f axis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1, 0, 0) : m_Axis;
    const Transform* transform = TransformOf(*this);
    worldAnchor = transform ? transform->TransformPoint(m_Anchor) : m_Anchor;
    // Gives a direction at right angles to both the anchor offset and the axis: anchor (0, 1, 0)
    // and axis (1, 0, 0) give (0, 0, 1).
    Vector3f normal = Cross(-m_Anchor, axis);
    OrthoNormalize(&axis, &normal);
    worldAxis = transform ? transform->TransformDirection(axis) : axis;
    worldNormal = transform ? transform->TransformDirection(normal) : normal;
}

// Expresses one world frame in the space of each side; which selects anchors, axes or both, and
// the unselected part of desc stays as it was.
void Joint::SetupLocalFrames(KitJointDesc& desc, int which)
{
    Vector3f worldAnchor, worldAxis, worldNormal;
    CalculateGlobalFrame(worldAnchor, worldAxis, worldNormal);
    const Transform* own = TransformOf(*this);
    Rigidbody* connectedBody = GetConnectedBody();
    const Transform* connected = connectedBody ? TransformOf(*connectedBody) : nullptr;
    const int ownSlot = SwapsFrameSlots() ? 1 : 0;
    const Transform* sides[2] = {own, connected};
    for (int side = 0; side < 2; ++side)
    {
        // Unswapped, own goes to slot 0 and connected to slot 1; with ownSlot 1 the XOR exchanges
        // them.
        const int slot = side ^ ownSlot;
        const Transform* transform = sides[side];
        // The position is subtracted first because a direction transform applies no translation.
        // With unrotated, unscaled objects at (5, 0, 0) and (3, 0, 0), world anchor (5, 1, 0)
        // becomes (0, 1, 0) and (2, 1, 0).
        if (which & kJointFrameAnchor)
            desc.localAnchor[slot] = transform ? LocalOf(transform, worldAnchor - transform->GetPosition())
                                               : ToKit(worldAnchor);
        if (which & kJointFrameAxes)
        {
            desc.localNormal[slot] = LocalOf(transform, worldNormal);
            desc.localAxis[slot] = LocalOf(transform, worldAxis);
        }
    }
}

bool Joint::FinalizeDesc(KitJointDesc& desc, bool swapActors)
{
    desc.maxForce = JointBreakLimitToKit(m_BreakForce);
    desc.maxTorque = JointBreakLimitToKit(m_BreakTorque);
    // Stored as a Component pointer, so code reading it back must use that same type.
    desc.userData = static_cast<Component*>(this);

    Rigidbody* ownBody = OwnBody(*this);
    if (!ownBody)
    {
        ReleaseKitJoint();
        return false;
    }
    const int ownSlot = swapActors ? 1 : 0;
    KitActor* ownActor = ActorInMainScene(*ownBody);
    // Compares with the actor already in desc, so callers run SaveLiveDesc beforehand.
    const bool ownChanged = desc.actors[ownSlot] != ownActor;
    desc.actors[ownSlot] = ownActor;

    Rigidbody* connectedBody = GetConnectedBody();
    KitActor* otherActor = connectedBody && connectedBody->IsActive() ? ActorInMainScene(*connectedBody) : nullptr;
    const bool otherChanged = desc.actors[1 - ownSlot] != otherActor;
    desc.actors[1 - ownSlot] = otherActor;

    if (ownChanged || otherChanged)
        ReleaseKitJoint();
    // Must follow the release above, which forces new frames for a new pair of actors. With the
    // same actors the frames in desc are kept, so bodies that have moved since do not shift the
    // joint's rest pose.
    if (!m_DidSetupLocalFrames || !m_Joint)
    {
        SetupLocalFrames(desc, kJointFrameAll);
        m_DidSetupLocalFrames = true;
    }
    return ownActor != nullptr;
}
