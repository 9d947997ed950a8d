// Rigidbody: the body's life cycle, settings, motion, forces and queries over its kit actor.
// Main thread.
#include "Runtime/Dynamics/Rigidbody.h"

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cmath>
#include <cstring>
#include <limits>

// Mirrors the serialized settings onto a kit actor that lives in either the main scene or the
// inactive one, and keeps actor and transform in agreement. AfterLoad creates the actor, pushes
// settings and pose, then registers m_Entry with the physics manager, whose step writes poses back
// to the transform; TransformChanged carries outside moves the other way. Changing scene means a
// new actor, so Create saves the old state and ReleaseActor drops the old actor and has its
// colliders rebuilt. Getters ask the actor first and fall back to a field or a default.
ORVIK_IMPLEMENT_CLASS(Rigidbody);
ORVIK_IMPLEMENT_CLASS_CALLBACKS(Rigidbody, &Rigidbody::InitializeClass, &Rigidbody::CleanupClass);

const float Rigidbody::kWakeCounter = 0.39999998f;

namespace
{
// Registered for kClassIDRigidbody, which is what makes the downcast valid. The change mask
// travels as the message's int.
void HandleTransformChanged(Object* receiver, int, const MessageData& data)
{
    static_cast<Rigidbody*>(receiver)->TransformChanged(TransformChangeMask::FromBits(data.GetInt()));
}

// Shared by every body between calls.
std::vector<RaycastHit> s_SweepHits;

// Finite replacement for an infinite distance: infinity times a zero direction component would be
// NaN.
const float kSweepInfinity = 1e6f;
// Capacity of the stack buffer in SweepTestAll, and so the most hits one call can return.
const size_t kMaxSweepHits = 128;

} // namespace

template <class TransferFunction> void Rigidbody::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Mass, "m_Mass", kMetaFlagSetting);
    transfer.Transfer(m_Drag, "m_Drag", kMetaFlagSetting);
    transfer.Transfer(m_AngularDrag, "m_AngularDrag", kMetaFlagSetting);
    transfer.Transfer(m_UseGravity, "m_UseGravity", kMetaFlagSetting);
    transfer.Transfer(m_IsKinematic, "m_IsKinematic");
    transfer.Transfer(m_Interpolate, "m_Interpolate");
    // The small values above leave the stream unaligned, so it is padded before m_Constraints. The
    // order of these calls is the serialized layout and must stay the same for reading and
    // writing.
    transfer.Align();
    transfer.Transfer(m_Constraints, "m_Constraints", kMetaFlagHidden);
    transfer.Transfer(m_CollisionDetection, "m_CollisionDetection");
}
ORVIK_IMPLEMENT_TRANSFER(Rigidbody);

Rigidbody::Rigidbody(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Mass(1.0f), m_Drag(0.0f), m_AngularDrag(0.05f), m_UseGravity(true),
      m_IsKinematic(false), m_Interpolate(0), m_Constraints(0), m_CollisionDetection(0), m_ActorInMainScene(false),
      m_AutomaticMassProperties(true), m_AppliedCollisionDetection(0)
{
}

Rigidbody::~Rigidbody()
{
    // The colliders are cleaned up but not rebuilt, since the body they belonged to is going away.
    ReleaseActor(false);
    // Whether or not the kit ever made an actor, nothing may keep a link to this body.
    m_Entry.interpolationNode.RemoveFromList();
    m_Entry.depthNode.RemoveFromList();
}

void Rigidbody::InitializeClass()
{
    GameObject::RegisterMessageHandler(kClassIDRigidbody, kOnTransformChanged, &HandleTransformChanged,
                                       kMessageParameterInt);
}

// Life cycle.

void Rigidbody::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    const bool active = IsActive();
    // An inactive body gets an actor too, in the inactive scene, so the setters below reach the
    // kit in either state.
    Create(active);
    // A load from file has its fields in the desc of the new actor. On other loads Create may have
    // returned early with the existing actor, so the fields have to be pushed again.
    if (!(mode & kAfterLoadFromFile))
    {
        SetIsKinematic(m_IsKinematic);
        SetMass(m_Mass);
        SetDrag(m_Drag);
        SetAngularDrag(m_AngularDrag);
        SetUseGravity(m_UseGravity);
        SetCollisionDetectionMode(m_CollisionDetection);
        SetConstraints(m_Constraints);
    }
    UpdateInterpolationNode();
    // Must come after SetIsKinematic, which clears kinematicFollowsTransform; for a kinematic body
    // this call sets it again.
    if (active)
        SetActorPoseFromTransform();
    if (!IsKinematic())
        m_Entry.kinematicFollowsTransform = false;
    if (mode & kAfterLoadJoiningActive)
    {
        if (Transform* transform = static_cast<Transform*>(GetGameObjectPtr()->FindComponentDerivedFrom(kClassIDTransform)))
            transform->SendMessageToHierarchy(kForceRecreateCollider, MessageData());
    }
    // Comes last because it needs the actor, the scene flag and the transform that Create filled
    // in.
    RegisterForPoseWriteBack();
}

