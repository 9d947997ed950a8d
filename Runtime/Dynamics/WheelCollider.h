// WheelCollider: a collider whose kit shape is a raycast wheel on the actor of the Rigidbody on its
// game object or an ancestor (without one: an error and no shape). It keeps radius, suspension
// travel and spring, mass and the two friction curves; motor torque, brake torque and steering live
// only in the kit shape (0 without one, and back to 0 when the shape is made again). Only the y
// scale sizes the wheel. Every change that reaches the shape wakes its body.
//
// The kit wheel runs with flags 6: lateral slip is the contact point's sideways speed and
// longitudinal slip the rim speed minus the ground speed, both in metres per second, and the
// suspension pushes along the wheel's up axis.
//
// Threads: main thread only.
#pragma once

#include "Runtime/Dynamics/Collider.h"
#include "Runtime/Dynamics/JointValueTypes.h"

#include <cstddef>

// What the wheel stands on. The engine names the touched collider; the managed WheelHit is the
// same record with the collider's wrapper in its place (LP64: 72 bytes, the reference at 64).
template <class ColliderReference> struct WheelHitRecord
{
    Vector3f point;
    Vector3f normal;
    Vector3f forwardDir;
    Vector3f sidewaysDir;
    float force;
    float forwardSlip;
    float sidewaysSlip;
    ColliderReference collider;
};
typedef WheelHitRecord<Component*> WheelHit;
static_assert(sizeof(WheelHit) == 72 && offsetof(WheelHit, collider) == 64,
              "WheelHit crosses to scripts with this layout");

class WheelCollider : public Collider
{
    ORVIK_DECLARE_OBJECT(WheelCollider, Collider)

    Vector3f m_Center;
    float m_Radius;
    float m_SuspensionDistance;
    JointSpring m_SuspensionSpring;
    float m_Mass;
    WheelFrictionCurve m_ForwardFriction;
    WheelFrictionCurve m_SidewaysFriction;
    ORVIK_DECLARE_TRANSFER(WheelCollider) // the Collider's own fields are not written

public:
    static const char* const kNoRigidbodyError;

    WheelCollider(BaseAllocator* allocator, ObjectCreationMode mode);

    void AfterLoad(AfterLoadMode mode) override;
    void Reset() override;
    void ResetForAddedComponent() override;
    void Create(Rigidbody* ignoreRigidbody) override;
    void ScaleChanged() override;
    bool CalculateShapePose(Transform& colliderTransform, Transform& actorTransform, Matrix4x4f& pose) override;
    void TransformChanged(TransformChangeMask changeMask) override;
    void UpdateStaticActorPose() override;

    const Vector3f& GetCenter() const { return m_Center; }
    void SetCenter(const Vector3f& center);
    float GetRadius() const { return m_Radius; }
    void SetRadius(float radius);
    float GetSuspensionDistance() const { return m_SuspensionDistance; }
    void SetSuspensionDistance(float distance);
    const JointSpring& GetSuspensionSpring() const { return m_SuspensionSpring; }
    void SetSuspensionSpring(const JointSpring& spring);
    float GetMass() const { return m_Mass; }
    void SetMass(float mass); // stored no lower than 1e-5
    const WheelFrictionCurve& GetForwardFriction() const { return m_ForwardFriction; }
    void SetForwardFriction(const WheelFrictionCurve& curve);
    const WheelFrictionCurve& GetSidewaysFriction() const { return m_SidewaysFriction; }
    void SetSidewaysFriction(const WheelFrictionCurve& curve);

    // Kit-held; without a shape the setters do nothing and the getters give 0.
    float GetMotorTorque() const;
    void SetMotorTorque(float torque);
    float GetBrakeTorque() const;
    void SetBrakeTorque(float torque);
    float GetSteerAngle() const; // degrees
    void SetSteerAngle(float degrees);
    bool GetIsGrounded() const;
    float GetRpm() const;
    // False (hit untouched) without a shape or contact.
    bool GetGroundHit(WheelHit& hit) const;

    KitWheel* GetKitWheel() const { return KitWheel::Of(m_Shape); }

protected:
    ~WheelCollider() override {}

private:
    // A radius or travel at the y scale, at least the kit's 1e-5.
    float ScaledByY(float length) const;
    void Wake() const;
};
