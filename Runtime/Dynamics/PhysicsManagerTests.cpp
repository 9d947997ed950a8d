/*
 * Runs the physics manager against a started kit and checks its settings and their stored form,
 * layer matrix, scene rebuild, pose write-back, report messages, scene queries and mesh cooking.
 * The fixture routes the physics messages to a listener component that turns each one into a line
 * of text in a shared static log. Tests either push hand-made records and dispatch them, or step
 * real kit actors, then compare the lines taken from the log. The kit, the message handler table
 * and the log outlive a single test, so set-up starts them afresh and teardown releases actors,
 * then objects, then managers, and shuts the kit down last.
 */
#include "Runtime/Dynamics/PhysicsManager.h"

#include "External/physicskit/PhysicsCooking.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Filters/Mesh/Mesh.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Math/Ray.h"
#include "Runtime/Misc/SettingsTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

namespace
{
typedef std::vector<std::string> PhysicsLines;

// A stand-in for the physics components: records every physics message as
// "<game object>:<message>[:<detail>]" and may act on it.
class PhysicsListener : public Component
{
public:
    typedef Component Super;
    static constexpr int kClassID = 173;
    PhysicsListener(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}
    int GetInstanceClassID() const override { return kClassID; }

    // One log serves all listeners, so the order of lines is the order of delivery across game
    // objects. Being static it also outlives a test, which is why SetUp clears it.
    static PhysicsLines& Log()
    {
        static PhysicsLines s_Log;
        return s_Log;
    }
    // An optional hook that lets a test act from inside a message. A test's lambda may capture its
    // locals by reference, so TearDown resets the hook before it destroys anything.
    static std::function<void(PhysicsListener&, const char*)>& OnMessage()
    {
        static std::function<void(PhysicsListener&, const char*)> s_OnMessage;
        return s_OnMessage;
    }

protected:
    ~PhysicsListener() override {}
};

// The identifier is a template argument because the callback is not handed the message's name;
// each message gets its own instance of this function. The parameter class picks the detail: side
// flag for a collision, whole number for a float, the other game object's name for a component. A
// joint break of 250.0 on "Joint" gives "Joint:OnJointBreak:250", and a null object leaves the
// detail out.
template <MessageIdentifier* Message> void RecordMessage(Object* receiver, int, const MessageData& data)
{
    // The cast holds because SetUp registers these callbacks under the listener's class ID alone.
    PhysicsListener& listener = *static_cast<PhysicsListener*>(receiver);
    std::string line = std::string(listener.GetGameObjectPtr()->GetName()) + ":" + Message->m_Name;
    if (data.m_ParameterClassId == kMessageParameterCollision)
        line += ":" + std::to_string(static_cast<const ContactPairRecord*>(data.GetRecord())->flipped);
    else if (data.m_ParameterClassId == kMessageParameterFloat)
        line += ":" + std::to_string(static_cast<int>(data.GetFloat()));
    else if (Object* other = data.GetObject())
        line += ":" + std::string(static_cast<Component*>(other)->GetGameObjectPtr()->GetName());
    PhysicsListener::Log().push_back(line);
    // Runs after the line is stored, so anything the hook sets off is logged behind the message
    // that caused it.
    if (PhysicsListener::OnMessage())
        PhysicsListener::OnMessage()(listener, Message->m_Name);
}

// Describes an actor with one cube of edge 1 and no rotation. The body goes on the actor and the
// collider on the shape, matching where the manager looks for them; a static actor should leave
// the body null.
KitActorDesc BoxActor(const Vector3f& position, bool dynamic, Component* body = nullptr, Component* collider = nullptr)
{
    KitActorDesc desc;
    desc.globalPose = {{position.x, position.y, position.z}, {0, 0, 0, 1}};
    desc.dynamic = dynamic;
    desc.userData = body;
    KitShapeDesc shape;
    shape.type = kKitShapeBox;
    // Half an edge in each direction: a box centred at z = 5 has its near face at 4.5, a figure
    // the query tests rely on.
    shape.halfExtents = {0.5f, 0.5f, 0.5f};
    shape.userData = collider;
    desc.shapes.push_back(shape);
    return desc;
}

// A started kit, a fresh manager in slot 10 and a time manager in slot 7.
class PhysicsManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        RegisterTestClass<PhysicsListener>("PhysicsListener");
        // Keeps a copy of the whole handler table, because the registrations below change the
        // global one. TearDown assigns the copy back.
        m_SavedHandler = GetMessageHandler();
        GameObject::InitializeMessageIdentifiers();
        // The last argument names the parameter type a message carries: a collider for triggers,
        // the pair record for collisions, a float for joint breaks. RecordMessage branches on the
        // same values, so the two must agree.
        GameObject::RegisterMessageHandler(PhysicsListener::kClassID, kOnTriggerEnter, &RecordMessage<&kOnTriggerEnter>,
                                           kClassIDCollider);
        GameObject::RegisterMessageHandler(PhysicsListener::kClassID, kOnTriggerExit, &RecordMessage<&kOnTriggerExit>,
                                           kClassIDCollider);
        GameObject::RegisterMessageHandler(PhysicsListener::kClassID, kOnTriggerStay, &RecordMessage<&kOnTriggerStay>,
                                           kClassIDCollider);
        GameObject::RegisterMessageHandler(PhysicsListener::kClassID, kOnCollisionEnter,
                                           &RecordMessage<&kOnCollisionEnter>, kMessageParameterCollision);
        GameObject::RegisterMessageHandler(PhysicsListener::kClassID, kOnCollisionExit,
                                           &RecordMessage<&kOnCollisionExit>, kMessageParameterCollision);
        GameObject::RegisterMessageHandler(PhysicsListener::kClassID, kOnCollisionStay,
                                           &RecordMessage<&kOnCollisionStay>, kMessageParameterCollision);
        GameObject::RegisterMessageHandler(PhysicsListener::kClassID, kOnJointBreak, &RecordMessage<&kOnJointBreak>,
                                           kMessageParameterFloat);
        GameObject::InitializeMessageHandlers();
        PhysicsListener::Log().clear();
        PhysicsListener::OnMessage() = nullptr;

