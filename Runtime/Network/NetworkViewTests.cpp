// Network views over the loopback: a server manager, client managers and a scripted kit peer in
// one process, each side's views made while its manager holds the context slot. Scripts stand in
// through test hooks that write and read one int. Waits are on the kit's activity.
#include "Runtime/Network/NetworkView.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/RakPeer.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Animation/AnimationTestSupport.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/DynamicsSceneTestSupport.h"
#include "Runtime/Misc/Instantiate.h"
#include "Runtime/Network/BitstreamPacker.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkTestSupport.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "tests/LogCapture.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{
using RakNet::BitStream;
typedef std::vector<std::string> Lines;

const char kViewTestCall[] = "TestCall";

void IgnoreViewBroadcast(const char*, bool, int) {}

// The clock of every manager in the test. It moves only when a test adds to it, so a test decides
// which update may send states.
double s_ViewSeconds = 0.0;
double ViewSteppedSeconds()
{
    return s_ViewSeconds;
}

// What the stand-in scripts saw: the call, the game object it ran on, the view and the value.
struct RPCCall
{
    std::string name;
    // Tells the copies apart: the views of one call share an ID on every peer, so tests give their
    // game objects different names.
    std::string gameObject;
    NetworkViewID view;
    int32_t value;
    RakNet::SystemAddress sender;
};
// Filled by all managers of the process in the order the calls run, so one list shows both which
// peers ran a call and which ran it first.
std::vector<RPCCall> s_RPCCalls;
std::vector<std::string> s_ViewInstantiated;

// The managed argument array stands in as a pointer to one int; null fails the check.
bool PackInt(GameObject&, const char*, BitStream& stream, void* arguments, NetworkView&)
{
    if (arguments == nullptr)
        return false;
    stream.WriteTyped<int32_t>(*static_cast<int32_t*>(arguments));
    return true;
}

// Reads back what PackInt wrote. A stream with too few bits for the int answers false and records
// nothing, so a recorded call is one whose argument arrived.
bool InvokeInt(GameObject& target, const char* name, BitStream& stream, const RakNet::SystemAddress& sender,
               const NetworkViewID& view, RakNet::Time, NetworkView&)
{
    int32_t value = 0;
    if (!stream.ReadTyped(value))
        return false;
    s_RPCCalls.push_back(RPCCall{name, target.GetName(), view, value, sender});
    return true;
}

// The sender goes into the text, so one comparison covers the order of the notifications and where
// the instantiation came from.
void RecordInstantiated(GameObject& gameObject, const NetworkMessageInfo& info)
{
    s_ViewInstantiated.push_back(std::string(gameObject.GetName()) + " from " + std::to_string(info.sender));
}

// The level prefix stays 0, so IDs built here equal each other whenever their numbers do.
NetworkViewID SceneID(uint32_t id)
{
    NetworkViewID view;
    view.m_ID = id;
    view.m_Type = 1;
    return view;
}

bool LineStartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// SetUp makes the server's manager but does not start it; tests that need a connection call
// StartServer and JoinClient. A view joins the manager that holds the context slot at that moment,
// so the helpers that make views set the slot first.
class NetworkViewTest : public testing::Test, protected DynamicsEnvironment, protected LoopbackNetwork
{
protected:
    void SetUp() override
    {
        StartDynamics();
        Fill(ManagerContext::kDelayedCallManager, kClassIDDelayedCallManager);
        // What exists before the test makes anything. TearDown leaves these objects alone and
        // destroys the game objects that came later.
        m_Kept = InstanceIDsInTable();
        SetNetworkMessageSinkForTests(IgnoreViewBroadcast);
        s_ViewSeconds = 0.0;
        SetElapsedTimeSource(ViewSteppedSeconds);
        NetworkScriptHooks hooks;
        hooks.packRPCArguments = &PackInt;
        hooks.invokeRPC = &InvokeInt;
        hooks.networkInstantiated = &RecordInstantiated;
        SetNetworkScriptHooks(hooks);
        // The records are globals and outlive a test, so each test has to start by emptying them.
        s_RPCCalls.clear();
        s_ViewInstantiated.clear();
        m_Server = NewManager();
        // Made after the first manager: every manager, earlier or later, takes the name.
        NetworkView::RegisterRPCName(kViewTestCall);
        Use(m_Server);
    }
    void TearDown() override
    {
        // Clones the fixture did not make go first, while their managers still stand.
        for (int id : InstanceIDsInTable())
        {
            // Each ID is looked up again here, because destroying an earlier hierarchy may already
            // have taken the object away.
            GameObject* gameObject =
                m_Kept.count(id) ? nullptr : ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(id));
            if (gameObject != nullptr && !gameObject->IsBeingDestroyed())
            {
                Transform* transform = GetTransformOf(*gameObject);
                // Only roots are destroyed; children go with the root above them.
                if (transform == nullptr || transform->GetParent() == nullptr)
                    DestroyGameObjectHierarchy(*gameObject);
            }
        }
        StopDynamics();
        // With the slot empty, nothing can reach a manager through it while they are destroyed.
        GetManagerContext().SetManager(ManagerContext::kNetworkManager, nullptr);
        DestroyManagers();
        SetNetworkScriptHooks(NetworkScriptHooks());
        SetNetworkMessageSinkForTests(nullptr);
        SetElapsedTimeSource(nullptr);
    }

    // Views made from now on join this manager's lists.
    static void Use(NetworkManager* manager)
    {
        GetManagerContext().SetManager(ManagerContext::kNetworkManager, manager);
    }

    // Everything the peers sent before has been handled everywhere: a call from the client to
    // the server, then one from the server to every client, each behind what went before on the
    // same ordered channel. The calls of this round trip are not kept.
    bool Settle(NetworkManager* client)
    {
        // A new number for each call, so a call left from an earlier round trip cannot pass for
        // this one.
        const int32_t mark = ++m_SettleMark;
        std::vector<NetworkManager*> peers;
        // A manager that is neither server nor client takes no part, since waiting for it would
        // never end.
        for (NetworkManager* manager : m_NetworkManagers)
            if (manager->IsServer() || manager->IsClient())
                peers.push_back(manager);
        // The settle views must stand on every peer before the first call goes out, because a call
        // that finds no view is not run.
        for (NetworkManager* manager : peers)
            SettleViewOf(manager);
        auto seen = [&](NetworkManager* manager)
        {
            // The game object's name says which peer ran the call, and the mark says which round
            // trip it belongs to. Both must match.
            const std::string name = SettleName(manager);
            return std::any_of(s_RPCCalls.begin(), s_RPCCalls.end(),
                               [&](const RPCCall& call) { return call.gameObject == name && call.value == mark; });
        };
        int32_t value = mark;
        // Mode 0 runs on the server alone. The server's own mode 1 call below skips the server, so
        // this is the call that counts for it when all peers are checked.
        SettleViewOf(client).RPC(kViewTestCall, 0, &value);
        bool settled = PumpUntil([&] { return seen(m_Server); });
        SettleViewOf(m_Server).RPC(kViewTestCall, 1, &value);
        settled = settled && PumpUntil([&] { return std::all_of(peers.begin(), peers.end(), seen); });
        // Removes these calls by the prefix of their game object's name, so a test that counts
        // calls afterwards sees only its own.
        s_RPCCalls.erase(std::remove_if(s_RPCCalls.begin(), s_RPCCalls.end(),
                                        [](const RPCCall& call) { return LineStartsWith(call.gameObject, "Settle"); }),
                         s_RPCCalls.end());
        return settled;
    }
    std::string SettleName(NetworkManager* manager) const
    {
        // The manager's position in the list makes the name: the first manager's object is
        // "Settle0", the next "Settle1".
        return "Settle" + std::to_string(std::find(m_NetworkManagers.begin(), m_NetworkManagers.end(), manager) - m_NetworkManagers.begin());
    }
    // Makes the view on first use and finds it again later. All settle views share scene ID 1000,
    // so a test must not use that ID itself. Making one moves the context slot to `manager`.
    NetworkView& SettleViewOf(NetworkManager* manager)
    {
        const std::string name = SettleName(manager);
        for (NetworkView* view : manager->GetSyncViews())
            if (view->GetViewID() == SceneID(1000) && name == view->GetGameObjectPtr()->GetName())
                return *view;
        return MakeView(manager, name.c_str(), SceneID(1000));
    }

    // A game object with a network view observing its transform; the view takes the ID.
    NetworkView& MakeView(NetworkManager* manager, const char* name, const NetworkViewID& id,
                          std::vector<std::string> components = {}, GameObject* parent = nullptr)
    {
        // The slot stays on this manager afterwards, so objects a test then makes directly join it
        // too.
        Use(manager);
        components.insert(components.begin(), {"Transform", "NetworkView"});
        GameObject& gameObject = Make(name, components, Vector3f(0, 0, 0), parent);
        NetworkView& view = ViewOf(gameObject);
        // Assigning the ID also works out the owner's address, so the manager must already have
        // its role and players when a test cares about ownership.
        view.SetViewID(id);
        return view;
    }
    static NetworkView& ViewOf(GameObject& gameObject)
    {
        return *static_cast<NetworkView*>(gameObject.FindComponentDerivedFrom(kClassIDNetworkView));
    }
    static Transform& TransformOfView(NetworkView& view) { return TransformOf(*view.GetGameObjectPtr()); }

    // Positions a packed state's stream after its header.
    static void SkipHeader(BitStream& stream)
    {
        // The header is one byte of marker, eight of time, one of kind, then the view ID. With a
        // 16-bit ID that makes 12 bytes, and the state starts after them.
        uint8_t marker = 0, kind = 0;
        uint64_t time = 0;
        NetworkViewID id;
        stream.ResetReadPointer();
        ASSERT_TRUE(stream.ReadTyped(marker) && stream.ReadTyped(time) && stream.ReadTyped(kind) && id.Read(stream));
    }

    std::set<int> m_Kept;
    int32_t m_SettleMark = 0;
};