void Rigidbody::Reset()
{
    Super::Reset();
    // With an actor the setters update field and kit together; without one only the fields need
    // the defaults.
    if (GetActor())
    {
        SetMass(1.0f);
        SetAngularDrag(0.05f);
        SetDrag(0.0f);
        SetConstraints(0);
        SetIsKinematic(false);
        SetUseGravity(true);
        SetCollisionDetectionMode(0);
    }
    else
    {
        m_Mass = 1.0f;
        m_Drag = 0.0f;
        m_AngularDrag = 0.05f;
        m_UseGravity = true;
        m_IsKinematic = false;
        m_Constraints = 0;
        m_CollisionDetection = 0;
        // Keeps the applied mode equal to the field, because SetCollisionDetectionMode compares
        // against the applied one.
        m_AppliedCollisionDetection = 0;
    }
    m_Interpolate = 0;
}

void Rigidbody::Deactivate(DeactivateMode mode)
{
    Super::Deactivate(mode);
    // Moves the actor to the inactive scene instead of dropping it, so its state can be carried
    // over on the next activation. When the whole game object is destroyed the move would be
    // wasted; the destructor releases the actor.
    if (mode != DeactivateMode::kGameObjectDestroyed)
        Create(false);
    // Create can return early and the destroyed case skips it, so the node is unlinked here
    // whatever happened above.
    m_Entry.depthNode.RemoveFromList();
}

void Rigidbody::SupportedMessagesDidChange(int mask)
{
    if (!GetActor())
        return;
    // Group 2 for stay messages, 1 for enter and exit alone, 0 for neither; stay wins when both
    // bits are set.
    GetActor()->SetGroup((mask & kWantsCollisionStay) ? 2 : ((mask & kWantsCollisionEnterExit) ? 1 : 0));
}

// Actor management.

void Rigidbody::Create(bool active)
{
    // An actor already in the wanted scene is kept, so AfterLoad can call this on every load.
    if (GetActor() && m_ActorInMainScene == active)
        return;
    KitScene* mainScene = GetDynamicsScene();
    KitScene* inactiveScene = GetInactiveDynamicsScene();
    PhysicsManager* manager = GetPhysicsManagerIfExists();
    if (!mainScene || !inactiveScene || !manager)
        return;
    KitActorDesc desc;
    desc.dynamic = true;
    desc.solverIterationCount = manager->GetSolverIterationCount();
    if (GetActor())
    {
        // The state must be read before ReleaseActor, which gives the actor back and nulls
        // m_Entry.actor. m_ActorInMainScene still names the old scene here, and ReleaseActor uses
        // it to pick the scene to release from, so the flag may change only afterwards.
        GetActor()->SaveBodyToDesc(desc);
        desc.solverIterationCount = GetActor()->GetSolverIterationCount();
        ReleaseActor(true);
    }
    else
    {
        desc.mass = m_Mass;
        desc.linearDamping = m_Drag;
        desc.angularDamping = m_AngularDrag;
        desc.bodyFlags = (m_UseGravity ? 0u : static_cast<uint32_t>(kKitBodyDisableGravity)) |
                         (m_IsKinematic ? static_cast<uint32_t>(kKitBodyKinematic) : 0u) |
                         (static_cast<uint32_t>(m_Constraints) & kConstraintsMask);
        desc.kinematic = m_IsKinematic;
    }
    // A reader must take this back as Component*, the exact type stored here, and downcast from
    // there.
    desc.userData = static_cast<Component*>(this);
    if (Transform* transform = static_cast<Transform*>(GetGameObjectPtr()
                                                           ? GetGameObjectPtr()->FindComponentDerivedFrom(kClassIDTransform)
                                                           : nullptr))
    {
        // Replaces any pose saved from the old actor: the transform decides where the new one
        // starts.
        const Vector3f position = transform->GetPosition();
        desc.globalPose = {ToKit(position), ToKit(transform->GetRotation())};
        m_Entry.transform = transform;
    }
    if (active)
    {
        m_Entry.actor = mainScene->CreateActor(desc);
        if (GetActor())
        {
            GameObject* gameObject = GetGameObjectPtr();
            int mask = gameObject ? gameObject->GetSupportedMessages() : 0;
            // -1 marks a mask that has not been worked out yet. Passed on as it is, it would have
            // every bit set and always put the actor in group 2.
            if (gameObject && mask == -1)
                mask = gameObject->CalculateSupportedMessages();
            SupportedMessagesDidChange(mask);
        }
        m_ActorInMainScene = true;
    }
    else
    {
        m_Entry.actor = inactiveScene->CreateActor(desc);
        m_ActorInMainScene = false;
    }
    // ReleaseActor unlinked the node and the scene may have changed, so membership is decided
    // afresh. The depth list is left to RegisterForPoseWriteBack, which AfterLoad calls.
    UpdateInterpolationNode();
}