        // Shutting down before starting gives the test new scenes and kit parameters, whatever
        // state earlier code in the process left behind.
        PhysicsManager::CleanupClass();
        PhysicsManager::InitializeClass();
        // The time manager has to be in its slot before GetTimeManager is called on the next line.
        Fill(ManagerContext::kTimeManager, kClassIDTimeManager);
        GetTimeManager().ResetTime();
        Fill(ManagerContext::kPhysicsManager, kClassIDPhysicsManager);
        // Points at the manager made just above. A test that destroys the managers must fetch the
        // new one itself instead of going on with this pointer.
        m_Manager = &GetPhysicsManager();
    }
    void TearDown() override
    {
        PhysicsListener::OnMessage() = nullptr;
        KitScene* scene = GetDynamicsScene();
        // Actors go while their scene still exists. A test that releases an actor itself, or shuts
        // the kit down, must leave this list empty, or the loop would work on a released actor or
        // a missing scene.
        for (KitActor* actor : m_Actors)
            scene->ReleaseActor(actor);
        // Walks backwards, so children go before the parents made earlier. The decrement inside
        // the test keeps the unsigned index from wrapping: three objects give 2, 1, 0, and an
        // empty list gives no pass.
        for (size_t i = m_Objects.size(); i-- > 0;)
        {
            // Looks the object up by its saved ID because some tests destroy objects themselves;
            // the stored pointer would then dangle and must not be read.
            if (LookupObjectByInstanceIdNoLock(m_ObjectIDs[i]))
                DestroyEngineObject(m_Objects[i]);
        }
        for (Object* manager : m_Managers)
            DestroyEngineObject(manager);
        // Comes after the managers are destroyed, so the kit is still up while they go.
        PhysicsManager::CleanupClass();
        GetMessageHandler() = m_SavedHandler;
    }
    // Creates a manager, places it in its slot and leaves its destruction to TearDown through
    // m_Managers.
    void Fill(int slot, int classID)
    {
        GameManager* manager =
            static_cast<GameManager*>(CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault));
        GetManagerContext().SetManager(slot, manager);
        m_Managers.push_back(manager);
    }
    void Keep(Object* object)
    {
        // Both lists grow together, so index i means the same object in each. The ID has to be
        // read now, while the object is certainly alive.
        m_Objects.push_back(object);
        m_ObjectIDs.push_back(object->GetInstanceID());
    }
    // An active game object with a transform and a listener.
    PhysicsListener* Listener(const char* name, Transform* parent = nullptr)
    {
        GameObject* gameObject =
            static_cast<GameObject*>(CreateObjectFromClassId(kClassIDGameObject, 0, nullptr, kCreateObjectDefault));
        Keep(gameObject);
        gameObject->SetName(name);
        gameObject->Activate();
        Transform* transform =
            static_cast<Transform*>(CreateObjectFromClassId(kClassIDTransform, 0, nullptr, kCreateObjectDefault));
        Keep(transform);
        transform->Reset();
        gameObject->AttachComponent(*transform);
        if (parent)
            transform->SetParent(parent);
        PhysicsListener* listener = static_cast<PhysicsListener*>(
            CreateObjectFromClassId(PhysicsListener::kClassID, 0, nullptr, kCreateObjectDefault));
        Keep(listener);
        gameObject->AttachComponent(*listener);
        return listener;
    }
    KitActor* Actor(const KitActorDesc& desc)
    {
        KitActor* actor = GetDynamicsScene()->CreateActor(desc);
        m_Actors.push_back(actor);
        return actor;
    }
    PhysicsLines TakeLog()
    {
        // Swapping leaves the shared log empty, so the next call returns just the messages
        // delivered since this one.
        PhysicsLines lines;
        lines.swap(PhysicsListener::Log());
        return lines;
    }

    MessageHandler m_SavedHandler;
    PhysicsManager* m_Manager = nullptr;
    std::vector<Object*> m_Managers;
    std::vector<Object*> m_Objects;
    std::vector<int> m_ObjectIDs;
    std::vector<KitActor*> m_Actors;
};

TEST_F(PhysicsManagerTest, AFreshManagerHasTheDefaultSettings)
{
    EXPECT_EQ(Vector3f(0, -9.81f, 0), m_Manager->GetGravity());
    // Reads the scene as well as the manager, since gravity is held in both and the scene's copy
    // is the one that moves bodies.
    EXPECT_EQ(-9.81f, GetDynamicsScene()->GetGravity().y);
    EXPECT_EQ(6, m_Manager->GetSolverIterationCount());
    EXPECT_TRUE(m_Manager->GetRaycastsHitTriggers());
    EXPECT_FLOAT_EQ(0.01f, m_Manager->GetMinPenetrationForPenalty());
    for (int layer = 0; layer < PhysicsManager::kLayerCount; ++layer)
        EXPECT_EQ(0xFFFFFFFFu, m_Manager->GetLayerCollisionRow(layer));
    // Kit materials: 0 the default with friction 0.6, 2 without friction.
    KitMaterialDesc material;
    GetDynamicsScene()->GetMaterial(0, material);
    EXPECT_FLOAT_EQ(0.6f, material.dynamicFriction);
    GetDynamicsScene()->GetMaterial(2, material);
    EXPECT_EQ(static_cast<uint32_t>(kKitMaterialDisableFriction), material.flags);
    EXPECT_EQ(3, GetDynamicsScene()->GetMaterialCount());
}