TEST_F(NetworkViewTest, EnabledViewsAreInTheListOfTheirModeAndOnlyThoseAreFound)
{
    NetworkView& synced = MakeView(m_Server, "Synced", SceneID(3));
    NetworkView& plain = MakeView(m_Server, "Plain", SceneID(4));
    EXPECT_EQ(synced.GetObserved(), &TransformOfView(synced)); // a new view observes its transform
    // The list is chosen when a view is enabled. The mode is therefore changed while the view is
    // disabled, and enabling it again puts it among the views that do not synchronize.
    plain.SetEnabled(false);
    plain.SetStateSynchronization(NetworkView::kStateSyncOff);
    plain.SetEnabled(true);
    EXPECT_EQ(m_Server->GetSyncViews(), std::vector<NetworkView*>({&synced}));
    EXPECT_EQ(m_Server->GetNonSyncViews(), std::vector<NetworkView*>({&plain}));
    // The all-views list holds both, whatever their mode.
    EXPECT_EQ(m_Server->GetAllViews().size(), 2u);

    // A mode change keeps the list the view joined.
    synced.SetStateSynchronization(NetworkView::kStateSyncOff);
    EXPECT_EQ(m_Server->GetSyncViews(), std::vector<NetworkView*>({&synced}));

    LogCapture log;
    EXPECT_EQ(m_Server->ViewIDFind(SceneID(4)), &plain);
    // Disabling takes the view out of its synchronization list. The object still exists, but the
    // lookup fails and logs its line.
    plain.SetEnabled(false);
    EXPECT_EQ(m_Server->ViewIDFind(SceneID(4)), nullptr);
    EXPECT_EQ(log.Take(), Lines({"View ID SceneID: 4 Level Prefix: 0 not found during lookup. Strange behaviour may "
                                 "occur"}));

    synced.SetGroup(7);
    // The nearest values outside the range on either side; both must leave group 7 in place.
    for (int32_t group : {32, -1})
        synced.SetGroup(group);
    EXPECT_EQ(synced.GetGroup(), 7);
    EXPECT_EQ(log.Take(), Lines({"Groups must be between 0 and 31.", "Groups must be between 0 and 31."}));
}

TEST_F(NetworkViewTest, NewSceneIDsGoAboveTheHighestAndInvalidOnesAreReplaced)
{
    NetworkView& first = MakeView(m_Server, "A", SceneID(1));
    MakeView(m_Server, "B", SceneID(2));
    MakeView(m_Server, "C", SceneID(7));
    // The new ID is one above the highest, 7 + 1, and not the first gap at 3.
    EXPECT_EQ(m_Server->GetNewSceneViewID(), SceneID(8));
    // An ID the view itself holds is no clash. It comes back unchanged and without a line, which
    // is why only two lines are counted below.
    EXPECT_EQ(m_Server->ValidateSceneViewID(first, SceneID(1)), SceneID(1));
    LogCapture log;
    EXPECT_EQ(m_Server->ValidateSceneViewID(first, SceneID(2)), SceneID(8)); // another view's
    // Number 0 is refused for a scene view even though no other view has it.
    EXPECT_EQ(m_Server->ValidateSceneViewID(first, SceneID(0)), SceneID(8));
    EXPECT_EQ(log.Take().size(), 2u);
}

TEST_F(NetworkViewTest, OwnerAddressFollowsWhoseIDItIs)
{
    StartServer();
    NetworkManager* client = JoinClient();
    const NetworkViewID serverID = m_Server->AllocateViewID();
    const NetworkViewID clientID = client->AllocateViewID();
    // Player 1 is the first client to join; the server is player 0.
    const RakNet::SystemAddress clientAddress = m_Server->GetSystemAddress(1);
    struct Case
    {
        NetworkManager* side;
        NetworkViewID id;
        RakNet::SystemAddress owner;
    };
    // Both IDs are tried on both sides. The server can name the owner of either, while the client
    // knows only itself and gets a zero binary address for the server's ID.
    const Case cases[] = {
        {m_Server, serverID, m_Server->GetPeer().GetInternalID()},
        {m_Server, clientID, clientAddress},
        {client, serverID, RakNet::SystemAddress(0, 0)},
        {client, clientID, client->GetPeer().GetInternalID()},
    };
    for (const Case& c : cases)
    {
        NetworkView& view = MakeView(c.side, "View", c.id);
        EXPECT_EQ(view.GetOwnerAddress().binaryAddress, c.owner.binaryAddress) << c.id.ToString();
        // With a zero address the port means nothing, so it is compared only for a known owner.
        if (c.owner.binaryAddress != 0)
            EXPECT_EQ(view.GetOwnerAddress().port, c.owner.port) << c.id.ToString();
    }
}

