// ConstantForce: a behaviour that pushes its game object's Rigidbody with four fixed vectors at
// every fixed step (a world force and torque, a force and torque in the body's space), before the
// physics manager simulates the step.
//
// Threads: main thread only.
#pragma once

#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Math/Vector3.h"

class ConstantForce : public Behaviour
{
    ORVIK_DECLARE_OBJECT(ConstantForce, Behaviour)

public:
    // Read and written directly by the scripting API; a change acts from the next fixed step.
    Vector3f m_Force;
    Vector3f m_RelativeForce;
    Vector3f m_Torque;
    Vector3f m_RelativeTorque;
    ORVIK_DECLARE_TRANSFER(ConstantForce)

public:
    ConstantForce(BaseAllocator* allocator, ObjectCreationMode mode);

    void Reset() override;
    // Passes the four vectors (zero ones too) to the body as forces of mode 0.
    void FixedUpdate() override;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;
    ~ConstantForce() override {}

private:
    BehaviourListNode m_FixedUpdateNode;
};