TEST_F(PhysicsManagerTest, SettingsAreKeptInTheKitInItsOwnForm)
{
    // One row per setting held in the kit: the value given to the setter and the form the kit
    // should hold.
    struct Case
    {
        void (PhysicsManager::*set)(float);
        float (PhysicsManager::*get)() const;
        int parameter;
        float value;
        float stored;
    };
    // Sleep velocities are stored squared, so 0.5 becomes 0.25 and 0.2 becomes 0.04; the bounce
    // threshold is stored negated, so 2 becomes -2. The last two rows are stored unchanged. The
    // getters must undo each conversion.
    const Case cases[] = {
        {&PhysicsManager::SetSleepVelocity, &PhysicsManager::GetSleepVelocity, kKitSleepLinearVelocitySquared, 0.5f,
         0.25f},
        {&PhysicsManager::SetSleepAngularVelocity, &PhysicsManager::GetSleepAngularVelocity,
         kKitSleepAngularVelocitySquared, 0.2f, 0.04f},
        {&PhysicsManager::SetBounceThreshold, &PhysicsManager::GetBounceThreshold, kKitBounceThreshold, 2.0f, -2.0f},
        {&PhysicsManager::SetMaxAngularVelocity, &PhysicsManager::GetMaxAngularVelocity, kKitMaxAngularVelocity, 9.0f,
         9.0f},
        {&PhysicsManager::SetMinPenetrationForPenalty, &PhysicsManager::GetMinPenetrationForPenalty, kKitSkinWidth,
         0.05f, 0.05f},
    };
    PhysicsManager& manager = *m_Manager;
    for (const Case& c : cases)
    {
        // Adds the kit parameter's number to a failure message, which otherwise would not tell
        // which row of the table failed.
        SCOPED_TRACE(c.parameter);
        (manager.*c.set)(c.value);
        EXPECT_FLOAT_EQ(c.stored, GetPhysicsSDK()->GetParameter(c.parameter));
        EXPECT_FLOAT_EQ(c.value, (manager.*c.get)());
    }
    // Out-of-range counts are clamped rather than refused: 0 becomes 1 and 250 becomes 100.
    m_Manager->SetSolverIterationCount(0);
    EXPECT_EQ(1, m_Manager->GetSolverIterationCount());
    m_Manager->SetSolverIterationCount(250);
    EXPECT_EQ(100, m_Manager->GetSolverIterationCount());
    // The z part is 0 by default, so finding 1 there shows that the setter reached the scene.
    m_Manager->SetGravity(Vector3f(0, -3, 1));
    EXPECT_EQ(1.0f, GetDynamicsScene()->GetGravity().z);
}

TEST_F(PhysicsManagerTest, WithoutAKitTheEngineGoesOnAndSettersChangeNothing)
{
    // SetUp's managers are destroyed while their kit is still running. Clearing the list
    // afterwards stops TearDown from destroying them again.
    for (Object* manager : m_Managers)
        DestroyEngineObject(manager);
    m_Managers.clear();
    PhysicsManager::CleanupClass();
    KitSdk::ForceStartFailure(true);
    {
        LogCapture log;
        PhysicsManager::InitializeClass();
        EXPECT_EQ((std::vector<std::string>{"Couldn't load physics"}), log.Take());
    }
    // The switch stays on until told otherwise, so it is turned off right after the one start that
    // has to fail.
    KitSdk::ForceStartFailure(false);
    EXPECT_EQ(nullptr, GetPhysicsSDK());
    Fill(ManagerContext::kTimeManager, kClassIDTimeManager);
    Fill(ManagerContext::kPhysicsManager, kClassIDPhysicsManager);
    PhysicsManager& manager = GetPhysicsManager();
    // This is the getter's fallback without an SDK; with a kit a fresh manager reports 0.01.
    EXPECT_EQ(1.0f, manager.GetMinPenetrationForPenalty());
    manager.SetSolverIterationCount(20);
    // The setter ignored the 20, so the manager's own member keeps its default.
    EXPECT_EQ(6, manager.GetSolverIterationCount());
    manager.SetSleepVelocity(3.0f);
    // Nothing holds the 3.0 without a kit, and the getter answers with a fixed default instead.
    EXPECT_FLOAT_EQ(0.15f, manager.GetSleepVelocity());
    // The hooks and queries find nothing to work on.
    manager.PhysicsPreStep();
    manager.SimulatePhysicsStep();
    manager.PhysicsSdkHook();
    RaycastHit hit;
    // A layer mask of -1 has every bit set, so the miss comes from the absent scene and not from
    // filtering.
    EXPECT_FALSE(manager.Raycast(Ray(Vector3f(0, 0, 0), Vector3f(0, 0, 1)), 10.0f, hit, -1));
    EXPECT_TRUE(manager.OverlapSphere(Vector3f(0, 0, 0), 1.0f, -1).empty());
}

TEST_F(PhysicsManagerTest, IgnoreLayerCollisionKeepsTheMatrixSymmetricAndChecksLayers)
{
    m_Manager->IgnoreLayerCollision(3, 5, true);
    // One call clears two bits, bit 5 of row 3 and bit 3 of row 5, so a lookup gives the same
    // answer in either order.
    EXPECT_EQ(0xFFFFFFFFu & ~(1u << 5), m_Manager->GetLayerCollisionRow(3));
    EXPECT_EQ(0xFFFFFFFFu & ~(1u << 3), m_Manager->GetLayerCollisionRow(5));
    EXPECT_TRUE(m_Manager->GetIgnoreLayerCollision(5, 3));
    EXPECT_FALSE(GetDynamicsScene()->GetGroupCollisionFlag(3, 5));
    // The layers are passed the other way round on purpose: restoring (5, 3) must undo ignoring
    // (3, 5).
    m_Manager->IgnoreLayerCollision(5, 3, false);
    EXPECT_EQ(0xFFFFFFFFu, m_Manager->GetLayerCollisionRow(3));
    EXPECT_FALSE(m_Manager->GetIgnoreLayerCollision(3, 5));

    LogCapture log;
    for (int bad : {32, -1})
    {
        m_Manager->IgnoreLayerCollision(bad, 0, true);
        EXPECT_FALSE(m_Manager->GetIgnoreLayerCollision(0, bad));
    }
    // Two bad layers, each passed once to the setter and once to the getter, give four messages.
    // The getter also answers false for a bad layer.
    EXPECT_EQ(std::vector<std::string>(4, "layer numbers must be between 0 and 32"), log.Take());
    EXPECT_EQ(0xFFFFFFFFu, m_Manager->GetLayerCollisionRow(0));
    EXPECT_TRUE(GetDynamicsScene()->GetGroupCollisionFlag(0, 31));
}

// The stored record with every setting and the given matrix rows.
std::vector<uint8_t> StoredManager(const std::vector<uint32_t>& rows)
{
    // Byte layout: gravity at 0, the material reference at 12, five floats from 20, the iteration
    // count at 40, the flag at 44 padded up to 48, the row count at 48 and the rows from 52.
    // Another test indexes into these offsets, so a change of order here affects it too.
    StoredData data;
    data.Float(0).Float(-5).Float(0); // m_Gravity
    data.Int(0).Int(0);               // m_DefaultMaterial: file ID, path ID
    // In order: bounce threshold, sleep velocity, sleep angular velocity, maximum angular
    // velocity, minimum penetration. These are the plain values, not the squared or negated forms
    // the kit holds.
    data.Float(3).Float(0.3f).Float(0.4f).Float(11).Float(0.02f);
    data.Int(12).Bool(false).Align();
    data.Int(static_cast<int32_t>(rows.size()));
    for (uint32_t row : rows)
        data.Int(static_cast<int32_t>(row));
    return data.Bytes();
}