// Appends to out without clearing it, and needs an actor: callers check first. Shapes without a
// collider are skipped.
void Rigidbody::GatherColliders(std::vector<Collider*>& out) const
{
    KitActor* actor = GetActor();
    for (size_t i = 0; i < actor->GetShapeCount(); ++i)
    {
        if (Component* collider = GetShapeCollider(actor->GetShape(i)))
            out.push_back(static_cast<Collider*>(collider));
    }
}

void Rigidbody::ReleaseActor(bool recreateColliders)
{
    if (!GetActor())
    {
        m_Entry.depthNode.RemoveFromList();
        m_Entry.interpolationNode.RemoveFromList();
        return;
    }
    // Collected up front, so that no loop walks the actor's shape list while Cleanup runs, and
    // because the same pointers are needed for the rebuild once the actor is gone.
    std::vector<Collider*> colliders;
    GatherColliders(colliders);
    for (Collider* collider : colliders)
        collider->Cleanup();
    KitScene* scene = m_ActorInMainScene ? GetDynamicsScene() : GetInactiveDynamicsScene();
    if (scene)
        scene->ReleaseActor(GetActor());
    // Cleared before the rebuild, so a collider that asks this body for its actor does not get the
    // released one.
    m_Entry.actor = nullptr;
    if (recreateColliders)
    {
        for (Collider* collider : colliders)
            collider->CreateIfActive(this);
    }
    m_Entry.interpolationNode.RemoveFromList();
    m_AppliedCollisionDetection = m_CollisionDetection;
    m_Entry.depthNode.RemoveFromList();
}

void Rigidbody::SetActorPoseFromTransform()
{
    KitActor* actor = GetActor();
    GameObject* gameObject = GetGameObjectPtr();
    if (!actor || !gameObject)
        return;
    Transform* transform = static_cast<Transform*>(gameObject->FindComponentDerivedFrom(kClassIDTransform));
    if (!transform)
        return;
    const KitPose pose = {ToKit(transform->GetPosition()), ToKit(transform->GetRotation())};
    if (IsKinematic())
    {
        // Pose and move target are set to the same value, so the body is not left with a target
        // from an earlier move.
        actor->SetGlobalPose(pose);
        actor->MoveGlobalPose(pose);
        // The transform drives the body from here on, and PhysicsPreStep skips such a body when it
        // writes poses back.
        m_Entry.kinematicFollowsTransform = true;
    }
    else
        actor->SetGlobalPose(pose);
}

// Derives the mass properties from the shapes, unless they were set by hand. The loop only asks
// whether one shape counts: the first that is neither a trigger nor a raycast probe starts the
// computation for the whole actor. With two triggers and then a box, the work happens once, at the
// box.
void Rigidbody::UpdateMassDistribution()
{
    KitActor* actor = GetActor();
    if (!m_AutomaticMassProperties || !actor)
        return;
    for (size_t i = 0; i < actor->GetShapeCount(); ++i)
    {
        KitShape* shape = actor->GetShape(i);
        if (shape->IsTrigger())
            continue;
        Component* collider = GetShapeCollider(shape);
        if (collider && collider->GetInstanceClassID() == kClassIDRaycastCollider)
            continue;
        // Density 0 leaves the total mass as the input; SetDensity passes the pair the other way
        // round.
        actor->UpdateMassFromShapes(0.0f, m_Mass);
        return;
    }
    // No shape counts, so the mass sits at the actor's origin with unit inertia whatever its size:
    // mass 5 still gets 1, 1, 1.
    actor->SetMass(m_Mass);
    actor->SetMassFramePosition({0, 0, 0});
    actor->SetMassSpaceInertia({1, 1, 1});
}