TEST_F(NetworkViewTest, DeltaPackingSendsOnlyChangesBeyondTheTolerances)
{
    NetworkView& view = MakeView(m_Server, "Cube", SceneID(1));
    Transform& transform = TransformOfView(view);
    const Vector3f position(1, 2, 3), scale(1, 1, 1);
    const Quaternionf rotation(0, 0, 0, 1);
    struct Case
    {
        const char* name;
        Vector3f position;
        Quaternionf rotation;
        Vector3f scale;
        bool sent;
    };
    // The position cases put the bound between 0.000009 and 0.00002, the rotation cases between
    // 0.00005 and 0.0002. Scale is tried only above its bound.
    const Case cases[] = {
        {"no change", position, rotation, scale, false},
        {"position by 0.000009", Vector3f(1.000009f, 2, 3), rotation, scale, false},
        {"position by 0.00002", Vector3f(1, 2.00002f, 3), rotation, scale, true},
        {"rotation by 0.00005", position, Quaternionf(0.00005f, 0, 0, 1), scale, false},
        {"rotation by 0.0002", position, Quaternionf(0, 0.0002f, 0, 1), scale, true},
        {"scale by 0.00002", position, rotation, Vector3f(1, 1, 1.00002f), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Every case starts from the same pose, so one case's change does not add to the next.
        transform.SetLocalTRS(position, rotation, scale);
        BitStream stream;
        std::vector<uint8_t> reference;
        // Packing without a reference gives the full state and fills `reference`, against which
        // the second pack measures its changes.
        ASSERT_TRUE(view.Pack(stream, &reference, nullptr, 0, kInitialStateUpdate));
        transform.SetLocalPosition(c.position);
        transform.SetLocalRotationRaw(c.rotation);
        transform.SetLocalScale(c.scale);
        std::vector<uint8_t> next;
        // The result is the packer's changed flag: false means that every difference stayed within
        // its tolerance and there is nothing to send.
        EXPECT_EQ(view.Pack(stream, &next, reference.data(), int32_t(reference.size()), kStateUpdate), c.sent);
    }
}

TEST_F(NetworkViewTest, ReceivedStatesApplyByModeAndOnlyWhenWhole)
{
    NetworkView& sender = MakeView(m_Server, "Sender", SceneID(1));
    // All values differ from those of a new transform, so a partly applied state would show. The
    // rotation has length one (0.36 + 0.64), so normalizing would not alter it.
    TransformOfView(sender).SetLocalTRS(Vector3f(4, 5, 6), Quaternionf(0, 0.6f, 0, 0.8f), Vector3f(2, 2, 2));
    struct Case
    {
        const char* name;
        int32_t mode;
        uint8_t kind;
        uint32_t cutToBytes; // 0: whole
        bool applied;
        const char* line;
    };
    // In the reliable mode a regular update is a change against an earlier full state, so it is
    // refused until an initial one has arrived. In the unreliable mode each update is whole and
    // the first one applies.
    const Case cases[] = {
        {"first regular update, reliable", 1, kStateUpdate, 0, false, "Received state update for view ID"},
        {"first regular update, unreliable", 2, kStateUpdate, 0, true, nullptr},
        {"initial update, reliable", 1, kInitialStateUpdate, 0, true, nullptr},
        {"initial update cut short", 1, kInitialStateUpdate, 30, false, "State update for view ID"},
        {"unreliable update cut short", 2, kStateUpdate, 20, false, "State update for view ID"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new receiver for each case, because having received an initial state would change how
        // the next update is treated. The receivers may share an ID: Unpack is called on the view
        // directly, with no lookup.
        NetworkView& receiver = MakeView(m_Server, "Receiver", SceneID(2));
        receiver.SetStateSynchronization(c.mode);
        sender.SetStateSynchronization(c.mode);
        BitStream stream;
        std::vector<uint8_t> record;
        // Only the reliable mode keeps a record of the packed state for later changes; the
        // unreliable mode passes none.
        ASSERT_TRUE(sender.Pack(stream, c.mode == 1 ? &record : nullptr, nullptr, 0, c.kind));
        // The cuts fall inside the state. Of 30 bytes, 12 are header, which leaves 18, too few for
        // the ten floats of position, rotation and scale.
        BitStream received(stream.GetData(), c.cutToBytes != 0 ? c.cutToBytes : stream.GetNumberOfBytesUsed());
        SkipHeader(received);
        LogCapture log;
        receiver.Unpack(received, NetworkMessageInfo(), c.kind);
        const Transform& transform = TransformOfView(receiver);
        // All three together, or nothing at all.
        EXPECT_EQ(transform.GetLocalPosition(), c.applied ? Vector3f(4, 5, 6) : Vector3f(0, 0, 0));
        EXPECT_EQ(transform.GetLocalScale(), c.applied ? Vector3f(2, 2, 2) : Vector3f(1, 1, 1));
        EXPECT_NEAR(transform.GetLocalRotation().y, c.applied ? 0.6f : 0.0f, 1e-6f);
        const Lines lines = log.Take();
        if (c.line == nullptr)
            EXPECT_TRUE(lines.empty());
        else
        {
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_TRUE(LineStartsWith(lines[0], c.line)) << lines[0];
        }
    }
}

TEST_F(NetworkViewTest, RigidBodyStatesCarryAllFourValuesAndACutOneMovesNothing)
{
    NetworkView& sender = MakeView(m_Server, "Sender", SceneID(1), {"Rigidbody"});
    Rigidbody& body = BodyOf(*sender.GetGameObjectPtr());
    // Without gravity, the velocities under test do not depend on any step of the simulation.
    body.SetUseGravity(false);
    // A new view observes the transform, so the body has to be chosen explicitly for its state to
    // be the one packed.
    sender.SetObserved(&body);
    body.SetPosition(Vector3f(1, 2, 3));
    body.SetRotation(Quaternionf(0, 0.6f, 0, 0.8f));
    body.SetVelocity(Vector3f(4, 5, 6));
    body.SetAngularVelocity(Vector3f(0.5f, 0.25f, 0.125f));
    BitStream stream;
    std::vector<uint8_t> record;
    ASSERT_TRUE(sender.Pack(stream, &record, nullptr, 0, kInitialStateUpdate));

    // The cut message goes first and the whole one second, with 0 standing for no cut. Taking two
    // bytes off the end leaves the position complete in the message.
    for (uint32_t cut : {stream.GetNumberOfBytesUsed() - 2, 0u})
    {
        NetworkView& receiver = MakeView(m_Server, "Receiver", SceneID(2), {"Rigidbody"});
        Rigidbody& copy = BodyOf(*receiver.GetGameObjectPtr());
        copy.SetUseGravity(false);
        receiver.SetObserved(&copy);
        BitStream received(stream.GetData(), cut != 0 ? cut : stream.GetNumberOfBytesUsed());
        SkipHeader(received);
        LogCapture log;
        receiver.Unpack(received, NetworkMessageInfo(), kInitialStateUpdate);
        if (cut != 0)
        {
            EXPECT_EQ(log.Take().size(), 1u);
            // The position had arrived in full, yet it is not applied: the receiver reads all four
            // values before it sets one.
            EXPECT_EQ(copy.GetPosition(), Vector3f(0, 0, 0));
            EXPECT_EQ(copy.GetVelocity(), Vector3f(0, 0, 0));
            continue;
        }
        EXPECT_TRUE(log.Take().empty());
        EXPECT_EQ(copy.GetPosition(), Vector3f(1, 2, 3));
        EXPECT_NEAR(copy.GetRotation().y, 0.6f, 1e-6f);
        EXPECT_EQ(copy.GetVelocity(), Vector3f(4, 5, 6));
        EXPECT_EQ(copy.GetAngularVelocity(), Vector3f(0.5f, 0.25f, 0.125f));
    }
}

TEST_F(NetworkViewTest, UnsupportedOrMissingObservedComponentsPackNothing)
{
    NetworkView& view = MakeView(m_Server, "Box", SceneID(1), {"BoxCollider"});
    view.SetObserved(&ColliderOf<BoxCollider>(*view.GetGameObjectPtr()));
    LogCapture log;
    BitStream stream;
    EXPECT_FALSE(view.Pack(stream, nullptr, nullptr, 0, kInitialStateUpdate));
    EXPECT_EQ(log.Take(), Lines({"Network View synchronization of  BoxCollider is not supported. Pack the state "
                                 "manually from a script."}));
    // The stream is empty, yet the line names the class and not a missing state, so the observed
    // class is checked before the contents.
    BitStream incoming;
    view.Unpack(incoming, NetworkMessageInfo(), kInitialStateUpdate);
    EXPECT_EQ(log.Take(), Lines({"Network View synchronization error. Received packet but the observed class is not "
                                 "supported as a synchronization type"}));
    // Observing nothing is a valid setting: nothing is packed, and no line is logged.
    view.SetObserved(nullptr);
    EXPECT_FALSE(view.Pack(stream, nullptr, nullptr, 0, kInitialStateUpdate));
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(NetworkViewTest, StatesTravelFullFirstThenAsChangesAndModeZeroSendsNothing)
{
    StartServer();
    NetworkManager* client = JoinClient();
    const NetworkViewID moving = m_Server->AllocateViewID(), still = m_Server->AllocateViewID();
    NetworkView& source = MakeView(m_Server, "Moving", moving);
    NetworkView& quiet = MakeView(m_Server, "Still", still);
    // Disabled and enabled around the mode change so that the view moves to the other list, as a
    // mode change alone would leave it where it is.
    quiet.SetEnabled(false);
    quiet.SetStateSynchronization(NetworkView::kStateSyncOff);
    quiet.SetEnabled(true);
    NetworkView& copy = MakeView(client, "Moving", moving);
    NetworkView& quietCopy = MakeView(client, "Still", still);
    TransformOfView(source).SetLocalTRS(Vector3f(1, 2, 3), Quaternionf(0.6f, 0, 0, 0.8f), Vector3f(3, 3, 3));
    // Away from the origin, so a state sent by mistake would be visible on the quiet copy at the
    // end.
    TransformOfView(quiet).SetLocalPosition(Vector3f(9, 9, 9));

    // At this level each send writes a line, and the counts below rest on those lines.
    m_Server->SetDebugLevel(2);
    auto sendOnce = [&]
    {
        // A full second passes before each update, so the time since the last send does not hold a
        // state back.
        s_ViewSeconds += 1.0;
        m_Server->NetworkUpdate();
    };
    LogCapture log;
    sendOnce();
    ASSERT_TRUE(PumpUntil([&] { return TransformOfView(copy).GetLocalPosition() == Vector3f(1, 2, 3); }));
    EXPECT_EQ(TransformOfView(copy).GetLocalScale(), Vector3f(3, 3, 3));
    EXPECT_NEAR(TransformOfView(copy).GetLocalRotation().x, 0.6f, 1e-6f);
    Lines lines = log.Take();
    // The first state for the client is a full one. It counts one line, because the quiet view
    // sends none.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l)
                            { return LineStartsWith(l, "Sending generic initial state update"); }),
              1);

    // No change: nothing goes out. A change: a regular update.
    sendOnce();
    lines = log.Take();
    // The update ran with time to send, but the delta against the last state was empty, so no
    // message was made.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return LineStartsWith(l, "Sending generic"); }),
              0);
    // Only x differs from the last state, so this goes out as a regular update. The copy still
    // ends at (5, 2, 3), because the receiver fills in the rest from the state it holds.
    TransformOfView(source).SetLocalPosition(Vector3f(5, 2, 3));
    sendOnce();
    ASSERT_TRUE(PumpUntil([&] { return TransformOfView(copy).GetLocalPosition() == Vector3f(5, 2, 3); }));
    lines = log.Take();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return LineStartsWith(l, "Sending generic state update"); }),
              1);
    EXPECT_EQ(TransformOfView(quietCopy).GetLocalPosition(), Vector3f(0, 0, 0));
}

