// HingeJoint. Main thread.
#include "Runtime/Dynamics/HingeJoint.h"

#include "Runtime/Serialize/TransferFunctions.h"

// Maps limits, spring and motor, each with a switch, onto the kit's revolute joint. Create writes
// all of them into a descriptor, while the setters store a value and pass it to the live joint if
// there is one. A value set without a live joint therefore takes effect at the next Create.
ORVIK_IMPLEMENT_CLASS(HingeJoint);

template <class TransferFunction> void HingeJoint::Transfer(TransferFunction& transfer)
{
    TransferJointHead(transfer, true, true);
    transfer.Transfer(m_UseSpring, "m_UseSpring");
    // Each switch is one byte, so the stream is padded before the structure that follows it.
    transfer.Align();
    transfer.Transfer(m_Spring, "m_Spring");
    transfer.Transfer(m_UseMotor, "m_UseMotor");
    transfer.Align();
    transfer.Transfer(m_Motor, "m_Motor");
    transfer.Transfer(m_UseLimits, "m_UseLimits");
    transfer.Align();
    transfer.Transfer(m_Limits, "m_Limits");
    TransferJointTail(transfer);
}
ORVIK_IMPLEMENT_TRANSFER(HingeJoint);

HingeJoint::HingeJoint(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_UseLimits(false), m_UseMotor(false), m_UseSpring(false)
{
}

void HingeJoint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    ResetFrames<KitRevoluteJointDesc>(kJointFrameAxes);
}

void HingeJoint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    ResetFrames<KitRevoluteJointDesc>(kJointFrameAnchor);
}

void HingeJoint::Create()
{
    KitRevoluteJointDesc desc;
    SaveLiveDesc(desc, true);
    desc.motor = ConvertJointMotor(m_Motor);
    desc.limit = ConvertJointLimits(m_Limits);
    desc.spring = ConvertJointSpring(m_Spring);
    // Builds the whole word from the three switches, replacing any flags SaveLiveDesc brought in.
    // With motor and limits on and the spring off, just the first two bits are set.
    desc.flags = (m_UseMotor ? kKitRevoluteMotorEnabled : 0) | (m_UseLimits ? kKitRevoluteLimitEnabled : 0) |
                 (m_UseSpring ? kKitRevoluteSpringEnabled : 0);
    if (FinalizeDesc(desc, false))
        LoadOrCreate(desc);
}

void HingeJoint::SetLimits(const JointLimits& limits)
{
    m_Limits = limits;
    if (!m_Joint)
        return;
    m_Joint->SetLimits(ConvertJointLimits(m_Limits));
    m_Joint->SetMotor(ConvertJointMotor(m_Motor));
}

void HingeJoint::SetSpring(const JointSpring& spring)
{
    m_Spring = spring;
    if (m_Joint)
        m_Joint->SetSpring(ConvertJointSpring(m_Spring));
}

void HingeJoint::SetMotor(const JointMotor& motor)
{
    m_Motor = motor;
    if (m_Joint)
        m_Joint->SetMotor(ConvertJointMotor(m_Motor));
}

// Callers store their switch first, so returning without a joint loses nothing. Reading the live
// flags keeps the other bits: clearing the motor bit from motor plus limit leaves limit.
void HingeJoint::SetFlag(uint32_t flag, bool on)
{
    if (!m_Joint)
        return;
    const uint32_t flags = m_Joint->GetFlags();
    m_Joint->SetFlags(on ? flags | flag : flags & ~flag);
}

void HingeJoint::SetUseLimits(bool use)
{
    m_UseLimits = use;
    SetFlag(kKitRevoluteLimitEnabled, use);
}

void HingeJoint::SetUseMotor(bool use)
{
    m_UseMotor = use;
    SetFlag(kKitRevoluteMotorEnabled, use);
}

void HingeJoint::SetUseSpring(bool use)
{
    m_UseSpring = use;
    SetFlag(kKitRevoluteSpringEnabled, use);
}

float HingeJoint::GetAngle() const
{
    // The kit reports radians, so a quarter turn of about 1.571 comes back as 90.
    return m_Joint ? JointRadiansToDegrees(m_Joint->GetAngle()) : 0.0f;
}

float HingeJoint::GetVelocity() const
{
    return m_Joint ? JointRadiansToDegrees(m_Joint->GetVelocity()) : 0.0f;
}