// Links the body only while it has a mode other than 0 and an actor in the main scene, and unlinks
// it otherwise. Call it after a change to any of these. The IsInList test keeps a linked node
// where it is.
void Rigidbody::UpdateInterpolationNode()
{
    m_Entry.interpolation = m_Interpolate;
    PhysicsManager* manager = GetPhysicsManagerIfExists();
    if (m_Interpolate != 0 && m_ActorInMainScene && GetActor() && manager)
    {
        if (!m_Entry.interpolationNode.IsInList())
            manager->AddBodyToInterpolationList(m_Entry);
    }
    else
        m_Entry.interpolationNode.RemoveFromList();
}

void Rigidbody::RegisterForPoseWriteBack()
{
    // Unlinking first lets a repeated call file the body anew under its current depth.
    // PhysicsPreStep walks the lists from depth 0 up, so a body under the wrong depth could be
    // written before its parent.
    m_Entry.depthNode.RemoveFromList();
    PhysicsManager* manager = GetPhysicsManagerIfExists();
    if (!m_ActorInMainScene || !GetActor() || !m_Entry.transform || !manager)
        return;
    manager->AddBodyToDepthList(m_Entry.transform->GetDepth(), m_Entry);
}

void Rigidbody::TransformChanged(TransformChangeMask changeMask)
{
    KitActor* actor = GetActor();
    if (!actor || !m_Entry.transform)
        return;
    const bool kinematic = actor->IsKinematic();
    PhysicsManager* manager = GetPhysicsManagerIfExists();
    // The step and the interpolation switch these messages off while they write poses. Without
    // this test an interpolated pose would be fed back into the actor as if someone had moved it.
    // Sleeping bodies still pass, because those writers skip them and the change must come from
    // elsewhere.
    if (manager && !manager->GetColliderTransformMessages() && !kinematic && !actor->IsSleeping())
        return;
    // Position and rotation together, or any scale change, refresh the full pose. Otherwise only
    // the changed half is taken from the transform and the other half stays as the actor has it,
    // so a pure move does not disturb the simulated rotation.
    const bool whole =
        changeMask.HasAll(Transform::kPositionAndRotationChanged) || changeMask.HasAny(Transform::kScaleChanged);
    const bool rotation = !whole && changeMask.HasAny(Transform::kRotationChanged);
    const bool position = !whole && !rotation && changeMask.HasAny(Transform::kPositionChanged);
    if (!whole && !rotation && !position)
        return;
    Transform& transform = *m_Entry.transform;
    KitPose pose = actor->GetGlobalPose();
    if (whole || position)
        pose.position = ToKit(transform.GetPosition());
    if (whole || rotation)
        pose.rotation = ToKit(transform.GetRotation());
    if (kinematic)
    {
        // An animation that animates physics moves the body only through its target.
        if (!(changeMask & Transform::kAnimatedChanged))
            actor->SetGlobalPose(pose);
        actor->MoveGlobalPose(pose);
        m_Entry.kinematicFollowsTransform = true;
    }
    else
    {
        actor->SetGlobalPose(pose);
        // Makes InterpolateBodies leave the body alone until the next fixed step clears the flag.
        // Otherwise a jump from x 0 to x 10 would be drawn at 5 when half a step has passed.
        if (m_Entry.interpolationNode.IsInList())
            m_Entry.teleported = true;
    }
}

// Settings.

void Rigidbody::SetMass(float mass)
{
    // The field comes first because UpdateMassDistribution reads it. Without an actor that call
    // returns at once and the value waits for Create.
    m_Mass = mass;
    if (m_AutomaticMassProperties)
        UpdateMassDistribution();
    else if (GetActor())
        GetActor()->SetMass(mass);
}

float Rigidbody::GetMass() const
{
    return GetActor() ? GetActor()->GetMass() : m_Mass;
}

void Rigidbody::SetDrag(float drag)
{
    m_Drag = drag;
    if (GetActor())
        GetActor()->SetLinearDamping(drag);
}

float Rigidbody::GetDrag() const
{
    return GetActor() ? GetActor()->GetLinearDamping() : m_Drag;
}

void Rigidbody::SetAngularDrag(float drag)
{
    m_AngularDrag = drag;
    if (GetActor())
        GetActor()->SetAngularDamping(drag);
}

float Rigidbody::GetAngularDrag() const
{
    return GetActor() ? GetActor()->GetAngularDamping() : m_AngularDrag;
}

void Rigidbody::SetUseGravity(bool use)
{
    if (KitActor* actor = GetActor())
    {
        actor->SetGravityEnabled(use);
        // A sleeping body would otherwise hang in place after gravity is switched on. Switching it
        // off wakes nothing.
        if (use)
            Wake();
    }
    m_UseGravity = use;
}