TEST_F(NetworkViewTest, APlayerWhoseUpdateFailedGetsAFullStateNext)
{
    StartServer();
    NetworkManager* client = JoinClient();
    NetworkView& view = MakeView(m_Server, "Cube", m_Server->AllocateViewID());
    m_Server->SetDebugLevel(1);
    LogCapture log;
    view.SendStateToAllButOwner();
    EXPECT_TRUE(log.Take().empty()); // the first full state to a new index says nothing

    // The kit loses the player; the manager has not heard yet.
    const RakNet::SystemAddress lost = m_Server->GetSystemAddress(1);
    // Closed in the kit, beneath the manager, whose player record therefore remains. The wait
    // below asks the kit alone and never updates the manager, which would otherwise process the
    // loss.
    m_Server->GetPeer().CloseConnection(lost, false);
    const auto deadline = std::chrono::steady_clock::now() + Patience();
    while (m_Server->GetPeer().IsConnected(lost) && std::chrono::steady_clock::now() < deadline)
        m_Server->GetPeer().WaitForActivity(10);
    ASSERT_FALSE(m_Server->GetPeer().IsConnected(lost));
    TransformOfView(view).SetLocalPosition(Vector3f(1, 0, 0));
    view.SendStateToAllButOwner();
    // The view still tries to send, because the manager still lists the player. The failure makes
    // the view forget that this index has had its full state.
    EXPECT_EQ(log.Take(), Lines({"Failed to send state update"}));
    // Its next state is a full one, not a delta against what it never got.
    TransformOfView(view).SetLocalPosition(Vector3f(2, 0, 0));
    view.SendStateToAllButOwner();
    // The line about the initial state shows the choice of a full state; the second line follows
    // because the connection is still gone.
    EXPECT_EQ(log.Take(), Lines({"Initial state being sent to index 0", "Failed to send initial update"}));
    (void)client;
}

TEST_F(NetworkViewTest, APlayerTakingALeaversIndexGetsAFullStateInScope)
{
    StartServer();
    NetworkManager* leaving = JoinClient();
    const NetworkViewID id = m_Server->AllocateViewID();
    NetworkView& source = MakeView(m_Server, "Cube", id);
    TransformOfView(source).SetLocalPosition(Vector3f(1, 0, 0));
    s_ViewSeconds += 1.0;
    m_Server->NetworkUpdate(); // the leaver's index has had its full state
    // Scope is kept by initialization index, like the mark for the first full state. Both must be
    // forgotten when the player leaves, or the next player at the index would inherit them.
    ASSERT_TRUE(source.SetScope(leaving->GetPlayerID(), false));
    leaving->Disconnect(200, true);
    ASSERT_TRUE(PumpUntil([&] { return m_Server->GetConnectionCount() == 0; }));

    NetworkManager* joining = JoinClient();
    // The test means something only if the index is reused, so that is checked first.
    ASSERT_EQ(m_Server->FindPlayer(joining->GetPlayerID())->initIndex, 0);
    NetworkView& copy = MakeView(joining, "Cube", id);
    s_ViewSeconds += 1.0;
    m_Server->NetworkUpdate();
    // The source has not moved since the leaver got its state, so a delta would be empty and an
    // index out of scope would get nothing. Only a full state to a player in scope brings the copy
    // to x = 1.
    ASSERT_TRUE(PumpUntil([&] { return TransformOfView(copy).GetLocalPosition() == Vector3f(1, 0, 0); }));
}

// RPCs at the manager's level: which peers run a call, in which order, and what is refused.
TEST_F(NetworkViewTest, RPCsRunWhereTheirTargetSays)
{
    StartServer();
    NetworkManager* client = JoinClient();
    const NetworkViewID id = m_Server->AllocateViewID();
    NetworkView& view = MakeView(m_Server, "ServerSide", id);
    MakeView(client, "ClientSide", id);

    int32_t value = 3;
    view.RPC(kViewTestCall, 2, &value); // all: here first
    // Nothing has been pumped yet, so the one recorded call is the local one, run inside RPC
    // itself.
    ASSERT_EQ(s_RPCCalls.size(), 1u);
    EXPECT_EQ(s_RPCCalls[0].gameObject, "ServerSide");
    ASSERT_TRUE(PumpUntil([&] { return s_RPCCalls.size() == 2; }));
    EXPECT_EQ(s_RPCCalls[1].gameObject, "ClientSide");
    EXPECT_EQ(s_RPCCalls[1].value, 3);
    EXPECT_EQ(s_RPCCalls[1].view, id);

    value = 4;
    view.RPC(kViewTestCall, 1, &value); // others: not here
    // Checked before pumping, since a local run would already be recorded here.
    EXPECT_EQ(s_RPCCalls.size(), 2u);
    ASSERT_TRUE(PumpUntil([&] { return s_RPCCalls.size() == 3; }));
    EXPECT_EQ(s_RPCCalls[2].gameObject, "ClientSide");

    // Refused before anything is sent.
    LogCapture log;
    // A null array fails PackInt. Mode 2 would run the call here first, so the unchanged count
    // also shows that arguments are checked before the local run.
    view.RPC(kViewTestCall, 2, nullptr); // the arguments do not check out
    // The view is in group 0, so switching that group's sending off stops its calls. It is
    // switched on again for Settle, whose views are in the same group.
    m_Server->SetSendingGlobal(0, false);
    view.RPC(kViewTestCall, 2, &value);
    m_Server->SetSendingGlobal(0, true);
    // This manager was never started. It also takes the context slot, but the server's view keeps
    // using the manager whose lists hold it.
    NetworkView& offline = MakeView(NewManager(), "Offline", id);
    offline.RPC(kViewTestCall, 2, &value);
    ASSERT_TRUE(Settle(client));
    EXPECT_EQ(s_RPCCalls.size(), 3u);
    // Only the call without a connection explains itself; the other two are refused without a
    // line.
    EXPECT_EQ(log.Take(), Lines({"Can't send RPC function since no connection was started."}));
}

