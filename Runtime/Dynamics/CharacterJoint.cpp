// CharacterJoint. Main thread.
#include "Runtime/Dynamics/CharacterJoint.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>

ORVIK_IMPLEMENT_CLASS(CharacterJoint);

// The rotation drive, the target rotation and the target angular velocity are not written, so a
// loaded joint starts with the constructor's values for them.
template <class TransferFunction> void CharacterJoint::Transfer(TransferFunction& transfer)
{
    TransferJointHead(transfer, true, true);
    transfer.Transfer(m_SwingAxis, "m_SwingAxis");
    transfer.Transfer(m_LowTwistLimit, "m_LowTwistLimit");
    transfer.Transfer(m_HighTwistLimit, "m_HighTwistLimit");
    transfer.Transfer(m_Swing1Limit, "m_Swing1Limit");
    transfer.Transfer(m_Swing2Limit, "m_Swing2Limit");
    TransferJointTail(transfer);
}
ORVIK_IMPLEMENT_TRANSFER(CharacterJoint);

void SetAngularMotions(KitD6JointDesc& desc, int motion)
{
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = motion;
}

namespace
{
SoftJointLimit LimitAt(float degrees)
{
    SoftJointLimit limit;
    limit.limit = degrees;
    return limit;
}

// A plain function, so that its address can be handed to ResetFrames.
void LimitAngularMotions(KitD6JointDesc& desc)
{
    SetAngularMotions(desc, kKitD6Limited);
}

// Null without a game object; callers then take local values as world values and the identity as
// rotation.
Transform* TransformOf(Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    return gameObject ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(kClassIDTransform)) : nullptr;
}
} // namespace

// The limits and drive numbers are repeated in Reset, so a changed default has to be changed in
// both places.
CharacterJoint::CharacterJoint(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_SwingAxis(0, 1, 0), m_LowTwistLimit(LimitAt(-20.0f)), m_HighTwistLimit(LimitAt(70.0f)),
      m_Swing1Limit(LimitAt(40.0f)), m_Swing2Limit(LimitAt(0.0f)), m_TargetRotation(Quaternionf::identity()),
      m_TargetAngularVelocity(0, 0, 0), m_JointFrameRotation(Quaternionf::identity())
{
    m_RotationDrive.positionSpring = 50.0f;
    m_RotationDrive.positionDamper = 5.0f;
    m_RotationDrive.maximumForce = 20.0f;
}

// Clamps after the base class has checked its own fields: a twist of -200 becomes -180, a swing of
// -10 becomes 0. With the bound as first argument of std::max, a NaN compares false and comes out
// as the lower bound.
void CharacterJoint::CheckConsistency()
{
    Super::CheckConsistency();
    m_LowTwistLimit.limit = std::min(180.0f, std::max(-180.0f, m_LowTwistLimit.limit));
    m_HighTwistLimit.limit = std::min(180.0f, std::max(-180.0f, m_HighTwistLimit.limit));
    m_Swing1Limit.limit = std::min(180.0f, std::max(0.0f, m_Swing1Limit.limit));
    m_Swing2Limit.limit = std::min(180.0f, std::max(0.0f, m_Swing2Limit.limit));
}

void CharacterJoint::Reset()
{
    Super::Reset();
    m_RotationDrive.positionSpring = 50.0f;
    m_RotationDrive.positionDamper = 5.0f;
    m_RotationDrive.maximumForce = 20.0f;
    m_LowTwistLimit = LimitAt(-20.0f);
    m_HighTwistLimit = LimitAt(70.0f);
    m_Swing1Limit = LimitAt(40.0f);
    m_Swing2Limit = LimitAt(0.0f);
}

// Builds the joint's world frame from the local axes and, as a side effect, stores
// m_JointFrameRotation, which ApplyTargetRotation needs. An axis shorter than about 0.003 (squared
// length below 1e-5) has no usable direction and is replaced by x.
void CharacterJoint::CalculateGlobalFrame(Vector3f& worldAnchor, Vector3f& worldAxis, Vector3f& worldNormal)
{
    Vector3f axis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1, 0, 0) : m_Axis;
    Vector3f swing = m_SwingAxis;
    // The twist axis goes first and keeps its direction; the swing axis is bent to be
    // perpendicular to it.
    OrthoNormalize(&axis, &swing);
    Transform* transform = TransformOf(*this);
    worldAnchor = transform ? transform->TransformPoint(m_Anchor) : m_Anchor;
    worldAxis = transform ? transform->TransformDirection(axis) : axis;
    worldNormal = transform ? transform->TransformDirection(swing) : swing;
    Matrix3x3f frame;
    // The third axis is the cross product of the other two: x and y give z, which makes the frame
    // the identity.
    frame.SetBasisTransposed(worldAxis, worldNormal, Cross(worldAxis, worldNormal));
    const Quaternionf rotation = transform ? transform->GetRotation() : Quaternionf::identity();
    m_JointFrameRotation = MatrixToQuaternion(frame) * Inverse(rotation);
}