bool Rigidbody::GetUseGravity() const
{
    return GetActor() ? GetActor()->IsGravityEnabled() : m_UseGravity;
}

void Rigidbody::SetIsKinematic(bool kinematic)
{
    if (GetActor())
        GetActor()->SetKinematic(kinematic);
    m_IsKinematic = kinematic;
    UpdateInterpolationNode();
    // The step writes this body's pose to its transform again until the transform is next moved
    // from outside.
    m_Entry.kinematicFollowsTransform = false;
}

bool Rigidbody::IsKinematic() const
{
    return GetActor() ? GetActor()->IsKinematic() : m_IsKinematic;
}

void Rigidbody::SetConstraints(int constraints)
{
    if (GetActor())
        GetActor()->SetFrozenAxes(static_cast<uint32_t>(constraints) & kConstraintsMask);
    m_Constraints = constraints & kConstraintsMask;
}

int Rigidbody::GetConstraints() const
{
    return GetActor() ? static_cast<int>(GetActor()->GetFrozenAxes()) : m_Constraints;
}

void Rigidbody::SetFreezeRotation(bool freeze)
{
    // 143 clears bits 4 to 6 and keeps the low four: constraints of 126 become 14. The current
    // value comes from GetConstraints, so the other frozen axes survive.
    SetConstraints(freeze ? (GetConstraints() | kFreezeRotation) : (GetConstraints() & 143));
}

bool Rigidbody::GetFreezeRotation() const
{
    // True only when every bit of kFreezeRotation is set; a body with some rotation axes frozen
    // answers false.
    return (GetConstraints() & kFreezeRotation) == kFreezeRotation;
}

void Rigidbody::SetCollisionDetectionMode(int mode)
{
    // Compared with the applied mode, not the field: after a load m_CollisionDetection already
    // holds the new value, and comparing with it would skip the rebuild. With 2 loaded and 0
    // applied, the colliders are recreated.
    if (mode == m_AppliedCollisionDetection)
        return;
    m_CollisionDetection = mode;
    m_AppliedCollisionDetection = mode;
    if (!GetActor())
        return;
    // Gathered into a copy first, because recreating colliders can change the shape list being
    // walked.
    std::vector<Collider*> colliders;
    GatherColliders(colliders);
    for (Collider* collider : colliders)
        collider->Recreate();
}

void Rigidbody::SetInterpolation(int interpolation)
{
    // InterpolateBodies treats 1 as a blend between the last two fixed poses and 2 as a projection
    // ahead by velocity. The value is cut to one byte, so 256 would become 0.
    m_Interpolate = static_cast<uint8_t>(interpolation);
    UpdateInterpolationNode();
}

// Pose.

Vector3f Rigidbody::GetPosition() const
{
    // The simulated pose, which can differ from the transform's while interpolation is drawing the
    // body.
    return GetActor() ? FromKit(GetActor()->GetGlobalPose().position) : Vector3f(0, 0, 0);
}

Quaternionf Rigidbody::GetRotation() const
{
    return GetActor() ? FromKit(GetActor()->GetGlobalPose().rotation) : Quaternionf::identity();
}

// Puts the body at the pose at once; needs an actor. A kinematic body gets a matching target and
// drops kinematicFollowsTransform, so the step copies the new pose to the transform. A dynamic one
// is marked teleported, so it is not drawn sliding from its old place.
void Rigidbody::Teleport(const KitPose& pose)
{
    KitActor* actor = GetActor();
    if (actor->IsKinematic())
    {
        actor->SetGlobalPose(pose);
        actor->MoveGlobalPose(pose);
        m_Entry.kinematicFollowsTransform = false;
    }
    else
    {
        if (m_Entry.interpolationNode.IsInList())
            m_Entry.teleported = true;
        actor->SetGlobalPose(pose);
    }
}

// Unlike Teleport, gives a kinematic body only a target, and leaves a dynamic body's teleported
// flag alone, so interpolation still blends towards the new pose. Needs an actor.
void Rigidbody::MoveTo(const KitPose& pose)
{
    KitActor* actor = GetActor();
    if (actor->IsKinematic())
    {
        actor->MoveGlobalPose(pose);
        m_Entry.kinematicFollowsTransform = false;
    }
    else
        actor->SetGlobalPose(pose);
}

void Rigidbody::SetPosition(const Vector3f& position)
{
    if (!GetActor())
        return;
    // Starting from the actor's pose keeps its rotation unchanged.
    KitPose pose = GetActor()->GetGlobalPose();
    pose.position = ToKit(position);
    Teleport(pose);
}

