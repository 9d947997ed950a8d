// Contact, trigger and joint-break reports: the kit's handlers append records during the step;
// DispatchReports turns them into engine messages once the poses are written back. Records name
// objects by instance ID, so a side destroyed before delivery is skipped. Main thread.
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Dynamics/Joint.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/Dynamics/PhysicsReportHandlers.h"
#include "Runtime/Misc/GameObjectUtility.h"

namespace
{
// While the kit steps, the handlers reduce its pointers to instance IDs, with 0 for no object, and
// append them to the manager's lists. DispatchReports later turns each ID back into a component
// just before using it, because an earlier message may have changed what is alive. It delivers
// triggers, then contacts, then broken joints, and empties each list after its loop. The two joint
// handlers also act at once, making the engine joint drop its kit joint before that pointer goes
// stale.
int InstanceIdOf(const Component* component)
{
    return component ? component->GetInstanceID() : 0;
}

// The class check is what makes the downcast valid: an ID that now resolves to something other
// than a component gives null, just like an unknown one.
Component* LiveComponent(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = LookupObjectByInstanceIdNoLock(instanceID);
    return object && object->IsDerivedFrom(kClassIDComponent) ? static_cast<Component*>(object) : nullptr;
}

Vector3f ToVector(const KitVec3& v)
{
    return Vector3f(v.x, v.y, v.z);
}

// Immediate destruction stays refused for the whole dispatch, also when a message handler returns
// early through it.
class ImmediateDestructionGuard
{
public:
    ImmediateDestructionGuard() { SetDisableImmediateDestruction(true); }
    ~ImmediateDestructionGuard() { SetDisableImmediateDestruction(false); }
};
} // namespace

void TriggerMessage::OnTrigger(KitShape* triggerShape, KitShape* otherShape, int status)
{
    TriggerRecord record;
    record.status = status;
    record.triggerCollider = InstanceIdOf(GetShapeCollider(triggerShape));
    record.otherCollider = InstanceIdOf(GetShapeCollider(otherShape));
    // Stays 0 when the other shape has no body behind it, for example a static wall; dispatch then
    // falls back to the collider.
    record.otherBody = otherShape ? InstanceIdOf(GetActorBody(otherShape->GetActor())) : 0;
    m_Records.push_back(record);
}

void ContactMessage::OnContactNotify(const KitContactPair& pair, uint32_t events)
{
    // Filled in place to avoid copying the contact list. The reference holds only while nothing
    // else is appended to m_Records in this function.
    m_Records.emplace_back();
    ContactPairRecord& record = m_Records.back();
    record.events = events;
    record.flipped = 0;
    record.bodyA = InstanceIdOf(GetActorBody(pair.actors[0]));
    record.bodyB = InstanceIdOf(GetActorBody(pair.actors[1]));
    // The first shape's collider stands for the whole side and is used when there is no body to
    // receive the message. It need not be the shape that touched; the contact points below name
    // those.
    record.colliderA = pair.actors[0] && pair.actors[0]->GetShapeCount() ? InstanceIdOf(GetShapeCollider(pair.actors[0]->GetShape(0))) : 0;
    record.colliderB = pair.actors[1] && pair.actors[1]->GetShapeCount() ? InstanceIdOf(GetShapeCollider(pair.actors[1]->GetShape(0))) : 0;
    // As the bodies met: after the step the solver has already taken the approach speed away.
    record.relativeVelocity = ToVector(pair.velocities[0]) - ToVector(pair.velocities[1]);
    record.contacts.reserve(pair.pointCount);
    for (size_t i = 0; i < pair.pointCount; ++i)
    {
        const KitContactPoint& point = pair.points[i];
        ContactPointRecord contact;
        // The deleted flag is tested before the shape pointer is used, because a deleted shape
        // must not be followed to its collider.
        contact.thisCollider = (point.shapeFlags & kKitShape0Deleted) ? 0 : InstanceIdOf(GetShapeCollider(point.shapes[0]));
        contact.otherCollider = (point.shapeFlags & kKitShape1Deleted) ? 0 : InstanceIdOf(GetShapeCollider(point.shapes[1]));
        contact.point = ToVector(point.point);
        contact.normal = ToVector(point.normal);
        record.contacts.push_back(contact);
    }
}

