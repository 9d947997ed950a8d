// ConfigurableJoint. Main thread.
#include "Runtime/Dynamics/ConfigurableJoint.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/PhysicsConversions.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/TransferFunctions.h"

// Stores the settings of a six-axis joint and translates them into a kit descriptor. Create starts
// from what SaveLiveDesc supplies, writes the stored settings over it, and lets the base class
// fill in actors, break limits and frames before the kit joint is loaded or made. Ordinary
// settings travel through ApplySettings, which rewrites them together, while axis and anchor
// changes go through ResetFrames. Drive targets skip the descriptor and go straight to the live
// joint.
ORVIK_IMPLEMENT_CLASS(ConfigurableJoint);

template <class TransferFunction> void ConfigurableJoint::Transfer(TransferFunction& transfer)
{
    TransferJointHead(transfer, true, true);
    transfer.Transfer(m_SecondaryAxis, "m_SecondaryAxis");
    transfer.Transfer(m_XMotion, "m_XMotion");
    transfer.Transfer(m_YMotion, "m_YMotion");
    transfer.Transfer(m_ZMotion, "m_ZMotion");
    transfer.Transfer(m_AngularXMotion, "m_AngularXMotion");
    transfer.Transfer(m_AngularYMotion, "m_AngularYMotion");
    transfer.Transfer(m_AngularZMotion, "m_AngularZMotion");
    transfer.Transfer(m_LinearLimit, "m_LinearLimit");
    transfer.Transfer(m_LowAngularXLimit, "m_LowAngularXLimit");
    transfer.Transfer(m_HighAngularXLimit, "m_HighAngularXLimit");
    transfer.Transfer(m_AngularYLimit, "m_AngularYLimit");
    transfer.Transfer(m_AngularZLimit, "m_AngularZLimit");
    transfer.Transfer(m_TargetPosition, "m_TargetPosition");
    transfer.Transfer(m_TargetVelocity, "m_TargetVelocity");
    transfer.Transfer(m_XDrive, "m_XDrive");
    transfer.Transfer(m_YDrive, "m_YDrive");
    transfer.Transfer(m_ZDrive, "m_ZDrive");
    transfer.Transfer(m_TargetRotation, "m_TargetRotation");
    transfer.Transfer(m_TargetAngularVelocity, "m_TargetAngularVelocity");
    transfer.Transfer(m_RotationDriveMode, "m_RotationDriveMode");
    transfer.Transfer(m_AngularXDrive, "m_AngularXDrive");
    transfer.Transfer(m_AngularYZDrive, "m_AngularYZDrive");
    transfer.Transfer(m_SlerpDrive, "m_SlerpDrive");
    transfer.Transfer(m_ProjectionMode, "m_ProjectionMode");
    transfer.Transfer(m_ProjectionDistance, "m_ProjectionDistance");
    transfer.Transfer(m_ProjectionAngle, "m_ProjectionAngle");
    transfer.Transfer(m_ConfiguredInWorldSpace, "m_ConfiguredInWorldSpace");
    // The single bool leaves the stream at an odd offset, so it is padded before the shared joint
    // fields follow.
    transfer.Align();
    TransferJointTail(transfer);
}
ORVIK_IMPLEMENT_TRANSFER(ConfigurableJoint);

ConfigurableJoint::ConfigurableJoint(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode)
{
    // The constructor has no initialisers for the numeric members, so this call gives them their
    // first values; anchor and axis already have theirs from Joint.
    ResetSettings();
}

void ConfigurableJoint::Reset()
{
    Super::Reset();
    ResetSettings();
}

void ConfigurableJoint::ResetSettings()
{
    // Perpendicular to the default axis (1, 0, 0), so the default pair needs no correction in
    // CalculateGlobalFrame.
    m_SecondaryAxis = Vector3f(0, 1, 0);
    // With all six motions free, a new joint holds nothing until some motion is limited or locked.
    m_XMotion = m_YMotion = m_ZMotion = kConfigurableJointMotionFree;
    m_AngularXMotion = m_AngularYMotion = m_AngularZMotion = kConfigurableJointMotionFree;
    m_LinearLimit = m_LowAngularXLimit = m_HighAngularXLimit = m_AngularYLimit = m_AngularZLimit = SoftJointLimit();
    JointDrive drive;
    // The largest float lifts the cap on force, leaving the drive's other values to decide how
    // hard it pulls.
    drive.maximumForce = kKitMaxFloat;
    m_XDrive = m_YDrive = m_ZDrive = m_AngularXDrive = m_AngularYZDrive = m_SlerpDrive = drive;
    m_ProjectionMode = kJointProjectionModeNone;
    m_ProjectionDistance = 0.1f;
    m_ProjectionAngle = 5.0f;
    m_RotationDriveMode = kRotationDriveModeXAndYZ;
    m_ConfiguredInWorldSpace = false;
    m_TargetPosition = m_TargetVelocity = m_TargetAngularVelocity = Vector3f(0, 0, 0);
    m_TargetRotation = Quaternionf::identity();
}

void ConfigurableJoint::CalculateGlobalFrame(Vector3f& worldAnchor, Vector3f& worldAxis, Vector3f& worldNormal)
{
    // The test is on the squared length, so an axis shorter than about 0.0032 counts as zero:
    // (0.003, 0, 0) gives 0.000009 and is replaced by x, which spares OrthoNormalize a vector
    // without usable direction.
    Vector3f axis = SqrMagnitude(m_Axis) < 1e-5f ? Vector3f(1, 0, 0) : m_Axis;
    Vector3f secondary = m_SecondaryAxis;
    // The axis keeps its direction and the secondary one is bent to fit: axis (1, 0, 0) with
    // secondary (1, 1, 0) gives (0, 1, 0).
    OrthoNormalize(&axis, &secondary);
    GameObject* gameObject = GetGameObjectPtr();
    const Transform* transform =
        gameObject ? static_cast<Transform*>(gameObject->FindComponentDerivedFrom(kClassIDTransform)) : nullptr;
    // The anchor is a point in the object's space even when the joint is configured in world
    // space; that flag changes only how the two axes are read.
    worldAnchor = transform ? transform->TransformPoint(m_Anchor) : m_Anchor;
    const bool local = transform && !m_ConfiguredInWorldSpace;
    worldAxis = local ? transform->TransformDirection(axis) : axis;
    worldNormal = local ? transform->TransformDirection(secondary) : secondary;
}

