// Joint: the abstract component that ties its game object's Rigidbody to a connected body (none:
// the world) through one joint of the kit's main scene. It holds the connected body, anchor, axis
// and break limits, owns the kit joint's life cycle and turns anchor and axis (local to the own
// Transform; scale applies to the anchor, not the axis) into the two actors' local frames: slot 0
// the own body's, slot 1 the connected one's (world space without one). The concrete joints only
// fill their kit descriptor.
//
// A kit joint released by the kit (broken, or gone with one of its actors) is forgotten, never
// touched again: the joint then answers as one without a kit joint. A joint without a Rigidbody on
// its own game object makes no kit joint.
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Dynamics/JointValueTypes.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Math/Vector3.h"

// The bits of Joint::SetupLocalFrames.
enum JointFrameParts
{
    kJointFrameAxes = 1,
    kJointFrameAnchor = 2,
    kJointFrameAll = 3,
};

class Joint : public Component
{
    ORVIK_DECLARE_OBJECT(Joint, Component)

public:
    Joint(BaseAllocator* allocator, ObjectCreationMode mode);

    void AfterLoad(AfterLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    void Deactivate(DeactivateMode mode) override;

    // Overridable operations, in this order.
    virtual void SetAxis(const Vector3f& axis) = 0;
    virtual void SetAnchor(const Vector3f& anchor) = 0;
    // World anchor, axis and normal (the joint's x and y axes) from anchor and axis.
    virtual void CalculateGlobalFrame(Vector3f& worldAnchor, Vector3f& worldAxis, Vector3f& worldNormal);
    // Builds the kit joint, or reloads the existing one with its frames when the actors are unchanged.
    virtual void Create() = 0;

    // The connected body: the live object, else the one the persistent manager loads; null for none.
    Rigidbody* GetConnectedBody() const;
    PPtr<Rigidbody> GetConnectedBodyPPtr() const { return m_ConnectedBody; }
    // Stores the reference; an active joint is then created or reloaded, changed or not.
    void SetConnectedBody(PPtr<Rigidbody> body);
    const Vector3f& GetAnchor() const { return m_Anchor; }
    const Vector3f& GetAxis() const { return m_Axis; }
    float GetBreakForce() const { return m_BreakForce; }
    float GetBreakTorque() const { return m_BreakTorque; }
    void SetBreakForce(float force);
    void SetBreakTorque(float torque);

    KitJoint* GetKitJoint() const { return m_Joint; }
    void ReleaseKitJoint();
    // The kit released the joint itself (broken, or with an actor): forget it without a release.
    void ForgetKitJoint() { m_Joint = nullptr; }

protected:
    ~Joint() override;

    // Break limits, user data and actors into the descriptor (the own actor in slot 0, or 1 with
    // swapActors); releases the kit joint when the actors changed and computes the frames when
    // they are new. False (and no kit joint) when the own game object has no Rigidbody.
    bool FinalizeDesc(KitJointDesc& desc, bool swapActors);
    // The local frames of both sides from CalculateGlobalFrame; which: JointFrameParts.
    void SetupLocalFrames(KitJointDesc& desc, int which);
    // Joints configured in world space put each frame computed for a body at the other slot.
    virtual bool SwapsFrameSlots() const { return false; }

    // The end of every Create: reload the live kit joint, else create one in the main scene.
    template <class Desc> void LoadOrCreate(const Desc& desc);
    // A fresh descriptor of the live joint, or false without one (or in another state than
    // simulating when simulatingOnly).
    template <class Desc> bool SaveLiveDesc(Desc& desc, bool simulatingOnly) const;
    // Reads the live joint's descriptor back, changes it and writes it; false without a kit joint
    // or when the kit refuses the result (the joint is then unchanged).
    template <class Desc, class Change> bool UpdateLive(Change change);
    // SetAxis and SetAnchor of every concrete joint: on an active joint with a kit joint, the
    // saved descriptor gets new frames (which) after prepare, and is written back.
    template <class Desc, class Prepare> void ResetFrames(int which, Prepare prepare);
    template <class Desc> void ResetFrames(int which)
    {
        ResetFrames<Desc>(which, [](Desc&) {});
    }

    // The serialized fields before and after the concrete class's own.
    template <class TransferFunction> void TransferJointHead(TransferFunction& transfer, bool anchor, bool axis);
    template <class TransferFunction> void TransferJointTail(TransferFunction& transfer);

    KitJoint* m_Joint;
    Vector3f m_Anchor;
    Vector3f m_Axis;
    bool m_DidSetupLocalFrames;
    float m_BreakForce;
    float m_BreakTorque;
    PPtr<Rigidbody> m_ConnectedBody;
};

// The joint a kit joint's user data names.
inline Joint* JointOfKitUserData(void* userData)
{
    return static_cast<Joint*>(static_cast<Component*>(userData));
}

template <class TransferFunction> void Joint::TransferJointHead(TransferFunction& transfer, bool anchor, bool axis)
{
    Component::Transfer(transfer);
    transfer.Transfer(m_ConnectedBody, "m_ConnectedBody", kMetaFlagSetting);
    if (anchor)
        transfer.Transfer(m_Anchor, "m_Anchor", kMetaFlagSetting);
    if (axis)
        transfer.Transfer(m_Axis, "m_Axis", kMetaFlagSetting);
}

template <class TransferFunction> void Joint::TransferJointTail(TransferFunction& transfer)
{
    transfer.Transfer(m_BreakForce, "m_BreakForce");
    transfer.Transfer(m_BreakTorque, "m_BreakTorque");
}

template <class Desc> void Joint::LoadOrCreate(const Desc& desc)
{
    if (m_Joint)
        m_Joint->LoadFromDesc(desc);
    else if (KitScene* scene = GetDynamicsScene())
        m_Joint = KitJoint::Create(scene, desc);
}

template <class Desc> bool Joint::SaveLiveDesc(Desc& desc, bool simulatingOnly) const
{
    if (!m_Joint || (simulatingOnly && m_Joint->GetState() != kKitJointSimulating))
        return false;
    return m_Joint->SaveToDesc(desc);
}

template <class Desc, class Change> bool Joint::UpdateLive(Change change)
{
    Desc desc;
    if (!SaveLiveDesc(desc, false))
        return false;
    change(desc);
    return m_Joint->LoadFromDesc(desc);
}

template <class Desc, class Prepare> void Joint::ResetFrames(int which, Prepare prepare)
{
    if (!IsActive())
        return;
    UpdateLive<Desc>([&](Desc& desc) {
        prepare(desc);
        SetupLocalFrames(desc, which);
    });
}
