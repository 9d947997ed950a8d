// FixedJoint. Main thread.
#include "Runtime/Dynamics/FixedJoint.h"

#include "Runtime/Serialize/TransferFunctions.h"

// Builds a six-axis kit joint with every motion locked, using the base class for actors, frames
// and break limits.
ORVIK_IMPLEMENT_CLASS(FixedJoint);

template <class TransferFunction> void FixedJoint::Transfer(TransferFunction& transfer)
{
    TransferJointHead(transfer, false, false);
    TransferJointTail(transfer);
}
ORVIK_IMPLEMENT_TRANSFER(FixedJoint);

namespace
{
void LockAll(KitD6JointDesc& desc)
{
    desc.xMotion = desc.yMotion = desc.zMotion = kKitD6Locked;
    desc.swing1Motion = desc.swing2Motion = desc.twistMotion = kKitD6Locked;
}
} // namespace

void FixedJoint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    ResetFrames<KitD6JointDesc>(kJointFrameAxes);
}

void FixedJoint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    ResetFrames<KitD6JointDesc>(kJointFrameAnchor);
}

void FixedJoint::Create()
{
    KitD6JointDesc desc;
    LockAll(desc);
    // When SaveLiveDesc returns true the motions are locked again, so nothing it wrote into desc
    // can leave one open.
    if (SaveLiveDesc(desc, true))
        LockAll(desc);
    if (FinalizeDesc(desc, false))
        LoadOrCreate(desc);
}