TEST_F(NetworkViewTest, ACallToAPlayerTheClientCannotReachIsRelayedByTheServer)
{
    StartServer();
    NetworkManager* first = JoinClient();
    NetworkManager* second = JoinClient();
    const NetworkViewID id = first->AllocateViewID();
    MakeView(m_Server, "OnServer", id);
    NetworkView& caller = MakeView(first, "OnFirst", id);
    MakeView(second, "OnSecond", id);

    int32_t value = 11;
    caller.RPC_Target(kViewTestCall, second->GetPlayerID(), &value);
    ASSERT_TRUE(PumpUntil([&] { return !s_RPCCalls.empty(); }));
    // Waits past the first arrival, so a second delivery or a run on the server would be recorded
    // before the count is checked.
    ASSERT_TRUE(Settle(first));
    ASSERT_EQ(s_RPCCalls.size(), 1u);
    // The server has a view with this ID as well, but it passes the call on without running it.
    EXPECT_EQ(s_RPCCalls[0].gameObject, "OnSecond");
    EXPECT_EQ(s_RPCCalls[0].value, 11);

    // A server has nobody to relay through.
    LogCapture log;
    // Player 99 does not exist. The server refuses at once, and the line is logged before anything
    // is pumped.
    MakeView(m_Server, "Server", m_Server->AllocateViewID()).RPC_Target(kViewTestCall, 99, &value);
    EXPECT_EQ(log.Take(), Lines({"Can't send RPC function because the target is not connected to the server."}));
}

// A prefab of three views (root, child, grandchild) known to every peer under one GUID.
class NetworkInstantiateTest : public NetworkViewTest
{
protected:
    GameObject& MakePrefab(bool withViews)
    {
        // The prefab's own views join the server's lists, so tests compare view counts with a
        // baseline taken after this call.
        Use(m_Server);
        const std::vector<std::string> components =
            withViews ? Lines{"Transform", "NetworkView"} : Lines{"Transform", "BoxCollider"};
        GameObject& root = Make("NetCube", components, Vector3f(0, 0, 0));
        GameObject& child = Make("Child", components, Vector3f(0, 0, 0), &root);
        Make("Grandchild", components, Vector3f(0, 0, 0), &child);
        NetworkAssetGUID guid;
        // The two prefabs use different GUIDs, so registering the second does not replace the
        // first. The crafted messages name the prefab with views by the same word, 0x1234.
        guid.m_GUID.m_Data[0] = withViews ? 0x1234 : 0x5678;
        // Reaches only the managers that exist now, so clients have to join before the prefab is
        // made.
        for (NetworkManager* manager : m_NetworkManagers)
            manager->SetPrefabForAsset(guid, &root);
        return root;
    }
    // The view IDs of a hierarchy in hierarchy order.
    static std::vector<NetworkViewID> IDsOf(GameObject& root)
    {
        std::vector<NetworkViewID> ids;
        std::vector<Object*> objects;
        CollectHierarchyObjects(TransformOf(root), objects);
        for (Object* object : objects)
            if (NetworkView* view = ObjectDynamicCast<NetworkView>(object))
                ids.push_back(view->GetViewID());
        return ids;
    }
    // Null while the manager has no view with that ID, which lets tests poll it until an
    // instantiation has arrived.
    static GameObject* RootOf(NetworkManager* manager, const NetworkViewID& id)
    {
        NetworkView* view = manager->FindView(id);
        return view != nullptr ? view->GetGameObjectPtr() : nullptr;
    }
    // Runs the calls that were put off until after the update. Destruction may be waiting among
    // them, so tests run them before concluding that an object is gone or still there.
    void RunDelayedCalls() { GetDelayedCallManager().Update(kDelayedCallAfterUpdate); }
};

TEST_F(NetworkInstantiateTest, EveryPeerBuildsThePrefabWithTheSameIDsInHierarchyOrder)
{
    StartServer();
    NetworkManager* client = JoinClient();
    GameObject& prefab = MakePrefab(true);
    Object* clone = m_Server->Instantiate(prefab, Vector3f(1, 2, 3), Quaternionf(0, 0, 0, 1), 0);
    GameObject* made = ObjectDynamicCast<GameObject>(clone);
    ASSERT_NE(made, nullptr);
    const std::vector<NetworkViewID> ids = IDsOf(*made);
    ASSERT_EQ(ids.size(), 3u);
    // The IDs are handed out in hierarchy order from one range, so root, child and grandchild get
    // neighbouring numbers.
    EXPECT_EQ(ids[1].m_ID, ids[0].m_ID + 1);
    EXPECT_EQ(ids[2].m_ID, ids[0].m_ID + 2);
    EXPECT_EQ(TransformOf(*made).GetPosition(), Vector3f(1, 2, 3));
    // The buffered call carries the root's ID and is kept for players who join later.
    EXPECT_EQ(m_Server->GetBufferedRPCs().back().viewID, ids[0]);
    // The notification reaches each object of the clone, root first, with the server, player 0, as
    // the sender.
    EXPECT_EQ(s_ViewInstantiated, Lines({"NetCube(Clone) from 0", "Child from 0", "Grandchild from 0"}));

    ASSERT_TRUE(PumpUntil([&] { return RootOf(client, ids[0]) != nullptr; }));
    EXPECT_EQ(IDsOf(*RootOf(client, ids[0])), ids);
    EXPECT_EQ(TransformOf(*RootOf(client, ids[0])).GetPosition(), Vector3f(1, 2, 3));

    // Without views: no IDs, (0, 0, 0) in the call. A component: its clone comes back.
    GameObject& bare = MakePrefab(false);
    ASSERT_NE(m_Server->Instantiate(bare, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), 0), nullptr);
    EXPECT_EQ(m_Server->GetBufferedRPCs().back().viewID, NetworkViewID::Unassigned());
    Component* collider = bare.FindComponentDerivedFrom(kClassIDBoxCollider);
    // Passing a component clones its whole game object and returns the matching component of the
    // clone, not the original.
    Object* cloned = m_Server->Instantiate(*collider, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), 0);
    ASSERT_NE(ObjectDynamicCast<BoxCollider>(cloned), nullptr);
    EXPECT_NE(cloned, collider);
}

TEST_F(NetworkInstantiateTest, AnInstantiationInADisabledGroupIsIgnoredAndNotForwarded)
{
    StartServer();
    NetworkManager* sender = JoinClient();
    NetworkManager* other = JoinClient();
    GameObject& prefab = MakePrefab(true);
    // The server stops taking group 5 from this one player; the sender itself is not told.
    m_Server->SetReceivingEnabled(sender->GetPlayerID(), 5, false);
    m_Server->SetDebugLevel(1);
    const size_t buffered = m_Server->GetBufferedRPCs().size();
    LogCapture log;
    Object* clone = sender->Instantiate(prefab, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), 5);
    // The sender builds its own clone at once, without waiting to hear what the server does.
    ASSERT_NE(clone, nullptr);
    const NetworkViewID first = IDsOf(*ObjectDynamicCast<GameObject>(clone))[0];
    ASSERT_TRUE(Settle(sender));
    // The second round trip covers the other client: anything the server had forwarded to it would
    // have arrived by then.
    ASSERT_TRUE(Settle(other));
    Lines lines = log.Take();
    // Searches for the line and does not compare the whole log, since the debug level may add
    // others.
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "Network.Instantiate was ignored since the group of the network view is disabled."),
              lines.end());
    EXPECT_EQ(m_Server->FindView(first), nullptr);
    EXPECT_EQ(other->FindView(first), nullptr);
    EXPECT_EQ(m_Server->GetBufferedRPCs().size(), buffered);
}