TEST_F(PhysicsManagerTest, ReadingAppliesTheSettingsAndOnlyTheMatrixUpperTriangle)
{
    // Starts with all pairs colliding and makes two one-sided changes, so each half of the matrix
    // is tried by itself.
    std::vector<uint32_t> rows(32, 0xFFFFFFFFu);
    rows[2] &= ~(1u << 7); // row 2 clears 7, row 7 keeps 2: ignored
    rows[9] &= ~(1u << 4); // row 9 clears 4, row 4 keeps 9: they collide
    ReadObjectFromBuffer(*m_Manager, StoredManager(rows));
    m_Manager->AfterLoad(kAfterLoadFromFile);
    EXPECT_EQ(Vector3f(0, -5, 0), m_Manager->GetGravity());
    EXPECT_EQ(-5.0f, GetDynamicsScene()->GetGravity().y);
    EXPECT_FLOAT_EQ(3.0f, m_Manager->GetBounceThreshold());
    EXPECT_FLOAT_EQ(0.3f, m_Manager->GetSleepVelocity());
    EXPECT_FLOAT_EQ(0.4f, m_Manager->GetSleepAngularVelocity());
    EXPECT_FLOAT_EQ(11.0f, m_Manager->GetMaxAngularVelocity());
    EXPECT_FLOAT_EQ(0.02f, m_Manager->GetMinPenetrationForPenalty());
    EXPECT_EQ(12, m_Manager->GetSolverIterationCount());
    EXPECT_FALSE(m_Manager->GetRaycastsHitTriggers());
    // The cleared bit 7 in row 2 lies above the diagonal, so it counts and is mirrored into row 7.
    // Bit 4 of row 9 lies below it and is overruled by row 4.
    EXPECT_TRUE(m_Manager->GetIgnoreLayerCollision(2, 7));
    EXPECT_TRUE(m_Manager->GetIgnoreLayerCollision(7, 2));
    EXPECT_FALSE(m_Manager->GetIgnoreLayerCollision(4, 9));

    // Other row counts become 32 rows; missing rows collide with everything.
    for (size_t count : {3u, 40u})
    {
        // AfterLoad is not called here, so the rows are seen as read. Had the upper triangle been
        // mirrored already, the clear bit 31 of row 0 would have removed bit 0 of row 31, which
        // the 40-row case still expects to be set.
        ReadObjectFromBuffer(*m_Manager, StoredManager(std::vector<uint32_t>(count, 0x1u)));
        EXPECT_EQ(0x1u, m_Manager->GetLayerCollisionRow(0));
        EXPECT_EQ(count > 31 ? 0x1u : 0xFFFFFFFFu, m_Manager->GetLayerCollisionRow(31));
    }
}

TEST_F(PhysicsManagerTest, WritingTakesTheKitValuesAndReadsBackTheSame)
{
    m_Manager->SetSleepVelocity(0.5f);
    m_Manager->SetBounceThreshold(4.0f);
    m_Manager->IgnoreLayerCollision(1, 30, true);
    m_Manager->SetSolverIterationCount(9);
    std::vector<uint8_t> bytes;
    WriteObjectToBuffer(*m_Manager, bytes);
    // The expected matrix has both halves cleared for the pair (1, 30), because the setter keeps
    // the rows symmetric before they are written.
    std::vector<uint32_t> rows(32, 0xFFFFFFFFu);
    rows[1] &= ~(1u << 30);
    rows[30] &= ~(1u << 1);
    StoredData expected;
    expected.Float(0).Float(-9.81f).Float(0).Int(0).Int(0);
    expected.Float(4).Float(0.5f).Float(0.14f).Float(7).Float(0.01f).Int(9).Bool(true).Align().Int(32);
    for (uint32_t row : rows)
        expected.Int(static_cast<int32_t>(row));
    // Stops the test when the sizes differ, since the code below reads and writes at fixed offsets
    // in both buffers.
    ASSERT_EQ(expected.Bytes().size(), bytes.size());
    // Square roots of squares may differ in the last bit.
    std::vector<uint8_t> masked = bytes, wanted = expected.Bytes();
    // Offsets of the two sleep velocities: 12 bytes of gravity, 8 of material reference and 4 of
    // bounce threshold come first. Both are square roots of what the kit holds.
    for (size_t offset : {24u, 28u})
    {
        float read, want;
        std::memcpy(&read, &bytes[offset], 4);
        std::memcpy(&want, &wanted[offset], 4);
        EXPECT_NEAR(want, read, 1e-6f);
        // Once found close enough, the value is replaced by the expected bytes, so the final
        // comparison is exact for all the other fields.
        std::memcpy(&masked[offset], &want, 4);
    }
    EXPECT_EQ(wanted, masked);

    // The copy is not put in a manager slot; it goes into m_Managers just so that TearDown
    // destroys it.
    PhysicsManager* copy =
        static_cast<PhysicsManager*>(CreateObjectFromClassId(kClassIDPhysicsManager, 0, nullptr, kCreateObjectDefault));
    m_Managers.push_back(copy);
    ReadObjectFromBuffer(*copy, bytes);
    EXPECT_EQ(9, copy->GetSolverIterationCount());
    EXPECT_FALSE(copy->GetIgnoreLayerCollision(1, 2));
    EXPECT_EQ(rows[30], copy->GetLayerCollisionRow(30));
}

TEST_F(PhysicsManagerTest, TheSceneIsRebuiltOnlyWhenEmpty)
{
    KitScene* before = GetDynamicsScene();
    before->SetActorGroupPairFlags(9, 9, 14); // tells the old scene from a new one at the same address
    // An extra material, made so that the rebuild has something to carry over. Indices count from
    // 0, so the new scene must hold at least this index plus one.
    const int material = before->CreateMaterial(KitMaterialDesc());
    KitActor* actor = Actor(BoxActor(Vector3f(0, 0, 0), false));
    // A single static actor is enough to block the rebuild, so the marker flags must still be
    // there.
    m_Manager->PhysicsSdkHook();
    EXPECT_EQ(14u, GetDynamicsScene()->GetActorGroupPairFlags(9, 9));
    before->ReleaseActor(actor);
    // The actor was released by hand just above; left in the list, TearDown would release it a
    // second time.
    m_Actors.clear();
    m_Manager->IgnoreLayerCollision(4, 6, true);
    // From here on the old scene pointer must not be used; the checks below fetch the scene again.
    m_Manager->PhysicsSdkHook();
    EXPECT_EQ(0u, GetDynamicsScene()->GetActorGroupPairFlags(9, 9));
    EXPECT_EQ(material + 1, GetDynamicsScene()->GetMaterialCount());
    EXPECT_FALSE(GetDynamicsScene()->GetGroupCollisionFlag(4, 6)); // the manager's matrix applied again
    EXPECT_NE(nullptr, GetDynamicsScene()->GetContactReport());
}