bool BrokenJointMessage::OnJointBreak(float breakingImpulse, void* jointUserData)
{
    // The kit frees a broken joint itself once this returns true.
    if (jointUserData)
        JointOfKitUserData(jointUserData)->ForgetKitJoint();
    // Null user data is stored as ID 0, which dispatch resolves to null and passes over. The cast
    // relies on the pointer having been stored as a Component, since casting from void does not
    // adjust addresses.
    m_Records.push_back(BrokenJointRecord{breakingImpulse, InstanceIdOf(static_cast<Component*>(jointUserData))});
    return true;
}

// Adds no record, so a joint released this way gets no break message and its component is not
// destroyed by the dispatch.
void ReleasedJointMessage::OnJointReleased(KitJoint*, void* jointUserData)
{
    if (jointUserData)
        JointOfKitUserData(jointUserData)->ForgetKitJoint();
}

void PhysicsManager::DispatchReports()
{
    ImmediateDestructionGuard guard;

    // Triggers: the trigger collider first, then the other collider's body (or the collider).
    for (size_t i = 0; i < m_TriggerRecords.size(); ++i)
    {
        // Copied, so the values stay usable even if the list were to grow during a message.
        const TriggerRecord record = m_TriggerRecords[i];
        // Any status other than enter or leave is delivered as stay.
        const MessageIdentifier& message =
            record.status == kKitTriggerOnEnter ? kOnTriggerEnter
                                                : (record.status == kKitTriggerOnLeave ? kOnTriggerExit : kOnTriggerStay);
        // A dead other collider does not stop this message; it then carries a null object.
        if (Component* trigger = LiveComponent(record.triggerCollider))
            trigger->SendMessageToGameObject(
                message, MessageData::FromObject(LiveComponent(record.otherCollider), kClassIDCollider));
        // Resolved after the first message, whose handler may have changed which objects are
        // alive.
        Component* receiver = LiveComponent(record.otherBody);
        if (!receiver)
            receiver = LiveComponent(record.otherCollider);
        if (receiver)
            receiver->SendMessageToGameObject(
                message, MessageData::FromObject(LiveComponent(record.triggerCollider), kClassIDCollider));
    }
    m_TriggerRecords.clear();

    // Contacts: each event bit in order, side A then side B.
    static const struct
    {
        uint32_t bit;
        const MessageIdentifier* message;
    } kContactMessages[] = {{kKitContactStartTouch, &kOnCollisionEnter},
                            {kKitContactEndTouch, &kOnCollisionExit},
                            {kKitContactTouch, &kOnCollisionStay}};
    // A record with both the start and the touch bit sends enter to A, enter to B, stay to A, stay
    // to B.
    for (size_t i = 0; i < m_ContactRecords.size(); ++i)
    {
        ContactPairRecord& record = m_ContactRecords[i];
        for (const auto& entry : kContactMessages)
        {
            if (!(record.events & entry.bit))
                continue;
            // One data object, made from the record's address, serves both sides. That is why the
            // record is held by reference here and flipped is set before each send: 0 for A, 1 for
            // B.
            const MessageData data = MessageData::FromRecord(&record, kMessageParameterCollision);
            record.flipped = 0;
            Component* a = LiveComponent(record.bodyA);
            if (!a)
                a = LiveComponent(record.colliderA);
            if (a)
                a->SendMessageToGameObject(*entry.message, data);
            record.flipped = 1;
            Component* b = LiveComponent(record.bodyB);
            if (!b)
                b = LiveComponent(record.colliderB);
            if (b)
                b->SendMessageToGameObject(*entry.message, data);
        }
    }
    m_ContactRecords.clear();

    // Broken joints: told, then destroyed within the same step.
    for (size_t i = 0; i < m_BrokenJointRecords.size(); ++i)
    {
        const BrokenJointRecord record = m_BrokenJointRecords[i];
        Component* joint = LiveComponent(record.joint);
        if (joint && joint->IsActive())
            joint->SendMessageToGameObject(kOnJointBreak, MessageData::FromFloat(record.impulse));
        // Looked up again because the message may have ended the joint. An inactive joint is not
        // told but still reaches the destruction below.
        joint = LiveComponent(record.joint);
        if (joint && joint->GetGameObjectPtr())
        {
            // Lifted for this single call and set again straight after, so the handlers of later
            // joints still run under the ban; the guard lifts it finally on return.
            SetDisableImmediateDestruction(false);
            DestroyObjectImmediate(joint);
            SetDisableImmediateDestruction(true);
        }
    }
    m_BrokenJointRecords.clear();
}