void Rigidbody::SetRotation(const Quaternionf& rotation)
{
    if (!GetActor())
        return;
    KitPose pose = GetActor()->GetGlobalPose();
    pose.rotation = ToKit(rotation);
    Teleport(pose);
}

void Rigidbody::MovePosition(const Vector3f& position)
{
    if (!GetActor())
        return;
    KitPose pose = GetActor()->GetGlobalPose();
    pose.position = ToKit(position);
    MoveTo(pose);
}

void Rigidbody::MoveRotation(const Quaternionf& rotation)
{
    if (!GetActor())
        return;
    KitPose pose = GetActor()->GetGlobalPose();
    // Through the kit's 3x3 orientation, as the kit stores it.
    pose.rotation = ToKit(MatrixToQuaternion(QuaternionToMatrix3x3(rotation)));
    MoveTo(pose);
}

// Velocity.

Vector3f Rigidbody::GetVelocity() const
{
    return GetActor() ? FromKit(GetActor()->GetLinearVelocity()) : Vector3f(0, 0, 0);
}

void Rigidbody::SetVelocity(const Vector3f& velocity)
{
    if (GetActor())
        GetActor()->SetLinearVelocity(ToKit(velocity));
}

Vector3f Rigidbody::GetAngularVelocity() const
{
    return GetActor() ? FromKit(GetActor()->GetAngularVelocity()) : Vector3f(0, 0, 0);
}

void Rigidbody::SetAngularVelocity(const Vector3f& velocity)
{
    if (GetActor())
        GetActor()->SetAngularVelocity(ToKit(velocity));
}

Vector3f Rigidbody::GetPointVelocity(const Vector3f& worldPoint) const
{
    return GetActor() ? FromKit(GetActor()->GetPointVelocity(ToKit(worldPoint))) : Vector3f(0, 0, 0);
}

Vector3f Rigidbody::GetRelativePointVelocity(const Vector3f& localPoint) const
{
    return GetActor() ? FromKit(GetActor()->GetLocalPointVelocity(ToKit(localPoint))) : Vector3f(0, 0, 0);
}

void Rigidbody::SetMaxAngularVelocity(float value)
{
    if (GetActor())
        GetActor()->SetMaxAngularVelocity(value);
}

float Rigidbody::GetMaxAngularVelocity() const
{
    if (!GetActor())
        return 0.0f;
    const float own = GetActor()->GetMaxAngularVelocity();
    PhysicsManager* manager = GetPhysicsManagerIfExists();
    // A negative value on the actor means it has no limit of its own: -1 with a manager limit of 7
    // returns 7.
    return own >= 0.0f || !manager ? own : manager->GetMaxAngularVelocity();
}

// Forces.

void Rigidbody::AddForce(const Vector3f& force, int mode)
{
    // Forces on a kinematic body are dropped here, as in the other force methods, and so is a call
    // before the actor exists.
    if (KitActor* actor = GetActor(); actor && !actor->IsKinematic())
        actor->AddForce(ToKit(force), mode, true);
}

void Rigidbody::AddRelativeForce(const Vector3f& force, int mode)
{
    if (KitActor* actor = GetActor(); actor && !actor->IsKinematic())
        actor->AddLocalForce(ToKit(force), mode, true);
}

void Rigidbody::AddTorque(const Vector3f& torque, int mode)
{
    if (KitActor* actor = GetActor(); actor && !actor->IsKinematic())
        actor->AddTorque(ToKit(torque), mode, true);
}

void Rigidbody::AddRelativeTorque(const Vector3f& torque, int mode)
{
    if (KitActor* actor = GetActor(); actor && !actor->IsKinematic())
        actor->AddLocalTorque(ToKit(torque), mode, true);
}

void Rigidbody::AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode)
{
    if (KitActor* actor = GetActor(); actor && !actor->IsKinematic())
        actor->AddForceAtPosition(ToKit(force), ToKit(position), mode, true);
}