TEST_F(NetworkInstantiateTest, DestroysReachEveryPeerButOnlyFromTheOwner)
{
    StartServer();
    NetworkManager* client = JoinClient();
    GameObject& prefab = MakePrefab(true);
    GameObject* serverCube =
        ObjectDynamicCast<GameObject>(m_Server->Instantiate(prefab, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), 0));
    ASSERT_NE(serverCube, nullptr);
    const NetworkViewID serverID = IDsOf(*serverCube)[0];
    // The client's clone must join the client's lists, so its manager takes the slot before
    // instantiating.
    Use(client);
    GameObject* clientCube =
        ObjectDynamicCast<GameObject>(client->Instantiate(prefab, Vector3f(0, 0, 0), Quaternionf(0, 0, 0, 1), 0));
    ASSERT_NE(clientCube, nullptr);
    const NetworkViewID clientID = IDsOf(*clientCube)[0];
    // The object is about to be destroyed, so its instance ID is kept for the last check in place
    // of the pointer.
    const int clientCubeID = clientCube->GetInstanceID();
    ASSERT_TRUE(PumpUntil([&] { return client->FindView(serverID) && m_Server->FindView(clientID); }));

    // A client may not destroy the server's object, nor another player's objects.
    LogCapture log;
    client->DestroyViewID(serverID);
    client->DestroyPlayerObjects(0);
    ASSERT_TRUE(Settle(client));
    // The lines come in the reverse order of the calls. The refusal for player 0 is logged at once
    // on the client, while the one for the server's view comes only when the server handles the
    // message.
    EXPECT_EQ(log.Take(),
              Lines({"A client can only destroy his own player objects, 0 is a remote player",
                     "Player 1 may not destroy view ID " + serverID.ToString() + ", which it does not own"}));
    // Runs any destruction that was wrongly queued, so that the check after it would see the
    // result.
    RunDelayedCalls();
    EXPECT_NE(m_Server->FindView(serverID), nullptr);

    // Its own go everywhere.
    client->DestroyPlayerObjects(1);
    ASSERT_TRUE(PumpUntil([&] { return m_Server->FindView(clientID) == nullptr; }));
    RunDelayedCalls();
    EXPECT_EQ(client->FindView(clientID), nullptr);
    EXPECT_EQ(LookupObjectByInstanceIdNoLock(clientCubeID), nullptr);
}

// Crafted messages from a joined kit peer (player 1): one line each, and nothing else changes.
class CraftedMessageTest : public NetworkInstantiateTest, protected ScriptedKitPeer
{
protected:
    // The scripted peer works through the fixture's own loopback network, so that base is handed
    // to it.
    CraftedMessageTest() : ScriptedKitPeer(static_cast<LoopbackNetwork&>(*this)) {}
    using NetworkViewTest::Settle;
    using ScriptedKitPeer::Settle;
    // The scripted peer is the first to join, which makes it player 1 and owner of batches 1 and
    // 2.
    void Join()
    {
        StartServer();
        JoinServer(m_Port);
    }
};

// An instantiation's parameters as a sender writes them.
BitStream ViewInstantiationOf(uint32_t guidWord, uint8_t component, int32_t count,
                              const std::vector<NetworkViewID>& ids)
{
    BitStream stream;
    // Set to write, with no reference and no record, so every value goes out in full.
    BitstreamPacker packer(stream, nullptr, nullptr, 0, false);
    int32_t group = 0, guid = int32_t(guidWord), zero = 0;
    char index = char(component);
    Vector3f position(0, 0, 0);
    Quaternionf rotation(0, 0, 0, 1);
    packer.Serialize(group);
    packer.Serialize(guid);
    // The GUID has four words. The callers choose the first and the other three are 0, as in
    // MakePrefab.
    for (int i = 0; i < 3; ++i)
        packer.Serialize(zero);
    packer.Serialize(index);
    packer.Serialize(position, -1.0f);
    packer.Serialize(rotation, -1.0f);
    // The count is written as given and need not match the number of IDs, so a message can claim
    // more than it carries.
    packer.Serialize(count);
    for (NetworkViewID id : ids)
        packer.Serialize(id);
    return stream;
}

BitStream ViewRPCHeader(const NetworkViewID& id, uint8_t mode)
{
    BitStream stream;
    id.Write(stream);
    // The mode takes three bits, two for the target and one for buffering, right-aligned in the
    // byte.
    stream.WriteBits(&mode, 3, true);
    return stream;
}

TEST_F(CraftedMessageTest, HostileViewMessagesGiveOneLineAndChangeNothing)
{
    Join();
    GameObject& prefab = MakePrefab(true);
    // The server's cube, and one view owned by the peer (its first batch starts at 50).
    GameObject* cube =
        ObjectDynamicCast<GameObject>(m_Server->Instantiate(prefab, Vector3f(7, 7, 7), Quaternionf(0, 0, 0, 1), 0));
    ASSERT_NE(cube, nullptr);
    const NetworkViewID serverID = IDsOf(*cube)[0];
    NetworkViewID peerID;
    peerID.m_ID = 50;
    NetworkView& peerView = MakeView(m_Server, "PeerOwned", peerID);

    // A whole state for the peer's view, and the same for the server's.
    TransformOfView(peerView).SetLocalPosition(Vector3f(1, 1, 1));
    BitStream whole;
    std::vector<uint8_t> record;
    ASSERT_TRUE(peerView.Pack(whole, &record, nullptr, 0, kInitialStateUpdate));
    TransformOfView(peerView).SetLocalPosition(Vector3f(0, 0, 0));
    std::vector<unsigned char> peerState(whole.GetData(), whole.GetData() + whole.GetNumberOfBytesUsed());
    BitStream serverWhole;
    ASSERT_TRUE(m_Server->FindView(serverID)->Pack(serverWhole, &record, nullptr, 0, kInitialStateUpdate));
    std::vector<unsigned char> serverState(serverWhole.GetData(),
                                           serverWhole.GetData() + serverWhole.GetNumberOfBytesUsed());
    // Ten bytes short: the header and the view ID are complete, so the message gets as far as the
    // peer's own view and fails only in the state.
    std::vector<unsigned char> cutState(peerState.begin(), peerState.end() - 10);

    // As a signed value the count is -2147483648, so it has to be refused before it is used as a
    // size.
    BitStream claimsTooMany = ViewInstantiationOf(0x1234, 255, int32_t(0x80000000u), {});
    claimsTooMany.WriteTyped<int32_t>(0);
    BitStream unknownAsset = ViewInstantiationOf(0x9999, 255, 0, {});
    // Index 254 lies beyond the prefab's components. The instantiations that are meant to work use
    // 255.
    BitStream badComponent = ViewInstantiationOf(0x1234, 254, 0, {});
    BitStream destroyServers;
    serverID.Write(destroyServers);
    // The view is the peer's own and exists, so the unknown player 99 is the only reason to
    // refuse. The 5 after it is the call's argument.
    BitStream relayTo99 = ViewRPCHeader(peerID, 3);
    relayTo99.Write1();
    relayTo99.WriteTyped<int32_t>(99);
    relayTo99.WriteTyped<int32_t>(5);
    BitStream noView = ViewRPCHeader(SceneID(900), 2);
    noView.WriteTyped<int32_t>(5);
    // A single bit, where the shortest view ID takes 16.
    BitStream cutRPC;
    cutRPC.Write1();

    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes; // a message as it is
        const char* rpc;                  // or an RPC with these parameters
        BitStream* parameters;
        std::string line; // the start of the one line
    };
    const Case cases[] = {
        {"state for the server's view", serverState, nullptr, nullptr, "Ignored a state update from"},
        {"state cut short", cutState, nullptr, nullptr, "State update for view ID AllocatedID: 50 is cut short"},
        {"instantiation claiming 2^31 IDs", {}, "__RPCNetworkInstantiate", &claimsTooMany, "Network.Instantiate from"},
        {"instantiation of an unknown asset",
         {},
         "__RPCNetworkInstantiate",
         &unknownAsset,
         "Network.Instantiate on the receiving client failed"},
        {"instantiation of component 254",
         {},
         "__RPCNetworkInstantiate",
         &badComponent,
         "Network.Instantiate component index is out of bounds."},
        {"destroy of the server's view",
         {},
         "__RPCNetworkDestroy",
         &destroyServers,
         "Player 1 may not destroy view ID"},
        {"RPC relayed to player 99",
         {},
         kViewTestCall,
         &relayTo99,
         "Couldn't relay RPC call 'TestCall' because the player 99 is not connected"},
        {"RPC for no view", {}, kViewTestCall, &noView, "Could't invoke RPC function 'TestCall'"},
        {"RPC cut short", {}, kViewTestCall, &cutRPC, "RPC 'TestCall' from"},
    };
    // Taken once before the loop and checked after every case, so a message that leaves something
    // behind fails under its own name.
    const size_t views = m_Server->GetAllViews().size();
    const size_t buffered = m_Server->GetBufferedRPCs().size();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        if (c.rpc != nullptr)
            SendRPC(c.rpc, *c.parameters);
        else
            SendBytes(c.bytes);
        ASSERT_TRUE(Settle());
        RunDelayedCalls();
        const Lines lines = log.Take();
        // Exactly one line: a refused message must neither pass in silence nor be reported twice.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_TRUE(LineStartsWith(lines[0], c.line)) << lines[0];
        EXPECT_EQ(m_Server->GetAllViews().size(), views);
        EXPECT_EQ(m_Server->GetBufferedRPCs().size(), buffered);
        EXPECT_TRUE(s_RPCCalls.empty());
        EXPECT_EQ(TransformOf(*cube).GetPosition(), Vector3f(7, 7, 7));
        EXPECT_EQ(TransformOfView(peerView).GetLocalPosition(), Vector3f(0, 0, 0));
    }

    // The whole state of the peer's own view is taken.
    SendBytes(peerState);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(TransformOfView(peerView).GetLocalPosition(), Vector3f(1, 1, 1));
}

