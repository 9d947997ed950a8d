// Rigidbody: the component that makes a game object a simulated body. It owns one dynamic kit
// actor, in the main scene while its game object is active and in the never-stepped inactive
// scene otherwise; colliders on the object and its descendants add their shapes to it. The body
// keeps its serialized settings, pushes them to the actor, follows its Transform when scripts or
// animations move it, and takes part in the physics manager's write-back (by transform depth) and
// interpolation through its PhysicsBodyEntry.
//
// Kit-backed getters (mass, drag, gravity, kinematic, constraints) read the actor; interpolation
// and the collision-detection mode read the stored fields.
//
// Threads: main thread only; the kit is called between simulation steps.
#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Graphics/TransformChange.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

#include <vector>

class Collider;

class Rigidbody : public Component
{
    ORVIK_DECLARE_OBJECT(Rigidbody, Component)

    float m_Mass;
    float m_Drag;
    float m_AngularDrag;
    bool m_UseGravity;
    bool m_IsKinematic;
    uint8_t m_Interpolate;    // 0 none, 1 interpolate, 2 extrapolate; then aligned to 4
    int m_Constraints;        // frozen axes, the kKitBodyFrozenAxes bits
    int m_CollisionDetection; // 0 discrete, 1 continuous, 2 continuous against moving bodies too
    ORVIK_DECLARE_TRANSFER(Rigidbody)

public:
    // The wake counter of every wake-up the body asks for: 0.39999998 (0x3ECCCCCC).
    static const float kWakeCounter;
    static const int kConstraintsMask = 126;
    static const int kFreezeRotation = 112;

    Rigidbody(BaseAllocator* allocator, ObjectCreationMode mode);

    static void InitializeClass();
    static void CleanupClass() {}

    void AfterLoad(AfterLoadMode mode) override;
    void Reset() override;
    void SupportedMessagesDidChange(int mask) override;
    void Deactivate(DeactivateMode mode) override;

    // Actor management (colliders and joints call these).
    // Makes sure the actor exists, in the main scene when active, else in the inactive scene; a
    // move between scenes carries the body state (velocities among it) over.
    void Create(bool active);
    // Drops the colliders' shapes and the actor; with recreateColliders, active colliders attach
    // again to the next body up the hierarchy or become static.
    void ReleaseActor(bool recreateColliders);
    void SetActorPoseFromTransform();
    void UpdateMassDistribution();
    void UpdateInterpolationNode();
    void RegisterForPoseWriteBack();
    // The "OnTransformChanged" handler.
    void TransformChanged(TransformChangeMask changeMask);

    KitActor* GetActor() const { return m_Entry.actor; }
    bool IsActorInMainScene() const { return m_ActorInMainScene; }
    int GetCollisionDetectionStored() const { return m_CollisionDetection; }
    bool HasInterpolationRecord() const { return m_Entry.interpolationNode.IsInList(); }
    bool IsInWriteBackList() const { return m_Entry.depthNode.IsInList(); }
    bool IsKinematicFollowingTransform() const { return m_Entry.kinematicFollowsTransform; }
    bool IsTeleported() const { return m_Entry.teleported; }

    // Settings.
    void SetMass(float mass);
    float GetMass() const;
    void SetDrag(float drag);
    float GetDrag() const;
    void SetAngularDrag(float drag);
    float GetAngularDrag() const;
    void SetUseGravity(bool use);
    bool GetUseGravity() const;
    void SetIsKinematic(bool kinematic);
    bool IsKinematic() const;
    void SetConstraints(int constraints);
    int GetConstraints() const;
    void SetFreezeRotation(bool freeze);
    bool GetFreezeRotation() const;
    void SetCollisionDetectionMode(int mode);
    int GetCollisionDetectionMode() const { return m_CollisionDetection; }
    void SetInterpolation(int interpolation);
    int GetInterpolation() const { return m_Interpolate; }

    // Pose, world space.
    Vector3f GetPosition() const;
    Quaternionf GetRotation() const;
    // A teleport: marks the interpolation record so the new pose shows at once.
    void SetPosition(const Vector3f& position);
    void SetRotation(const Quaternionf& rotation);
    // A kinematic body moves there in the next step; a dynamic one teleports without the mark.
    void MovePosition(const Vector3f& position);
    void MoveRotation(const Quaternionf& rotation);

    // Velocity.
    Vector3f GetVelocity() const;
    void SetVelocity(const Vector3f& velocity);
    Vector3f GetAngularVelocity() const;
    void SetAngularVelocity(const Vector3f& velocity); // radians per second
    Vector3f GetPointVelocity(const Vector3f& worldPoint) const;
    Vector3f GetRelativePointVelocity(const Vector3f& localPoint) const;
    void SetMaxAngularVelocity(float value);
    float GetMaxAngularVelocity() const;

    // Forces (kit force modes; a kinematic body ignores them and stays asleep).
    void AddForce(const Vector3f& force, int mode);
    void AddRelativeForce(const Vector3f& force, int mode);
    void AddTorque(const Vector3f& torque, int mode);
    void AddRelativeTorque(const Vector3f& torque, int mode);
    void AddForceAtPosition(const Vector3f& force, const Vector3f& position, int mode);
    void AddExplosionForce(float force, const Vector3f& center, float radius, float upwardsModifier, int mode);

    // Mass properties. Setting the centre, inertia or its rotation ends automatic mass for good.
    Vector3f GetCenterOfMass() const;
    void SetCenterOfMass(const Vector3f& center);
    Vector3f GetWorldCenterOfMass() const;
    Vector3f GetInertiaTensor() const;
    void SetInertiaTensor(const Vector3f& tensor);
    Quaternionf GetInertiaTensorRotation() const;
    void SetInertiaTensorRotation(const Quaternionf& rotation);
    void SetDensity(float density);
    bool HasAutomaticMassProperties() const { return m_AutomaticMassProperties; }

    // Sleep and solver.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    void SetSleepVelocity(float value);
    float GetSleepVelocity() const;
    void SetSleepAngularVelocity(float value);
    float GetSleepAngularVelocity() const;
    void SetSolverIterationCount(int count);
    int GetSolverIterationCount() const;

    // Collision switches; true without an actor.
    bool GetDetectCollisions() const;
    void SetDetectCollisions(bool detect);
    bool GetUseConeFriction() const;
    void SetUseConeFriction(bool use);

    // Queries.
    void ClosestPointOnBounds(const Vector3f& point, Vector3f& closest, float& sqrDistance) const;
    // direction is a unit vector; +infinity sweeps 1e6.
    bool SweepTest(const Vector3f& direction, float distance, RaycastHit& hit);
    // The hits of the last call, shared by every body until the next call.
    const std::vector<RaycastHit>& SweepTestAll(const Vector3f& direction, float distance);

protected:
    ~Rigidbody() override;

private:
    void Wake();
    // A teleport (kinematic bodies also get it as their target); a move to the pose.
    void Teleport(const KitPose& pose);
    void MoveTo(const KitPose& pose);
    void GatherColliders(std::vector<Collider*>& out) const;

    PhysicsBodyEntry m_Entry; // the actor, the write-back and interpolation links
    bool m_ActorInMainScene;
    bool m_AutomaticMassProperties;
    int m_AppliedCollisionDetection;
};
