// CharacterJoint: a ball-and-socket joint for limbs (the kit's six-degree-of-freedom joint, linear
// motion locked, angular motion limited): twist about the axis between a low and a high limit,
// swing about the swing axis and about their cross product within one limit each, and a rotation
// drive (its mode selects the kit drive type) towards a target rotation in world terms.
//
// Loading clamps twist limits to [-180, 180] and swing limits to [0, 180]; scripts' values are not
// clamped, and the kit refuses what lies out of its range (the live joint stays as it was).
// Main thread only.
#pragma once

#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Math/Quaternion.h"

class CharacterJoint : public Joint
{
    ORVIK_DECLARE_OBJECT(CharacterJoint, Joint)

    Vector3f m_SwingAxis;
    SoftJointLimit m_LowTwistLimit;
    SoftJointLimit m_HighTwistLimit;
    SoftJointLimit m_Swing1Limit;
    SoftJointLimit m_Swing2Limit;
    ORVIK_DECLARE_TRANSFER(CharacterJoint) // head, swing axis, the four limits, tail

public:
    CharacterJoint(BaseAllocator* allocator, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;
    void SetAxis(const Vector3f& axis) override;
    void SetAnchor(const Vector3f& anchor) override;
    void CalculateGlobalFrame(Vector3f& worldAnchor, Vector3f& worldAxis, Vector3f& worldNormal) override;
    void Create() override;
    virtual void SetSwingAxis(const Vector3f& axis);

    const Vector3f& GetSwingAxis() const { return m_SwingAxis; }
    const SoftJointLimit& GetLowTwistLimit() const { return m_LowTwistLimit; }
    const SoftJointLimit& GetHighTwistLimit() const { return m_HighTwistLimit; }
    const SoftJointLimit& GetSwing1Limit() const { return m_Swing1Limit; }
    const SoftJointLimit& GetSwing2Limit() const { return m_Swing2Limit; }
    void SetLowTwistLimit(const SoftJointLimit& limit);
    void SetHighTwistLimit(const SoftJointLimit& limit);
    void SetSwing1Limit(const SoftJointLimit& limit);
    void SetSwing2Limit(const SoftJointLimit& limit);
    const JointDrive& GetRotationDrive() const { return m_RotationDrive; }
    void SetRotationDrive(const JointDrive& drive);

    // Without a kit joint setting the target rotation changes nothing; with one it is stored
    // normalised and sent in the joint's frame.
    const Quaternionf& GetTargetRotation() const { return m_TargetRotation; }
    void SetTargetRotation(const Quaternionf& rotation);
    const Vector3f& GetTargetAngularVelocity() const { return m_TargetAngularVelocity; }
    void SetTargetAngularVelocity(const Vector3f& velocity);

protected:
    ~CharacterJoint() override {}

private:
    void ApplyTargetRotation();
    void SetDrives(KitD6JointDesc& desc) const;
    // A change of the live joint, its angular motions limited.
    template <class Change> void UpdateLimited(Change change);

    Quaternionf m_TargetRotation;
    Vector3f m_TargetAngularVelocity;
    Quaternionf m_JointFrameRotation; // turns the target rotation into the joint's frame
    JointDrive m_RotationDrive;
};

// The six-degree-of-freedom descriptors of the character and configurable joints.
void SetAngularMotions(KitD6JointDesc& desc, int motion);