// The peer is player 1 (batches 1 and 2: IDs 50 to 149); a client manager joins as player 2.
TEST_F(CraftedMessageTest, APeerInstantiatesAndDestroysWithItsOwnViewIDsOnly)
{
    Join();
    NetworkManager* other = JoinClient();
    GameObject& prefab = MakePrefab(true);
    GameObject* cube =
        ObjectDynamicCast<GameObject>(m_Server->Instantiate(prefab, Vector3f(7, 7, 7), Quaternionf(0, 0, 0, 1), 0));
    ASSERT_NE(cube, nullptr);
    const std::vector<NetworkViewID> serverIDs = IDsOf(*cube);
    // IDs of player 2's, the first on a view of its own the server has no copy of.
    std::vector<NetworkViewID> otherIDs;
    for (int i = 0; i < 3; ++i)
        otherIDs.push_back(other->AllocateViewID());
    MakeView(other, "OtherOwned", otherIDs[0]);
    std::vector<NetworkViewID> ownIDs(3);
    for (uint32_t i = 0; i < 3; ++i)
        ownIDs[i].m_ID = 50 + i;
    // The cases depend on who owns which ID, so the ownership is confirmed on the server before
    // they run.
    ASSERT_EQ(m_Server->GetViewIDOwner(otherIDs[0]), other->GetPlayerID());
    ASSERT_EQ(m_Server->GetViewIDOwner(ownIDs[0]), 1);
    // The second client must have the server's cube, and all earlier traffic must be handled,
    // before the counts are taken. Otherwise a late arrival would look like the effect of a case.
    ASSERT_TRUE(PumpUntil([&] { return other->FindView(serverIDs[0]) != nullptr; }));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Settle(other));

    BitStream serverInstantiation = ViewInstantiationOf(0x1234, 255, 3, serverIDs);
    BitStream otherInstantiation = ViewInstantiationOf(0x1234, 255, 3, otherIDs);
    // The first two IDs are the peer's own and only the third is not. Every ID has to be checked
    // before anything is built, or part of the hierarchy would already exist.
    BitStream ownThenOther = ViewInstantiationOf(0x1234, 255, 3, {ownIDs[0], ownIDs[1], otherIDs[1]});
    BitStream destroyOther;
    otherIDs[0].Write(destroyOther);
    struct Case
    {
        const char* name;
        const char* rpc;
        BitStream* parameters;
        std::string line;
    };
    const Case cases[] = {
        {"instantiation with the server's IDs", "__RPCNetworkInstantiate", &serverInstantiation,
         "Player 1 may not instantiate with view ID " + serverIDs[0].ToString() + ", which it does not own"},
        {"instantiation with another player's IDs", "__RPCNetworkInstantiate", &otherInstantiation,
         "Player 1 may not instantiate with view ID " + otherIDs[0].ToString() + ", which it does not own"},
        {"instantiation with its own IDs and one of another player's", "__RPCNetworkInstantiate", &ownThenOther,
         "Player 1 may not instantiate with view ID " + otherIDs[1].ToString() + ", which it does not own"},
        {"destroy of another player's view the server does not have", "__RPCNetworkDestroy", &destroyOther,
         "Player 1 may not destroy view ID " + otherIDs[0].ToString() + ", which it does not own"},
    };
    const size_t serverViews = m_Server->GetAllViews().size();
    const size_t otherViews = other->GetAllViews().size();
    const size_t buffered = m_Server->GetBufferedRPCs().size();
    const Lines instantiated = s_ViewInstantiated;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LogCapture log;
        SendRPC(c.rpc, *c.parameters);
        ASSERT_TRUE(Settle());
        ASSERT_TRUE(Settle(other)); // anything forwarded to player 2 is there before this
        RunDelayedCalls();
        EXPECT_EQ(log.Take(), Lines({c.line}));
        EXPECT_EQ(m_Server->GetAllViews().size(), serverViews);
        EXPECT_EQ(other->GetAllViews().size(), otherViews);
        EXPECT_EQ(m_Server->GetBufferedRPCs().size(), buffered);
        EXPECT_EQ(s_ViewInstantiated, instantiated);
        // Pointer equality: the server's ID must still lead to the original cube and not to a
        // clone that took over its ID.
        EXPECT_EQ(RootOf(m_Server, serverIDs[0]), cube);
        // The server has no view with this ID, yet it refuses the destroy by ownership alone and
        // does not pass it on to the player who has one.
        EXPECT_NE(other->FindView(otherIDs[0]), nullptr);
    }

    // Its own IDs build everywhere, and the instantiation is buffered for later joiners.
    BitStream own = ViewInstantiationOf(0x1234, 255, 3, ownIDs);
    SendRPC("__RPCNetworkInstantiate", own);
    ASSERT_TRUE(PumpUntil([&] { return other->FindView(ownIDs[0]) != nullptr; }));
    ASSERT_NE(RootOf(m_Server, ownIDs[0]), nullptr);
    EXPECT_EQ(IDsOf(*RootOf(m_Server, ownIDs[0])), ownIDs);
    EXPECT_EQ(IDsOf(*RootOf(other, ownIDs[0])), ownIDs);
    // One more than before the cases, so the accepted instantiation is stored once and the refused
    // ones left nothing.
    EXPECT_EQ(m_Server->GetBufferedRPCs().size(), buffered + 1);
}