// Pushes the body away from a centre with a force that fades linearly to zero at the radius. Force
// 100, radius 10 and a nearest point 4 away give a falloff of 0.6 and a push of 60. The upwards
// modifier lowers the apparent centre, which tilts the push upwards without changing the falloff.
void Rigidbody::AddExplosionForce(float force, const Vector3f& center, float radius, float upwardsModifier, int mode)
{
    if (!GetActor())
        return;
    const Vector3f shiftedCenter = center - Vector3f(0.0f, upwardsModifier, 0.0f);
    Vector3f closest;
    float sqrDistance;
    ClosestPointOnBounds(center, closest, sqrDistance);
    if (upwardsModifier != 0.0f)
    {
        // The distance to the shifted centre is discarded on purpose: the falloff keeps using the
        // true centre, while the point of attack and the direction use the shifted one.
        float unused;
        ClosestPointOnBounds(shiftedCenter, closest, unused);
    }
    float falloff = 1.0f;
    // A radius of zero or less means full force at any distance, and this test also avoids
    // dividing by it.
    if (radius > 0.00001f)
    {
        const float ratio = std::sqrt(sqrDistance) / radius;
        falloff = 1.0f - (ratio < 0.0f ? 0.0f : (ratio > 1.0f ? 1.0f : ratio));
    }
    Vector3f direction = closest - shiftedCenter;
    const float length = Magnitude(direction);
    // When the centre lies on the nearest point there is no direction to normalize, so the push
    // goes straight up.
    direction = length > 0.00001f ? direction / length : Vector3f(0.0f, 1.0f, 0.0f);
    AddForceAtPosition(direction * force * falloff, closest, mode);
}

// Mass properties.

Vector3f Rigidbody::GetCenterOfMass() const
{
    return GetActor() ? FromKit(GetActor()->GetMassFrame().position) : Vector3f(0, 0, 0);
}

void Rigidbody::SetCenterOfMass(const Vector3f& center)
{
    if (GetActor())
        GetActor()->SetMassFramePosition(ToKit(center));
    // From now on SetMass changes the mass alone and UpdateMassDistribution returns at once, so
    // this centre is not overwritten when shapes change.
    m_AutomaticMassProperties = false;
}

Vector3f Rigidbody::GetWorldCenterOfMass() const
{
    return GetActor() ? FromKit(GetActor()->GetCenterOfMassGlobalPosition()) : Vector3f(0, 0, 0);
}

Vector3f Rigidbody::GetInertiaTensor() const
{
    return GetActor() ? FromKit(GetActor()->GetMassSpaceInertia()) : Vector3f(0, 0, 0);
}

void Rigidbody::SetInertiaTensor(const Vector3f& tensor)
{
    m_AutomaticMassProperties = false;
    if (GetActor())
        GetActor()->SetMassSpaceInertia(ToKit(tensor));
}

Quaternionf Rigidbody::GetInertiaTensorRotation() const
{
    if (!GetActor())
        return Quaternionf::identity();
    // The kit keeps the mass frame as a 3x3 orientation; back by the trace method.
    return MatrixToQuaternion(QuaternionToMatrix3x3(FromKit(GetActor()->GetMassFrame().rotation)));
}

void Rigidbody::SetInertiaTensorRotation(const Quaternionf& rotation)
{
    m_AutomaticMassProperties = false;
    // Going through the matrix gives q and -q, which are the same rotation, one common quaternion.
    if (GetActor())
        GetActor()->SetMassFrameRotation(ToKit(MatrixToQuaternion(QuaternionToMatrix3x3(rotation))));
}

void Rigidbody::SetDensity(float density)
{
    // The mass follows from the shapes' volume. m_Mass is not touched, but GetMass reports the
    // result because it asks the actor.
    if (GetActor())
        GetActor()->UpdateMassFromShapes(density, 0.0f);
}

// Sleep and solver.

void Rigidbody::Wake()
{
    if (GetActor())
        GetActor()->WakeUp(kWakeCounter);
}

void Rigidbody::Sleep()
{
    if (GetActor())
        GetActor()->PutToSleep();
}

void Rigidbody::WakeUp()
{
    Wake();
}

bool Rigidbody::IsSleeping() const
{
    return GetActor() ? GetActor()->IsSleeping() : false;
}

void Rigidbody::SetSleepVelocity(float value)
{
    if (GetActor())
        GetActor()->SetSleepLinearVelocity(value);
}

float Rigidbody::GetSleepVelocity() const
{
    return GetActor() ? GetActor()->GetSleepLinearVelocity() : 0.0f;
}

void Rigidbody::SetSleepAngularVelocity(float value)
{
    if (GetActor())
        GetActor()->SetSleepAngularVelocity(value);
}

float Rigidbody::GetSleepAngularVelocity() const
{
    return GetActor() ? GetActor()->GetSleepAngularVelocity() : 0.0f;
}

void Rigidbody::SetSolverIterationCount(int count)
{
    if (GetActor())
        GetActor()->SetSolverIterationCount(count);
}

int Rigidbody::GetSolverIterationCount() const
{
    PhysicsManager* manager = GetPhysicsManagerIfExists();
    // Without an actor this is the count that Create would give a new one.
    return GetActor() ? GetActor()->GetSolverIterationCount() : (manager ? manager->GetSolverIterationCount() : 0);
}

