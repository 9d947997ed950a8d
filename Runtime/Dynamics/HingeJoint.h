// HingeJoint: two bodies turning about one axis only (the kit's revolute joint), with an optional
// spring towards a target angle, motor towards a target angular velocity and angle limits, each
// with its own switch. Degrees here, radians at the kit (JointDegreesToRadians). The setters reach
// a live kit joint whether or not the joint is active. Main thread only.
#pragma once

#include "Runtime/Dynamics/Joint.h"

class HingeJoint : public Joint
{
    ORVIK_DECLARE_OBJECT(HingeJoint, Joint)

    JointLimits m_Limits;
    JointSpring m_Spring;
    JointMotor m_Motor;
    bool m_UseLimits;
    bool m_UseMotor;
    bool m_UseSpring;
    ORVIK_DECLARE_TRANSFER(HingeJoint) // head, spring, motor, limits (each switch first), tail

public:
    HingeJoint(BaseAllocator* allocator, ObjectCreationMode mode);

    void SetAxis(const Vector3f& axis) override;
    void SetAnchor(const Vector3f& anchor) override;
    void Create() override;

    const JointLimits& GetLimits() const { return m_Limits; }
    const JointSpring& GetSpring() const { return m_Spring; }
    const JointMotor& GetMotor() const { return m_Motor; }
    // Setting the limits of a live joint sends the motor again too.
    void SetLimits(const JointLimits& limits);
    void SetSpring(const JointSpring& spring);
    void SetMotor(const JointMotor& motor);
    bool GetUseLimits() const { return m_UseLimits; }
    bool GetUseMotor() const { return m_UseMotor; }
    bool GetUseSpring() const { return m_UseSpring; }
    // Each sets or clears only its own bit of the live joint's flags.
    void SetUseLimits(bool use);
    void SetUseMotor(bool use);
    void SetUseSpring(bool use);

    // Degrees and degrees per second; 0 without a kit joint.
    float GetAngle() const;
    float GetVelocity() const;

protected:
    ~HingeJoint() override {}

private:
    void SetFlag(uint32_t flag, bool on);
};