TEST_F(NetworkViewTest, AClientTakesStatesFromItsServerOnly)
{
    StartServer();
    NetworkManager* client = JoinClient();
    const NetworkViewID id = m_Server->AllocateViewID();
    NetworkView& source = MakeView(m_Server, "Cube", id);
    NetworkView& copy = MakeView(client, "Cube", id);
    TransformOfView(source).SetLocalPosition(Vector3f(3, 0, 0));
    BitStream stream;
    std::vector<uint8_t> record;
    ASSERT_TRUE(source.Pack(stream, &record, nullptr, 0, kInitialStateUpdate));
    // Built by hand, so that the same bytes can be presented as coming from different senders.
    RakNet::Packet packet;
    packet.data = const_cast<unsigned char*>(stream.GetData());
    packet.length = stream.GetNumberOfBytesUsed();
    struct Case
    {
        RakNet::SystemAddress sender;
        bool applied;
    };
    // The first address is the same host with another port, so matching the host alone would not
    // be enough. The server's address comes second and shows that the message itself is good.
    const Case cases[] = {{RakNet::SystemAddress(0x0100007F, 4444), false}, {client->GetServerAddress(), true}};
    for (const Case& c : cases)
    {
        LogCapture log;
        packet.systemAddress = c.sender;
        // Each case reads the message from its start again.
        client->BeginEngineMessage(packet).ResetReadPointer();
        client->ReceiveStateUpdate(c.sender);
        EXPECT_EQ(TransformOfView(copy).GetLocalPosition(), c.applied ? Vector3f(3, 0, 0) : Vector3f(0, 0, 0));
        EXPECT_EQ(log.Take().size(), c.applied ? 0u : 1u);
    }
}
} // namespace

namespace
{
TEST_F(NetworkViewTest, AStateOrCallThatCannotBeWrittenIsNotSent)
{
    StartServer();
    NetworkManager* client = JoinClient();
    NetworkViewID unsendable; // an allocated ID beyond every compact form
    // 2^29 is the smallest number that Write cannot put into any form.
    unsendable.m_ID = 1u << 29;
    NetworkView& view = MakeView(m_Server, "Huge", unsendable);
    LogCapture log;
    view.SendStateToAllButOwner();
    int32_t value = 1;
    // Mode 2 would run the call here first, so the empty list further down shows that the ID is
    // written before the local run.
    view.RPC(kViewTestCall, 2, &value);
    const std::string line = "View ID AllocatedID: 536870912 fits no compact form and cannot be sent";
    // The same line twice, once for the state and once for the call.
    EXPECT_EQ(log.Take(), Lines({line, line}));
    ASSERT_TRUE(Settle(client));
    EXPECT_TRUE(s_RPCCalls.empty()); // not even here
    EXPECT_TRUE(log.Take().empty());
}

// Animation states travel in the order of the component's list, weight and time within 0.01.
class AnimationStateTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Managers.reset(new AnimationManagersScope());
        m_Network = ObjectDynamicCast<NetworkManager>(
            CreateObjectFromClassId(kClassIDNetworkManager, 0, nullptr, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kNetworkManager, m_Network);
    }
    void TearDown() override
    {
        for (int id : m_Objects)
            if (GameObject* gameObject = ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(id)))
                DestroyGameObjectHierarchy(*gameObject);
        // The first loop destroyed the game objects, so looking their IDs up again finds nothing
        // and what is left are the clips.
        for (int id : m_Objects)
            if (Object* clip = LookupObjectByInstanceIdNoLock(id))
                DestroyEngineObject(clip);
        GetManagerContext().SetManager(ManagerContext::kNetworkManager, nullptr);
        DestroyEngineObject(m_Network);
        m_Managers.reset();
    }
    // A view observing an animation with clips "A" and "B", one second long each.
    NetworkView& MakeAnimated(const char* name)
    {
        GameObject* gameObject = CreateGameObject(name, {"Transform", "Animation", "NetworkView"});
        m_Objects.push_back(gameObject->GetInstanceID());
        Animation& animation = *static_cast<Animation*>(gameObject->FindComponentDerivedFrom(kClassIDAnimation));
        for (const char* clipName : {"A", "B"})
        {
            AnimationClip* clip = static_cast<AnimationClip*>(
                CreateObjectFromClassId(kClassIDAnimationClip, 0, nullptr, kCreateObjectDefault));
            clip->SetName(clipName);
            AnimationClip::Vector3Curve record;
            // The keys at 0 and 1 second give the clip its length.
            record.curve.AddKey(0.0f, Vector3f(0, 0, 0));
            record.curve.AddKey(1.0f, Vector3f(1, 0, 0));
            clip->GetPositionCurves().push_back(record);
            // The curves were changed directly, so the clip is told before it is added.
            clip->NotifyChanged();
            m_Objects.push_back(clip->GetInstanceID());
            animation.AddClip(*clip);
        }
        NetworkView& view = *static_cast<NetworkView*>(gameObject->FindComponentDerivedFrom(kClassIDNetworkView));
        view.SetObserved(&animation);
        view.SetViewID(SceneID(1));
        return view;
    }
    // The cast relies on MakeAnimated having set the animation as the observed component.
    static Animation& AnimationOf(NetworkView& view) { return *static_cast<Animation*>(view.GetObserved()); }

    std::unique_ptr<AnimationManagersScope> m_Managers;
    NetworkManager* m_Network = nullptr;
    std::vector<int> m_Objects;
};

TEST_F(AnimationStateTest, StatesArriveInListOrderAndSmallChangesStayHome)
{
    NetworkView& sender = MakeAnimated("Sender");
    AnimationState& a = *AnimationOf(sender).GetState("A");
    AnimationState& b = *AnimationOf(sender).GetState("B");
    // A is enabled and B is not, and their weights and times differ, so states that arrived in the
    // wrong order would be noticed.
    a.SetEnabled(true);
    a.SetWeight(0.25f);
    a.SetTime(0.5);
    b.SetWeight(0.75f);
    b.SetTime(0.125);
    BitStream stream;
    std::vector<uint8_t> record;
    ASSERT_TRUE(sender.Pack(stream, &record, nullptr, 0, kInitialStateUpdate));

    NetworkView& receiver = MakeAnimated("Receiver");
    BitStream received(stream.GetData(), stream.GetNumberOfBytesUsed());
    uint8_t marker, kind;
    uint64_t time;
    NetworkViewID id;
    ASSERT_TRUE(received.ReadTyped(marker) && received.ReadTyped(time) && received.ReadTyped(kind) &&
                id.Read(received));
    receiver.Unpack(received, NetworkMessageInfo(), kInitialStateUpdate);
    // The clips were added as A, then B, on both sides, so index 0 is A and index 1 is B.
    const AnimationState* states[] = {AnimationOf(receiver).GetStateAtIndex(0),
                                      AnimationOf(receiver).GetStateAtIndex(1)};
    EXPECT_TRUE(states[0]->IsEnabled());
    EXPECT_FLOAT_EQ(states[0]->GetWeight(), 0.25f);
    EXPECT_DOUBLE_EQ(states[0]->GetTime(), 0.5);
    EXPECT_FALSE(states[1]->IsEnabled());
    EXPECT_FLOAT_EQ(states[1]->GetWeight(), 0.75f);
    EXPECT_DOUBLE_EQ(states[1]->GetTime(), 0.125);

    // Weight and time move less than 0.01: nothing to send; more: sent.
    std::vector<uint8_t> next;
    // Each value moves by 0.005, from 0.25 to 0.255 and from 0.125 to 0.13, which is half the
    // tolerance.
    a.SetWeight(0.255f);
    b.SetTime(0.13);
    EXPECT_FALSE(sender.Pack(stream, &next, record.data(), int32_t(record.size()), kStateUpdate));
    // Still compared with the first record: 0.2 - 0.125 = 0.075, well beyond 0.01, and this one
    // value is enough to make the state worth sending.
    b.SetTime(0.2);
    EXPECT_TRUE(sender.Pack(stream, &next, record.data(), int32_t(record.size()), kStateUpdate));
}
} // namespace