TEST_F(PhysicsManagerTest, ABodyUnderABodyEndsAtItsSimulatedWorldPose)
{
    PhysicsListener* parent = Listener("Parent");
    Transform* parentTransform =
        static_cast<Transform*>(parent->GetGameObjectPtr()->FindComponentDerivedFrom(kClassIDTransform));
    PhysicsListener* child = Listener("Child", parentTransform);
    Transform* childTransform =
        static_cast<Transform*>(child->GetGameObjectPtr()->FindComponentDerivedFrom(kClassIDTransform));
    childTransform->SetPosition(Vector3f(3, 0, 0));

    PhysicsBodyEntry parentEntry, childEntry;
    parentEntry.actor = Actor(BoxActor(Vector3f(0, 0, 0), true, parent));
    parentEntry.transform = parentTransform;
    childEntry.actor = Actor(BoxActor(Vector3f(3, 0, 0), true, child));
    // Gives the child a motion of its own, so that its final pose cannot come from following its
    // parent.
    childEntry.actor->SetLinearVelocity({0, 0, 10});
    childEntry.transform = childTransform;
    // The child is listed first in list order, but its depth puts it after the parent.
    m_Manager->AddBodyToDepthList(1, childEntry);
    m_Manager->AddBodyToDepthList(0, parentEntry);
    // The step writes poses back by rising depth. Were the child written first, moving the parent
    // afterwards would drag the child's transform along and away from its actor's pose.
    m_Manager->PhysicsPreStep();
    const KitPose childPose = childEntry.actor->GetGlobalPose();
    const Vector3f written = childTransform->GetPosition();
    EXPECT_NEAR(childPose.position.x, written.x, 1e-5f);
    EXPECT_NEAR(childPose.position.y, written.y, 1e-5f);
    EXPECT_NEAR(childPose.position.z, written.z, 1e-5f);
    // Shows that the parent really fell; with a parent at rest the order of writing would not
    // matter.
    EXPECT_LT(parentTransform->GetPosition().y, 0.0f);

    LogCapture log;
    PhysicsBodyEntry deep;
    // The entry has no actor or transform, so the manager must not be stepped after this call.
    m_Manager->AddBodyToDepthList(70, deep);
    EXPECT_EQ((std::vector<std::string>{
                  "Too deep hierarchy to perform rigidbody ordering. Nested rigidbodies might look strange"}),
              log.Take());
}

TEST_F(PhysicsManagerTest, ContactRecordsGoToSideAThenSideBForEachEvent)
{
    PhysicsListener* a = Listener("A");
    PhysicsListener* b = Listener("B");
    ContactPairRecord record = {};
    // Two events in one record: the enter messages go to both sides before the stay messages, and
    // the side flag is 0 for A and 1 for B.
    record.events = kKitContactStartTouch | kKitContactTouch;
    record.colliderA = a->GetInstanceID();
    record.colliderB = b->GetInstanceID();
    // The list takes a copy, so the local record can be altered and pushed again further down.
    m_Manager->GetContactRecords().push_back(record);
    m_Manager->DispatchReports();
    EXPECT_EQ(
        (PhysicsLines{"A:OnCollisionEnter:0", "B:OnCollisionEnter:1", "A:OnCollisionStay:0", "B:OnCollisionStay:1"}),
        TakeLog());
    EXPECT_TRUE(m_Manager->GetContactRecords().empty());

    // A side destroyed before delivery is skipped; the body is preferred over the collider.
    PhysicsListener* body = Listener("Body");
    record.events = kKitContactEndTouch;
    record.bodyA = body->GetInstanceID();
    m_Manager->GetContactRecords().push_back(record);
    // Destroyed after the record was queued, so its ID no longer resolves at dispatch. Records
    // hold IDs instead of pointers for this reason.
    DestroyObjectImmediate(b);
    m_Manager->DispatchReports();
    EXPECT_EQ((PhysicsLines{"Body:OnCollisionExit:0"}), TakeLog());
}

TEST_F(PhysicsManagerTest, TriggerRecordsReachTheTriggerThenTheOthersBody)
{
    PhysicsListener* zone = Listener("Zone");
    PhysicsListener* parentBody = Listener("Parent");
    PhysicsListener* childCollider = Listener(
        "Child", static_cast<Transform*>(parentBody->GetGameObjectPtr()->FindComponentDerivedFrom(kClassIDTransform)));
    // The status is compared as a value and not as a set of bits: 1 is enter, 2 is exit, and both
    // 3 and 4 arrive as stay. So 3 does not mean enter and exit together.
    for (int status : {1, 2, 3, 4})
    {
        m_Manager->GetTriggerRecords().push_back(
            TriggerRecord{status, zone->GetInstanceID(), childCollider->GetInstanceID(), parentBody->GetInstanceID()});
    }
    m_Manager->DispatchReports();
    // The trigger is told about the other collider, hence "Child", while the other side is told
    // about the trigger. That side's message goes to the body on "Parent", and the child collider
    // itself receives nothing.
    EXPECT_EQ((PhysicsLines{"Zone:OnTriggerEnter:Child", "Parent:OnTriggerEnter:Zone", "Zone:OnTriggerExit:Child",
                            "Parent:OnTriggerExit:Zone", "Zone:OnTriggerStay:Child", "Parent:OnTriggerStay:Zone",
                            "Zone:OnTriggerStay:Child", "Parent:OnTriggerStay:Zone"}),
              TakeLog());
}