// All three drives get the same values, so the spring does not depend on which of them the kit
// uses.
void CharacterJoint::SetDrives(KitD6JointDesc& desc) const
{
    const KitJointDriveDesc drive = ConvertJointDrive(m_RotationDrive);
    desc.swingDrive = desc.twistDrive = desc.slerpDrive = drive;
}

// Builds the descriptor on top of what SaveLiveDesc puts in, so the settings made here must come
// after that call. If FinalizeDesc refuses it, neither the joint nor the target rotation is
// touched.
void CharacterJoint::Create()
{
    KitD6JointDesc desc;
    SaveLiveDesc(desc, true);
    desc.xMotion = desc.yMotion = desc.zMotion = kKitD6Locked;
    desc.twistLimit = ConvertTwistLimits(m_LowTwistLimit, m_HighTwistLimit);
    desc.swing1Limit = ConvertAngularSoftLimit(m_Swing1Limit);
    desc.swing2Limit = ConvertAngularSoftLimit(m_Swing2Limit);
    SetAngularMotions(desc, kKitD6Limited);
    desc.flags = kKitD6SlerpDrive;
    SetDrives(desc);
    desc.driveAngularVelocity = ToKit(m_TargetAngularVelocity);
    if (!FinalizeDesc(desc, false))
        return;
    LoadOrCreate(desc);
    Transform* transform = TransformOf(*this);
    // Has to follow LoadOrCreate, because SetTargetRotation does nothing without a joint. The
    // present rotation becomes the target, replacing one set earlier.
    SetTargetRotation(transform ? transform->GetRotation() : Quaternionf::identity());
}

void CharacterJoint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    ResetFrames<KitD6JointDesc>(kJointFrameAxes, &LimitAngularMotions);
}

void CharacterJoint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    ResetFrames<KitD6JointDesc>(kJointFrameAnchor, &LimitAngularMotions);
}

// Resets the same part of the frame as SetAxis, since the two axes are made perpendicular to each
// other and either one can turn the frame.
void CharacterJoint::SetSwingAxis(const Vector3f& axis)
{
    m_SwingAxis = axis;
    ResetFrames<KitD6JointDesc>(kJointFrameAxes, &LimitAngularMotions);
}

// Limits the angular motions first and then runs the change, so the change has the last word on
// the descriptor.
template <class Change> void CharacterJoint::UpdateLimited(Change change)
{
    UpdateLive<KitD6JointDesc>([&](KitD6JointDesc& desc) {
        LimitAngularMotions(desc);
        change(desc);
    });
}

// The member is stored first because the lambda reads it. Both twist limits are converted as a
// pair, so changing one sends the other again; without a live joint the stored value waits for
// Create.
void CharacterJoint::SetLowTwistLimit(const SoftJointLimit& limit)
{
    m_LowTwistLimit = limit;
    UpdateLimited([&](KitD6JointDesc& desc) {
        desc.twistLimit = ConvertTwistLimits(m_LowTwistLimit, m_HighTwistLimit);
    });
}

void CharacterJoint::SetHighTwistLimit(const SoftJointLimit& limit)
{
    m_HighTwistLimit = limit;
    UpdateLimited([&](KitD6JointDesc& desc) {
        desc.twistLimit = ConvertTwistLimits(m_LowTwistLimit, m_HighTwistLimit);
    });
}

void CharacterJoint::SetSwing1Limit(const SoftJointLimit& limit)
{
    m_Swing1Limit = limit;
    UpdateLimited([&](KitD6JointDesc& desc) {
        desc.swing1Limit = ConvertAngularSoftLimit(m_Swing1Limit);
    });
}

void CharacterJoint::SetSwing2Limit(const SoftJointLimit& limit)
{
    m_Swing2Limit = limit;
    UpdateLimited([&](KitD6JointDesc& desc) {
        desc.swing2Limit = ConvertAngularSoftLimit(m_Swing2Limit);
    });
}

void CharacterJoint::SetRotationDrive(const JointDrive& drive)
{
    m_RotationDrive = drive;
    UpdateLimited([&](KitD6JointDesc& desc) {
        SetDrives(desc);
    });
}

// Goes straight to the joint without a descriptor; when there is no joint yet, Create passes the
// stored velocity on.
void CharacterJoint::SetTargetAngularVelocity(const Vector3f& velocity)
{
    m_TargetAngularVelocity = velocity;
    if (m_Joint)
        m_Joint->SetDriveAngularVelocity(ToKit(velocity));
}

void CharacterJoint::SetTargetRotation(const Quaternionf& rotation)
{
    if (!m_Joint)
        return;
    m_TargetRotation = NormalizeSafe(rotation);
    ApplyTargetRotation();
}

// Expresses the inverse of the target in the joint's frame by turning into the frame and back out.
// With an identity frame, a target of 90 degrees about y is sent as -90 degrees about y.
void CharacterJoint::ApplyTargetRotation()
{
    if (m_Joint)
        m_Joint->SetDriveOrientation(
            ToKit(m_JointFrameRotation * Inverse(m_TargetRotation) * Inverse(m_JointFrameRotation)));
}
