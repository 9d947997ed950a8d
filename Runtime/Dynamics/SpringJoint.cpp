// SpringJoint. Main thread.
#include "Runtime/Dynamics/SpringJoint.h"

#include "Runtime/Serialize/TransferFunctions.h"

// Keeps a distance band, a spring strength and a damper, and turns them into a distance joint of
// the physics kit. Create fills a complete descriptor from the fields, while the spring, damper
// and distance setters store their value first and then patch the same descriptor fields through
// UpdateLive. Both distance setters share SetDistances with Create, so the band is worked out in
// one place.
ORVIK_IMPLEMENT_CLASS(SpringJoint);

template <class TransferFunction> void SpringJoint::Transfer(TransferFunction& transfer)
{
    TransferJointHead(transfer, true, false);
    // These four sit between the joint head and tail in the order spring, damper, minimum,
    // maximum, which is not the order the members are declared in.
    transfer.Transfer(m_Spring, "m_Spring", kMetaFlagSetting);
    transfer.Transfer(m_Damper, "m_Damper", kMetaFlagSetting);
    transfer.Transfer(m_MinDistance, "m_MinDistance", kMetaFlagSetting);
    transfer.Transfer(m_MaxDistance, "m_MaxDistance", kMetaFlagSetting);
    TransferJointTail(transfer);
}
ORVIK_IMPLEMENT_TRANSFER(SpringJoint);

SpringJoint::SpringJoint(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_MinDistance(0.0f), m_MaxDistance(0.5f), m_Spring(2.0f), m_Damper(0.2f)
{
}

void SpringJoint::Reset()
{
    Super::Reset();
    // The constructor's initialiser list holds the same four defaults, so a change to one belongs
    // in the other too.
    m_MinDistance = 0.0f;
    m_MaxDistance = 0.5f;
    m_Spring = 2.0f;
    m_Damper = 0.2f;
}

void SpringJoint::SetAxis(const Vector3f& axis)
{
    m_Axis = axis;
    ResetFrames<KitDistanceJointDesc>(kJointFrameAxes);
}

void SpringJoint::SetAnchor(const Vector3f& anchor)
{
    m_Anchor = anchor;
    ResetFrames<KitDistanceJointDesc>(kJointFrameAnchor);
}

void SpringJoint::SetDistances(KitDistanceJointDesc& desc) const
{
    const bool straight = desc.minDistance < m_MaxDistance;
    desc.minDistance = straight ? m_MinDistance : m_MaxDistance;
    desc.maxDistance = straight ? m_MaxDistance : m_MinDistance;
}

void SpringJoint::Create()
{
    KitDistanceJointDesc desc;
    SaveLiveDesc(desc, true);
    desc.spring.spring = m_Spring;
    desc.spring.damper = m_Damper;
    SetDistances(desc);
    // Or-ed in, so flags already in the descriptor survive. The minimum limit is switched on even
    // when the stored minimum is 0.
    desc.flags |= kKitDistanceMaxEnabled | kKitDistanceMinEnabled | kKitDistanceSpringEnabled;
    // When FinalizeDesc returns false, nothing is loaded or created and the stored fields stay as
    // they are.
    if (FinalizeDesc(desc, false))
        LoadOrCreate(desc);
}

void SpringJoint::SetSpring(float spring)
{
    m_Spring = spring;
    UpdateLive<KitDistanceJointDesc>([&](KitDistanceJointDesc& desc) { desc.spring.spring = m_Spring; });
}

void SpringJoint::SetDamper(float damper)
{
    m_Damper = damper;
    UpdateLive<KitDistanceJointDesc>([&](KitDistanceJointDesc& desc) { desc.spring.damper = m_Damper; });
}

void SpringJoint::SetMinDistance(float distance)
{
    m_MinDistance = distance;
    UpdateLive<KitDistanceJointDesc>([&](KitDistanceJointDesc& desc) { SetDistances(desc); });
}

void SpringJoint::SetMaxDistance(float distance)
{
    m_MaxDistance = distance;
    UpdateLive<KitDistanceJointDesc>([&](KitDistanceJointDesc& desc) { SetDistances(desc); });
}