TEST_F(PhysicsManagerTest, ImmediateDestructionIsRefusedInsideTheMessages)
{
    PhysicsListener* zone = Listener("Zone");
    PhysicsListener* other = Listener("Other");
    PhysicsListener::OnMessage() = [&](PhysicsListener& receiver, const char* name)
    {
        // Acts on the zone's message alone, so destruction is tried once and exactly one error is
        // logged.
        if (std::string(name) == "OnTriggerEnter" && &receiver == zone)
            DestroyObjectImmediate(other);
    };
    // The body ID is 0, so the second message falls back to the other collider itself.
    m_Manager->GetTriggerRecords().push_back(TriggerRecord{1, zone->GetInstanceID(), other->GetInstanceID(), 0});
    LogCapture log;
    m_Manager->DispatchReports();
    EXPECT_EQ((std::vector<std::string>{"Destroying object immediately is not permitted during physics trigger and "
                                        "contact callbacks. You must use Destroy instead."}),
              log.Take());
    // The refused object is still alive and gets its own message after the attempt.
    EXPECT_EQ((PhysicsLines{"Zone:OnTriggerEnter:Other", "Other:OnTriggerEnter:Zone"}), TakeLog());
    // The ban must end with the dispatch, or later immediate destruction would be refused as well.
    EXPECT_FALSE(IsImmediateDestructionDisabled());
}

TEST_F(PhysicsManagerTest, ABrokenJointIsToldOnceAndDestroyedInTheSameStep)
{
    PhysicsListener* joint = Listener("Joint");
    // Taken now because the dispatch destroys the joint, after which the pointer must not be read.
    const int jointID = joint->GetInstanceID();
    m_Manager->GetBrokenJointRecords().push_back(BrokenJointRecord{250.0f, jointID});
    m_Manager->DispatchReports();
    EXPECT_EQ((PhysicsLines{"Joint:OnJointBreak:250"}), TakeLog());
    EXPECT_EQ(nullptr, LookupObjectByInstanceIdNoLock(jointID));
    m_Manager->GetBrokenJointRecords().push_back(BrokenJointRecord{250.0f, jointID});
    m_Manager->DispatchReports(); // gone: neither message nor destruction
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(PhysicsManagerTest, TheKitsReportsBecomeRecordsByInstanceID)
{
    PhysicsListener* falling = Listener("Falling");
    PhysicsListener* ground = Listener("Ground");
    KitActorDesc groundDesc = BoxActor(Vector3f(0, -0.5f, 0), false, nullptr, ground);
    // The ground is centred at y = -0.5 with half height 0.5, so its top lies at 0. The falling
    // box starts with its underside at 0.1, so it begins clear of the ground and has to fall about
    // 0.14 seconds before touching.
    groundDesc.shapes[0].halfExtents = {5, 0.5f, 5};
    Actor(groundDesc);
    KitActorDesc fallingDesc = BoxActor(Vector3f(0, 0.6f, 0), true, falling, falling);
    fallingDesc.group = 1;
    Actor(fallingDesc);
    // Ends at the first step that delivers anything, so later stay messages do not mix in; 20
    // steps bound the loop if no contact comes.
    for (int step = 0; step < 20 && PhysicsListener::Log().empty(); ++step)
        m_Manager->PhysicsPreStep();
    // Side A then side B, whichever the kit names first.
    PhysicsLines lines = TakeLog();
    // The lines are indexed below, so a wrong count has to end the test here.
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ(":OnCollisionEnter:0", lines[0].substr(lines[0].find(':')));
    EXPECT_EQ(":OnCollisionEnter:1", lines[1].substr(lines[1].find(':')));
    // Sorting by name makes the last two checks independent of which object the kit reports as
    // side A.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ("Falling", lines[0].substr(0, lines[0].find(':')));
    EXPECT_EQ("Ground", lines[1].substr(0, lines[1].find(':')));
}

TEST_F(PhysicsManagerTest, QueriesMapDistancesMasksAndColliders)
{
    PhysicsListener* near = Listener("Near");
    KitActorDesc nearDesc = BoxActor(Vector3f(0, 0, 5), false, nullptr, near);
    // The shape's group takes the place of the layer in queries, so mask 1 << 8 selects this box
    // and mask 1 << 9 misses it.
    nearDesc.shapes[0].group = 8;
    Actor(nearDesc);
    Actor(BoxActor(Vector3f(0, 0, 50000), false));
    const Ray forward(Vector3f(0, 0, 0), Vector3f(0, 0, 1));
    const float infinity = std::numeric_limits<float>::infinity();
    RaycastHit hit = {};
    ASSERT_TRUE(m_Manager->Raycast(forward, infinity, hit, -1));
    EXPECT_EQ(near, hit.collider);
    EXPECT_NEAR(4.5f, hit.distance, 1e-4f);
    // A distance of zero finds nothing, even with a box straight ahead.
    EXPECT_FALSE(m_Manager->Raycast(forward, 0.0f, hit, -1));
    EXPECT_FALSE(m_Manager->RaycastTest(forward, infinity, 0));
    EXPECT_EQ(2u, m_Manager->RaycastAll(forward, infinity, -1).size());
    // This ray starts at z = 6, beyond the near box's far face at 5.5, so the distant box is its
    // one hit.
    EXPECT_EQ(1u, m_Manager->RaycastAll(Ray(Vector3f(0, 0, 6), Vector3f(0, 0, 1)), infinity, -1).size());
    ASSERT_EQ(1u, m_Manager->RaycastAll(forward, infinity, 1 << 8).size());
    EXPECT_TRUE(m_Manager->PhysicsQueryHook(forward, 10.0f, 1 << 8));
    EXPECT_FALSE(m_Manager->PhysicsQueryHook(forward, 10.0f, 1 << 9));

    // An endless sweep travels 1e6: a hit a quarter of the way reports 250000.
    Actor(BoxActor(Vector3f(10, 0, 250001), false));
    RaycastHit sweep = {};
    ASSERT_TRUE(m_Manager->CapsuleCast(Vector3f(10, -0.5f, 200), Vector3f(10, 0.5f, 200), 0.5f, Vector3f(0, 0, 1),
                                       infinity, sweep, -1));
    // The box's near face is at 250000.5 and the capsule's leading end starts at 200.5, which
    // leaves 249800 to travel. The wide tolerance allows for the coarse steps of a float at that
    // size.
    EXPECT_NEAR(249800.0f, sweep.distance, 2.0f);
    EXPECT_EQ(0.0f, sweep.u);
    // The third box starts at x = 9.5 while this capsule reaches just 0.5 sideways, so the sweep
    // meets the two boxes on the axis.
    EXPECT_EQ(
        2u,
        m_Manager->CapsuleCastAll(Vector3f(0, -0.5f, 0), Vector3f(0, 0.5f, 0), 0.5f, Vector3f(0, 0, 1), infinity, -1)
            .size());

    // Listed only when the shape itself touches the sphere.
    EXPECT_EQ((std::vector<Component*>{near}), m_Manager->OverlapSphere(Vector3f(0, 0, 4.4f), 0.2f, -1));
    // The face is 0.1 away from the centre at z = 4.4: radius 0.2 reaches 4.6 and touches it,
    // radius 0.05 stops at 4.45.
    EXPECT_TRUE(m_Manager->OverlapSphere(Vector3f(0, 0, 4.4f), 0.05f, -1).empty());
    EXPECT_TRUE(m_Manager->CheckSphere(Vector3f(0, 0, 4.4f), 0.2f, 1 << 8));
    EXPECT_FALSE(m_Manager->CheckSphere(Vector3f(0, 0, 4.4f), 0.2f, 1 << 2));
    // Both ends lie outside the box, which spans y from -0.5 to 0.5, so the hit must come from the
    // capsule's middle part.
    EXPECT_TRUE(m_Manager->CheckCapsule(Vector3f(0, -3, 5), Vector3f(0, 3, 5), 0.1f, -1));
}

TEST_F(PhysicsManagerTest, ColliderTransformMessagesAreSwitchedPerClass)
{
    m_Manager->SetColliderTransformMessages(false);
    EXPECT_FALSE(m_Manager->GetColliderTransformMessages());
    m_Manager->SetColliderTransformMessages(true);
    EXPECT_TRUE(m_Manager->GetColliderTransformMessages());
    // The switch acts at delivery and leaves the table bit alone.
    MessageHandler& handler = GetMessageHandler();
    const int message = kOnTriggerEnter.m_MessageID;
    ASSERT_TRUE(handler.HasMessageCallback(PhysicsListener::kClassID, message));
    handler.SetMessageDeliveryEnabled(PhysicsListener::kClassID, message, false);
    EXPECT_TRUE(handler.HasMessageCallback(PhysicsListener::kClassID, message));
    PhysicsListener* zone = Listener("Zone");
    // With both other IDs at 0 the zone is the sole receiver, so one record can give at most one
    // line.
    m_Manager->GetTriggerRecords().push_back(TriggerRecord{1, zone->GetInstanceID(), 0, 0});
    m_Manager->DispatchReports();
    EXPECT_TRUE(TakeLog().empty());
    handler.SetMessageDeliveryEnabled(PhysicsListener::kClassID, message, true);
    // Pushed anew because the dispatch emptied the list. A count of 1 also shows that the message
    // held back earlier was dropped and not delivered late.
    m_Manager->GetTriggerRecords().push_back(TriggerRecord{1, zone->GetInstanceID(), 0, 0});
    m_Manager->DispatchReports();
    EXPECT_EQ(1u, TakeLog().size());
}
// The unit cube: eight corners, each face two triangles wound outwards.
const Vector3f kCookCubeCorners[] = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 1, 0), Vector3f(0, 1, 0),
                                     Vector3f(0, 0, 1), Vector3f(1, 0, 1), Vector3f(1, 1, 1), Vector3f(0, 1, 1)};
