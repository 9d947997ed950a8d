// The kit's report handlers: they only append records to the physics manager's lists while the
// kit steps; the fixed step dispatches them afterwards. Main thread.
#pragma once

#include "External/physicskit/KitJoints.h"
#include "Runtime/Dynamics/PhysicsManager.h"

class TriggerMessage : public KitTriggerReport
{
public:
    explicit TriggerMessage(std::vector<TriggerRecord>& records) : m_Records(records) {}
    void OnTrigger(KitShape* triggerShape, KitShape* otherShape, int status) override;

private:
    std::vector<TriggerRecord>& m_Records;
};

class ContactMessage : public KitContactReport
{
public:
    explicit ContactMessage(std::vector<ContactPairRecord>& records) : m_Records(records) {}
    void OnContactNotify(const KitContactPair& pair, uint32_t events) override;

private:
    std::vector<ContactPairRecord>& m_Records;
};

class BrokenJointMessage : public KitNotify
{
public:
    explicit BrokenJointMessage(std::vector<BrokenJointRecord>& records) : m_Records(records) {}
    // The joint user data is the engine joint (a Component).
    bool OnJointBreak(float breakingImpulse, void* jointUserData) override;

private:
    std::vector<BrokenJointRecord>& m_Records;
};

// Joints the kit released by itself (with an actor or the scene): the engine joint forgets its
// kit joint. Stateless; the main scene keeps one for its whole life.
class ReleasedJointMessage : public KitJointReleaseReport
{
public:
    void OnJointReleased(KitJoint* joint, void* jointUserData) override;
};
