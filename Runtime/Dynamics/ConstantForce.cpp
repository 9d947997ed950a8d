// ConstantForce. Main thread.
#include "Runtime/Dynamics/ConstantForce.h"

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Dynamics/Rigidbody.h"
#include "Runtime/Serialize/TransferFunctions.h"

// Applies four stored vectors to the Rigidbody on the same game object. The component is in the
// fixed-update list between AddToManager and RemoveFromManager, and FixedUpdate reads the vectors
// afresh on each call.
ORVIK_IMPLEMENT_CLASS(ConstantForce);

template <class TransferFunction> void ConstantForce::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Force, "m_Force");
    transfer.Transfer(m_RelativeForce, "m_RelativeForce");
    transfer.Transfer(m_Torque, "m_Torque");
    transfer.Transfer(m_RelativeTorque, "m_RelativeTorque");
}
ORVIK_IMPLEMENT_TRANSFER(ConstantForce);

ConstantForce::ConstantForce(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_Force(0, 0, 0), m_RelativeForce(0, 0, 0), m_Torque(0, 0, 0),
      m_RelativeTorque(0, 0, 0), m_FixedUpdateNode(this)
{
}

void ConstantForce::Reset()
{
    Super::Reset();
    // The same zeros as in the constructor, so a reset component pushes nothing until a vector is
    // set.
    m_Force = m_RelativeForce = m_Torque = m_RelativeTorque = Vector3f(0, 0, 0);
}

void ConstantForce::FixedUpdate()
{
    GameObject* gameObject = GetGameObjectPtr();
    // Looked up at every step rather than kept, so a body added or removed later is noticed;
    // without one the step does nothing.
    Rigidbody* body = gameObject ? static_cast<Rigidbody*>(gameObject->FindComponentDerivedFrom(kClassIDRigidbody))
                                 : nullptr;
    if (!body)
        return;
    body->AddForce(m_Force, kKitForce);
    body->AddRelativeForce(m_RelativeForce, kKitForce);
    body->AddTorque(m_Torque, kKitForce);
    body->AddRelativeTorque(m_RelativeTorque, kKitForce);
}

void ConstantForce::AddToManager()
{
    GetFixedBehaviourManager().AddBehaviour(m_FixedUpdateNode, -1);
}

void ConstantForce::RemoveFromManager()
{
    // Unlinks the node that AddToManager put in the list, which ends the calls to FixedUpdate.
    m_FixedUpdateNode.RemoveFromList();
}