// Corner indices, three to a triangle. The first one, 0, 2, 1, has the normal (0, 0, -1), which
// points out of the cube's z = 0 face.
const uint32_t kCookCubeTriangles[] = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                                       3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5};

// Counts a hull's triangles facing out of (and into) the cube; each of its points must be a corner.
void CountHullFacing(const KitConvexMesh& hull, int& outwards, int& inwards)
{
    // Resets both counts, so a caller can pass the same variables again for the next hull.
    outwards = inwards = 0;
    for (const KitVec3& v : hull.GetVertices())
    {
        EXPECT_TRUE((v.x == 0 || v.x == 1) && (v.y == 0 || v.y == 1) && (v.z == 0 || v.z == 1))
            << v.x << " " << v.y << " " << v.z;
    }
    const std::vector<uint32_t>& indices = hull.GetIndices();
    for (size_t t = 0; t + 2 < indices.size(); t += 3)
    {
        const KitVec3& a = hull.GetVertices()[indices[t]];
        const KitVec3& b = hull.GetVertices()[indices[t + 1]];
        const KitVec3& c = hull.GetVertices()[indices[t + 2]];
        const Vector3f normal =
            Cross(Vector3f(b.x - a.x, b.y - a.y, b.z - a.z), Vector3f(c.x - a.x, c.y - a.y, c.z - a.z));
        // The sign tells the facing, so the normal need not have unit length. For corners 0, 2, 1
        // the normal (0, 0, -1) against (0.5, 0.5, 0.5) gives -0.5, which is outwards; a triangle
        // without area gives 0 and counts as inwards.
        const float toCentre = Dot(normal, Vector3f(0.5f - a.x, 0.5f - a.y, 0.5f - a.z));
        (toCentre < 0 ? outwards : inwards)++;
    }
}

