// ConfigurableJoint: the general joint (the kit's six-degree-of-freedom joint). Each of the six
// axes is locked, limited or free, with soft limits; drives pull towards target position,
// rotation and velocities per axis or, in slerp mode, with one drive on the whole rotation;
// projection settings pass to the kit. Its x axis is the axis, y the secondary axis, z their cross
// product. Configured in world space, both axes are world directions and the connected body (or
// the world) is the kit joint's first actor.
//
// Settings are stored as given and reach a live joint at once; the kit refuses what it cannot
// simulate (slerp with a locked angular axis, swing or twist limits out of range) and the live
// joint then keeps its previous settings. Main thread only.
#pragma once

#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Math/Quaternion.h"

// A stored setting whose setter also pushes every setting to the live joint.
#define ORVIK_CONFIGURABLE_JOINT_SETTING(Type, Name)                                                                   \
    const Type& Get##Name() const                                                                                      \
    {                                                                                                                  \
        return m_##Name;                                                                                               \
    }                                                                                                                  \
    void Set##Name(const Type& value)                                                                                  \
    {                                                                                                                  \
        m_##Name = value;                                                                                              \
        ApplySettings();                                                                                               \
    }

class ConfigurableJoint : public Joint
{
    ORVIK_DECLARE_OBJECT(ConfigurableJoint, Joint)

    Vector3f m_SecondaryAxis;
    int m_XMotion, m_YMotion, m_ZMotion; // ConfigurableJointMotion
    int m_AngularXMotion, m_AngularYMotion, m_AngularZMotion;
    SoftJointLimit m_LinearLimit; // a distance
    SoftJointLimit m_LowAngularXLimit, m_HighAngularXLimit;
    SoftJointLimit m_AngularYLimit, m_AngularZLimit;
    Vector3f m_TargetPosition;
    Vector3f m_TargetVelocity;
    JointDrive m_XDrive, m_YDrive, m_ZDrive;
    Quaternionf m_TargetRotation;
    Vector3f m_TargetAngularVelocity;
    int m_RotationDriveMode; // RotationDriveMode
    JointDrive m_AngularXDrive, m_AngularYZDrive, m_SlerpDrive;
    int m_ProjectionMode; // JointProjectionMode
    float m_ProjectionDistance;
    float m_ProjectionAngle; // degrees
    bool m_ConfiguredInWorldSpace;
    ORVIK_DECLARE_TRANSFER(ConfigurableJoint) // head, these in order, aligned after the bool, tail

public:
    ConfigurableJoint(BaseAllocator* allocator, ObjectCreationMode mode);

    void Reset() override;
    void SetAxis(const Vector3f& axis) override;
    void SetAnchor(const Vector3f& anchor) override;
    void CalculateGlobalFrame(Vector3f& worldAnchor, Vector3f& worldAxis, Vector3f& worldNormal) override;
    void Create() override;
    virtual void SetSecondaryAxis(const Vector3f& axis);
    const Vector3f& GetSecondaryAxis() const { return m_SecondaryAxis; }

    ORVIK_CONFIGURABLE_JOINT_SETTING(int, XMotion)
    ORVIK_CONFIGURABLE_JOINT_SETTING(int, YMotion)
    ORVIK_CONFIGURABLE_JOINT_SETTING(int, ZMotion)
    ORVIK_CONFIGURABLE_JOINT_SETTING(int, AngularXMotion)
    ORVIK_CONFIGURABLE_JOINT_SETTING(int, AngularYMotion)
    ORVIK_CONFIGURABLE_JOINT_SETTING(int, AngularZMotion)
    ORVIK_CONFIGURABLE_JOINT_SETTING(SoftJointLimit, LinearLimit)
    ORVIK_CONFIGURABLE_JOINT_SETTING(SoftJointLimit, LowAngularXLimit)
    ORVIK_CONFIGURABLE_JOINT_SETTING(SoftJointLimit, HighAngularXLimit)
    ORVIK_CONFIGURABLE_JOINT_SETTING(SoftJointLimit, AngularYLimit)
    ORVIK_CONFIGURABLE_JOINT_SETTING(SoftJointLimit, AngularZLimit)
    ORVIK_CONFIGURABLE_JOINT_SETTING(JointDrive, XDrive)
    ORVIK_CONFIGURABLE_JOINT_SETTING(JointDrive, YDrive)
    ORVIK_CONFIGURABLE_JOINT_SETTING(JointDrive, ZDrive)
    ORVIK_CONFIGURABLE_JOINT_SETTING(JointDrive, AngularXDrive)
    ORVIK_CONFIGURABLE_JOINT_SETTING(JointDrive, AngularYZDrive)
    ORVIK_CONFIGURABLE_JOINT_SETTING(JointDrive, SlerpDrive)
    ORVIK_CONFIGURABLE_JOINT_SETTING(int, ProjectionMode)
    ORVIK_CONFIGURABLE_JOINT_SETTING(float, ProjectionDistance)
    ORVIK_CONFIGURABLE_JOINT_SETTING(float, ProjectionAngle)
    ORVIK_CONFIGURABLE_JOINT_SETTING(int, RotationDriveMode)

    // Drive targets reach a live joint at once and touch nothing else of it.
    const Vector3f& GetTargetPosition() const { return m_TargetPosition; }
    void SetTargetPosition(const Vector3f& position);
    const Quaternionf& GetTargetRotation() const { return m_TargetRotation; }
    void SetTargetRotation(const Quaternionf& rotation);
    const Vector3f& GetTargetVelocity() const { return m_TargetVelocity; }
    void SetTargetVelocity(const Vector3f& velocity);
    const Vector3f& GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }
    void SetTargetAngularVelocity(const Vector3f& velocity);

    // Always rebuilds the kit joint from scratch (an inactive joint at its next Create).
    bool GetConfiguredInWorldSpace() const { return m_ConfiguredInWorldSpace; }
    void SetConfiguredInWorldSpace(bool worldSpace);

protected:
    ~ConfigurableJoint() override {}
    bool SwapsFrameSlots() const override { return m_ConfiguredInWorldSpace; }

private:
    void ResetSettings();
    // Every stored setting into the descriptor.
    void SetupD6Desc(KitD6JointDesc& desc) const;
    void ApplySettings();
};