// Collision switches.

bool Rigidbody::GetDetectCollisions() const
{
    // The kit flag says disabled, so the answer is inverted; a body without an actor reports true.
    return !GetActor() || (GetActor()->GetActorFlags() & kKitActorDisableCollision) == 0;
}

void Rigidbody::SetDetectCollisions(bool detect)
{
    if (KitActor* actor = GetActor())
    {
        // Read, change one bit and write back, so the other actor flags keep their values. Without
        // an actor the request is not remembered.
        const uint32_t flags = actor->GetActorFlags();
        actor->SetActorFlags(detect ? (flags & ~static_cast<uint32_t>(kKitActorDisableCollision))
                                    : (flags | kKitActorDisableCollision));
    }
}

bool Rigidbody::GetUseConeFriction() const
{
    return !GetActor() || (GetActor()->GetActorFlags() & kKitActorConeFriction) == 0;
}

void Rigidbody::SetUseConeFriction(bool use)
{
    if (KitActor* actor = GetActor())
    {
        const uint32_t flags = actor->GetActorFlags();
        actor->SetActorFlags(use ? (flags & ~static_cast<uint32_t>(kKitActorConeFriction))
                                 : (flags | kKitActorConeFriction));
    }
}

// Queries.

void Rigidbody::ClosestPointOnBounds(const Vector3f& point, Vector3f& closest, float& sqrDistance) const
{
    KitActor* actor = GetActor();
    // Without shapes there are no bounds, so the centre of mass serves as the nearest point.
    if (!actor || actor->GetShapeCount() == 0)
    {
        closest = GetWorldCenterOfMass();
        sqrDistance = SqrMagnitude(point - closest);
        return;
    }
    sqrDistance = std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < actor->GetShapeCount(); ++i)
    {
        KitVec3 lo = {3.4028235e38f, 3.4028235e38f, 3.4028235e38f};
        KitVec3 hi = {-3.4028235e38f, -3.4028235e38f, -3.4028235e38f};
        actor->GetShape(i)->GetWorldBounds(lo, hi);
        const Vector3f min = FromKit(lo), max = FromKit(hi);
        // AABB takes a centre and half sizes: bounds from 1 to 5 give centre 3 and extent 2. The
        // boxes are world aligned, so the result may lie outside the real surface of a rotated
        // shape. Triggers are included.
        const AABB box((min + max) * 0.5f, (max - min) * 0.5f);
        Vector3f candidate;
        float candidateDistance;
        box.ClosestPoint(point, &candidate, &candidateDistance);
        // Strictly less, so of two equally near shapes the earlier one wins.
        if (candidateDistance < sqrDistance)
        {
            sqrDistance = candidateDistance;
            closest = candidate;
        }
    }
}

bool Rigidbody::SweepTest(const Vector3f& direction, float distance, RaycastHit& hit)
{
    KitActor* actor = GetActor();
    if (!actor)
        return false;
    // The product below is the displacement to sweep, so direction should have unit length: a
    // direction of length 2 would sweep twice the distance.
    if (distance == std::numeric_limits<float>::infinity())
        distance = kSweepInfinity;
    KitSweepHit kitHit;
    if (actor->LinearSweep(ToKit(direction * distance), kKitSweepStatics | kKitSweepDynamics, &kitHit, 1) == 0)
        return false;
    RaycastHitFromKitSweep(kitHit, distance, hit);
    return true;
}

const std::vector<RaycastHit>& Rigidbody::SweepTestAll(const Vector3f& direction, float distance)
{
    // Cleared before the actor test, so a body without an actor returns an empty list and not the
    // hits of an earlier call. The returned reference is valid only until the next SweepTestAll on
    // any body; copy it to keep the hits.
    s_SweepHits.clear();
    KitActor* actor = GetActor();
    if (!actor)
        return s_SweepHits;
    if (distance == std::numeric_limits<float>::infinity())
        distance = kSweepInfinity;
    KitSweepHit kitHits[kMaxSweepHits];
    // kKitSweepAllHits asks for every hit along the way, where SweepTest has room for one. Hits
    // that do not fit into the buffer are not reported.
    const size_t count = actor->LinearSweep(ToKit(direction * distance),
                                            kKitSweepStatics | kKitSweepDynamics | kKitSweepAllHits, kitHits,
                                            kMaxSweepHits);
    s_SweepHits.resize(count);
    for (size_t i = 0; i < count; ++i)
        RaycastHitFromKitSweep(kitHits[i], distance, s_SweepHits[i]);
    return s_SweepHits;
}