TEST_F(PhysicsManagerTest, WhileTheKitRunsAMeshCooksItsCollisionMeshesThroughIt)
{
    Mesh* mesh = static_cast<Mesh*>(CreateObjectFromClassId(kClassIDMesh, 0, nullptr, kCreateObjectDefault));
    Keep(mesh);
    mesh->SetVertices(kCookCubeCorners, 8);
    mesh->SetTriangles(kCookCubeTriangles, 36, 0, false);
    Matrix4x4f identity;
    identity.SetIdentity();
    PhysicsCooking& cooking = GetPhysicsCooking();

    PhysicsKitMesh* triangles = mesh->CreatePhysicsMesh(false, identity, 1);
    KitTriangleMesh* kitTriangles = GetKitTriangleMesh(triangles);
    ASSERT_NE(nullptr, kitTriangles);
    // Each accessor returns null for a mesh of the other kind, which is how the two kinds are told
    // apart here.
    EXPECT_EQ(nullptr, GetKitConvexMesh(triangles));
    EXPECT_EQ(std::vector<uint32_t>(std::begin(kCookCubeTriangles), std::end(kCookCubeTriangles)),
              kitTriangles->GetIndices());
    ASSERT_EQ(8u, kitTriangles->GetVertices().size());
    EXPECT_EQ(1.0f, kitTriangles->GetVertices()[6].z);
    // Shapes made from it are found by queries.
    KitActorDesc desc = BoxActor(Vector3f(0, 0, 5), false);
    desc.shapes[0].type = kKitShapeTriangleMesh;
    desc.shapes[0].triangleMesh = kitTriangles;
    KitActor* actor = Actor(desc);
    KitRaycastHit hit;
    // The actor sits at z = 5 and the cube's first face is at its own z = 0, so a ray from the
    // origin plane travels exactly 5.
    EXPECT_EQ(actor->GetShape(0),
              GetDynamicsScene()->RaycastClosest({0.5f, 0.5f, 0}, {0, 0, 1}, 0xFFFFFFFFu, 100.0f, hit));
    EXPECT_NEAR(5.0f, hit.distance, 1e-4f);
    // The shape refers to the cooked mesh, so its actor goes before the meshes are released at the
    // end of the test.
    GetDynamicsScene()->ReleaseActor(actor);
    m_Actors.clear();

    // Mirrored: every triangle turned round.
    PhysicsKitMesh* mirrored = mesh->CreatePhysicsMesh(false, identity, 8);
    ASSERT_NE(nullptr, GetKitTriangleMesh(mirrored));
    // Compared with the source, the last two indices of each triangle are swapped: 0, 2, 1 becomes
    // 0, 1, 2 and 0, 3, 2 becomes 0, 2, 3.
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 0, 2, 3}),
              std::vector<uint32_t>(GetKitTriangleMesh(mirrored)->GetIndices().begin(),
                                    GetKitTriangleMesh(mirrored)->GetIndices().begin() + 6));

    // The hull: the eight corners, six faces of two triangles, all outwards (inwards mirrored).
    PhysicsKitMesh* hull = mesh->CreatePhysicsMesh(true, identity, 1);
    PhysicsKitMesh* mirroredHull = mesh->CreatePhysicsMesh(true, identity, 8);
    ASSERT_NE(nullptr, GetKitConvexMesh(hull));
    ASSERT_NE(nullptr, GetKitConvexMesh(mirroredHull));
    EXPECT_EQ(nullptr, GetKitTriangleMesh(hull));
    EXPECT_EQ(8u, GetKitConvexMesh(hull)->GetVertices().size());
    int outwards = 0, inwards = 0;
    CountHullFacing(*GetKitConvexMesh(hull), outwards, inwards);
    EXPECT_EQ(12, outwards);
    EXPECT_EQ(0, inwards);
    CountHullFacing(*GetKitConvexMesh(mirroredHull), outwards, inwards);
    EXPECT_EQ(0, outwards);
    EXPECT_EQ(12, inwards);

    // Meshes made this way belong to the caller, and each has to be released through the cooking
    // interface.
    for (PhysicsKitMesh* made : {triangles, mirrored, hull, mirroredHull})
        cooking.ReleaseMesh(made);
    cooking.ReleaseMesh(nullptr);
}

TEST_F(PhysicsManagerTest, CookingTakesStridedArraysAndIsTheNullFormWithoutTheKit)
{
    // Points and triangles 16 bytes apart, the fourth value of each unused.
    const float points[] = {0, 0, 0, 99, 1, 0, 0, 99, 0, 1, 0, 99, 1, 1, 0, 99};
    // The padding value 99 would be an index far beyond the four points, so a stride that was
    // ignored would show at once.
    const uint32_t triangles[] = {0, 1, 2, 99, 1, 3, 2, 99};
    CookingMeshDesc desc;
    desc.vertexCount = 4;
    desc.triangleCount = 2;
    desc.pointStrideBytes = 16;
    desc.triangleStrideBytes = 16;
    desc.points = points;
    desc.triangles = triangles;
    MemoryStream cooked;
    ASSERT_TRUE(GetPhysicsCooking().CookTriangleMesh(desc, cooked));
    // Creation reads the stream without moving it: it can make a second mesh.
    PhysicsKitMesh* first = GetPhysicsCooking().CreateTriangleMesh(cooked);
    PhysicsKitMesh* second = GetPhysicsCooking().CreateTriangleMesh(cooked);
    ASSERT_NE(nullptr, GetKitTriangleMesh(first));
    ASSERT_NE(nullptr, GetKitTriangleMesh(second));
    EXPECT_EQ(0u, cooked.GetReadPosition());
    EXPECT_EQ((std::vector<uint32_t>{0, 1, 2, 1, 3, 2}), GetKitTriangleMesh(first)->GetIndices());
    EXPECT_EQ(1.0f, GetKitTriangleMesh(first)->GetVertices()[3].y);
    // A triangle stream is no convex mesh, and strides shorter than an element are refused.
    EXPECT_EQ(nullptr, GetPhysicsCooking().CreateConvexMesh(cooked));
    GetPhysicsCooking().ReleaseMesh(first);
    GetPhysicsCooking().ReleaseMesh(second);
    // A point is three floats, 12 bytes, so a stride of 8 would make neighbouring points overlap.
    desc.pointStrideBytes = 8;
    MemoryStream refused;
    EXPECT_FALSE(GetPhysicsCooking().CookConvexMesh(desc, refused));
    EXPECT_EQ(0u, refused.GetWritePosition());
    // Restores a valid description, so the refusals below can come from the missing kit alone.
    desc.pointStrideBytes = 16;

    // Shut down, or failing to start: the null form.
    PhysicsManager::CleanupClass();
    // The first pass finds the kit shut down, the second finds it after a failed start; both must
    // behave alike.
    for (bool startFails : {false, true})
    {
        if (startFails)
        {
            KitSdk::ForceStartFailure(true);
            LogCapture log;
            PhysicsManager::InitializeClass();
            // Turned off before the assertion, which may leave the test early and would otherwise
            // keep later starts failing.
            KitSdk::ForceStartFailure(false);
            ASSERT_EQ(nullptr, GetPhysicsSDK());
        }
        MemoryStream out;
        EXPECT_FALSE(GetPhysicsCooking().CookTriangleMesh(desc, out));
        EXPECT_FALSE(GetPhysicsCooking().CookConvexMesh(desc, out));
        // The stream was cooked while the kit ran and made two meshes above, so its content is not
        // the cause of the null.
        EXPECT_EQ(nullptr, GetPhysicsCooking().CreateTriangleMesh(cooked));
        EXPECT_EQ(0u, out.GetWritePosition());
    }
}
} // namespace