// Writes no actors, local frames or break limits. Those must come from the live descriptor or from
// FinalizeDesc.
void ConfigurableJoint::SetupD6Desc(KitD6JointDesc& desc) const
{
    desc.xMotion = m_XMotion;
    desc.yMotion = m_YMotion;
    desc.zMotion = m_ZMotion;
    // The joint's x axis is the kit's twist axis, so angular X maps to twist, Y to swing1 and Z to
    // swing2. Limits and drives below must keep the same pairing.
    desc.swing1Motion = m_AngularYMotion;
    desc.swing2Motion = m_AngularZMotion;
    desc.twistMotion = m_AngularXMotion;
    desc.linearLimit = ConvertLinearSoftLimit(m_LinearLimit);
    desc.swing1Limit = ConvertAngularSoftLimit(m_AngularYLimit);
    desc.swing2Limit = ConvertAngularSoftLimit(m_AngularZLimit);
    desc.twistLimit = ConvertTwistLimits(m_LowAngularXLimit, m_HighAngularXLimit);
    desc.xDrive = ConvertJointDrive(m_XDrive);
    desc.yDrive = ConvertJointDrive(m_YDrive);
    desc.zDrive = ConvertJointDrive(m_ZDrive);
    desc.swingDrive = ConvertJointDrive(m_AngularYZDrive);
    desc.twistDrive = ConvertJointDrive(m_AngularXDrive);
    desc.slerpDrive = ConvertJointDrive(m_SlerpDrive);
    desc.projectionMode = m_ProjectionMode;
    desc.projectionDistance = m_ProjectionDistance;
    // Stored in degrees, sent in radians: the default 5 becomes about 0.087.
    desc.projectionAngle = JointDegreesToRadians(m_ProjectionAngle);
    // Assigns the whole flags word, so a slerp bit taken over from a live joint goes away when the
    // mode returns to XAndYZ. Every other mode value selects slerp.
    desc.flags = m_RotationDriveMode != kRotationDriveModeXAndYZ ? kKitD6SlerpDrive : 0;
    desc.drivePosition = ToKit(m_TargetPosition);
    desc.driveOrientation = ToKit(m_TargetRotation);
    desc.driveLinearVelocity = ToKit(m_TargetVelocity);
    desc.driveAngularVelocity = ToKit(m_TargetAngularVelocity);
}

void ConfigurableJoint::Create()
{
    KitD6JointDesc desc;
    // Has to come before SetupD6Desc, or the live joint's old settings would replace the stored
    // ones. FinalizeDesc also compares the actors in desc with the current ones.
    SaveLiveDesc(desc, true);
    SetupD6Desc(desc);
    // The flag puts this joint's own actor in slot 1 and must agree with SwapsFrameSlots, which
    // places the frames. Without an own actor the result is false and nothing is loaded.
    if (FinalizeDesc(desc, m_ConfiguredInWorldSpace))
        LoadOrCreate(desc);
}

void ConfigurableJoint::ApplySettings()
{
    UpdateLive<KitD6JointDesc>([&](KitD6JointDesc& desc) { SetupD6Desc(desc); });
}

void ConfigurableJoint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    ResetFrames<KitD6JointDesc>(kJointFrameAxes);
}

void ConfigurableJoint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    // The anchor part is enough here, because the normal comes from the secondary axis and does
    // not depend on the anchor.
    ResetFrames<KitD6JointDesc>(kJointFrameAnchor);
}

void ConfigurableJoint::SetSecondaryAxis(const Vector3f& axis)
{
    m_SecondaryAxis = axis;
    ResetFrames<KitD6JointDesc>(kJointFrameAxes);
}

void ConfigurableJoint::SetTargetPosition(const Vector3f& position)
{
    m_TargetPosition = position;
    // Without a live joint the stored value waits for the next Create, where SetupD6Desc picks it
    // up. The other three target setters work the same way.
    if (m_Joint)
        m_Joint->SetDrivePosition(ToKit(position));
}

void ConfigurableJoint::SetTargetRotation(const Quaternionf& rotation)
{
    m_TargetRotation = rotation;
    if (m_Joint)
        m_Joint->SetDriveOrientation(ToKit(rotation));
}

void ConfigurableJoint::SetTargetVelocity(const Vector3f& velocity)
{
    m_TargetVelocity = velocity;
    if (m_Joint)
        m_Joint->SetDriveLinearVelocity(ToKit(velocity));
}

void ConfigurableJoint::SetTargetAngularVelocity(const Vector3f& velocity)
{
    m_TargetAngularVelocity = velocity;
    if (m_Joint)
        m_Joint->SetDriveAngularVelocity(ToKit(velocity));
}

void ConfigurableJoint::SetConfiguredInWorldSpace(bool worldSpace)
{
    m_ConfiguredInWorldSpace = worldSpace;
    // The flag is stored first because Create and SwapsFrameSlots read it. Dropping the joint
    // makes FinalizeDesc compute both frames anew, as the old ones belong to the other slot order.
    ReleaseKitJoint();
    if (IsActive())
        Create();
}
