// The network manager on loopback: a server manager with client managers or a scripted kit peer
// in the same process. Broadcasts to scripts are recorded; waits are on the kit's activity.
#include "Runtime/Network/NetworkManager.h"

#include "External/netkit/RakPeer.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Network/NetworkTestSupport.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "tests/LogCapture.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace
{
using RakNet::BitStream;

// One list serves the server and all client managers of a test, since they run in the same
// process. Entries of different managers therefore mix, and their order between managers depends
// on when packets arrive.
std::vector<std::string> s_Broadcasts;

// An argument follows the name after one space, so a message with argument 1 is recorded as
// "OnPlayerConnected 1" and one without as the bare name. The tests compare these strings exactly.
void RecordBroadcast(const char* message, bool hasArgument, int argument)
{
    s_Broadcasts.push_back(hasArgument ? std::string(message) + " " + std::to_string(argument) : std::string(message));
}

// Swapping with an empty list also clears the record, so each expectation sees only what was
// broadcast since the previous call. Tests call it with the result unused to drop start-up
// messages.
std::vector<std::string> TakeBroadcasts()
{
    std::vector<std::string> taken;
    taken.swap(s_Broadcasts);
    return taken;
}

// The value outlives a test, so a test that installs SteppedSeconds sets it first. Time then moves
// only when the test assigns a new value.
double s_Seconds = 0.0;
double SteppedSeconds()
{
    return s_Seconds;
}

class NetworkManagerTest : public testing::Test, protected LoopbackNetwork
{
protected:
    // The classes are registered and the sink is in place before the first manager is made.
    // m_Server exists afterwards but is not running; a test starts it with StartServer, often
    // after changing settings.
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        SetNetworkMessageSinkForTests(RecordBroadcast);
        s_Broadcasts.clear();
        m_Server = NewManager();
    }
    // The managers go first, while the sink is still installed, so a broadcast during their
    // destruction reaches the recorder. Resetting the clock source here keeps a stepped clock from
    // leaking into the next test.
    void TearDown() override
    {
        DestroyManagers();
        SetNetworkMessageSinkForTests(nullptr);
        SetElapsedTimeSource(nullptr);
    }
};

TEST_F(NetworkManagerTest, ServerAndClientReportStartJoinAndLeave)
{
    LogCapture log;
    m_Server->SetDebugLevel(1);
    StartServer(4);
    // The kit peer is sized two above the allowed connections, 4 + 2 = 6, while the incoming limit
    // stays at the 4 asked for.
    EXPECT_EQ(m_Server->GetPeer().GetMaximumNumberOfPeers(), 6);
    EXPECT_EQ(m_Server->GetPeer().GetMaximumIncomingConnections(), 4);
    EXPECT_EQ(log.Take(), std::vector<std::string>({"Running as server. Player ID is 0."}));
    EXPECT_EQ(TakeBroadcasts(), std::vector<std::string>({"OnServerInitialized 0"}));

    NetworkManager* client = JoinClient();
    // The two sides report the join separately, the client once it is initialized and the server
    // once it adds the player. Waiting for both and sorting them below makes the check independent
    // of which comes first.
    ASSERT_TRUE(PumpUntil([&] { return s_Broadcasts.size() >= 2; }));
    std::vector<std::string> events = TakeBroadcasts();
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, std::vector<std::string>({"OnConnectedToServer", "OnPlayerConnected 1"}));
    EXPECT_EQ(client->GetPlayerID(), 1);
    // The client's table holds the server as player 0, just as the server's holds the client as
    // player 1.
    EXPECT_EQ(client->GetConnections(), std::vector<int32_t>({0}));
    EXPECT_EQ(m_Server->GetConnections(), std::vector<int32_t>({1}));
    EXPECT_EQ(m_Server->GetPlayerGUID(1), client->GetLocalGUID());
    // The client holds batches 1 and 2; its IDs start at 50 and they are its own.
    const NetworkViewID first = client->AllocateViewID();
    EXPECT_EQ(first.m_ID, 50u);
    EXPECT_TRUE(client->IsViewIDMine(first));
    // Ownership is known on both ends: the server remembers which player it gave each batch to, so
    // it can name the owner of an ID the client allocated by itself.
    EXPECT_EQ(m_Server->GetViewIDOwner(first), 1);

    client->Disconnect(200, true);
    // The leaving side broadcasts inside Disconnect, so no pumping is needed here. The server
    // learns of it from the network, which is why the next check has to wait.
    EXPECT_EQ(TakeBroadcasts(), std::vector<std::string>({"OnDisconnectedFromServer 19"}));
    ASSERT_TRUE(PumpUntil([&] { return !s_Broadcasts.empty(); }));
    EXPECT_EQ(TakeBroadcasts(), std::vector<std::string>({"OnPlayerDisconnected 1"}));
    EXPECT_EQ(m_Server->GetConnectionCount(), 0);
    client->Disconnect(0, true); // not started: nothing
    EXPECT_TRUE(TakeBroadcasts().empty());
}

TEST_F(NetworkManagerTest, StartUpMessagesAreInformational)
{
    LogCapture log;
    StartServer();
    EXPECT_TRUE(log.Take().empty()); // level 0: errors only
    m_Server->Disconnect(0, true);
    // A stopping server sends scripts the same disconnect message as a leaving client. The second
    // Disconnect finds nothing running and must stay silent.
    EXPECT_EQ(TakeBroadcasts(), std::vector<std::string>({"OnServerInitialized 0", "OnDisconnectedFromServer 19"}));
    m_Server->Disconnect(0, true);
    EXPECT_TRUE(TakeBroadcasts().empty());
}

TEST_F(NetworkManagerTest, PlayerIDsAreNeverReusedButInitIndicesAre)
{
    StartServer();
    NetworkManager* a = JoinClient();
    NetworkManager* b = JoinClient();
    JoinClient();
    EXPECT_EQ(m_Server->GetConnections(), std::vector<int32_t>({1, 2, 3}));
    // Read before the player leaves, because its record goes with it. Managers joined one after
    // another, so b is player 2.
    const int32_t freedIndex = m_Server->FindPlayer(2)->initIndex;
    b->Disconnect(200, true);
    ASSERT_TRUE(PumpUntil([&] { return m_Server->GetConnectionCount() == 2; }));
    NetworkManager* d = JoinClient();
    // IDs 1 to 3 were handed out, so the newcomer gets 4 even though 2 is free again. Only the
    // initialization index, which selects a slot in per-player tables, is taken over from the
    // player who left.
    EXPECT_EQ(d->GetPlayerID(), 4);
    EXPECT_EQ(m_Server->FindPlayer(4)->initIndex, freedIndex);
    EXPECT_EQ(m_Server->GetConnections(), std::vector<int32_t>({1, 3, 4}));

    // Closed to newcomers: as many incoming connections as there are, two less reported.
    m_Server->SetMaxConnections(-1);
    // Players 1, 3 and 4 are connected, so -1 sets the incoming limit to 3, and the reported
    // maximum is 3 - 2 = 1.
    EXPECT_EQ(m_Server->GetPeer().GetMaximumIncomingConnections(), 3);
    EXPECT_EQ(m_Server->GetMaxConnections(), 1);
    (void)a;
}

TEST_F(NetworkManagerTest, WrongPasswordAndFullServerReachScriptsAsFailedConnections)
{
    StartServer(1);
    m_Server->SetIncomingPassword("secret");
    NetworkManager* guesser = NewManager();
    ASSERT_EQ(guesser->Connect("127.0.0.1", m_Port, 0, "guess"), 0);
    // The list also holds the server's own start message, so only the last entry is compared. The
    // refused guess must not use up the single place, which the next client needs.
    ASSERT_TRUE(PumpUntil([&] { return !s_Broadcasts.empty() && s_Broadcasts.back() == "OnFailedToConnect 23"; }));
    TakeBroadcasts();
    NetworkManager* first = NewManager();
    ASSERT_EQ(first->Connect("127.0.0.1", m_Port, 0, "secret"), 0);
    // The first client must hold the only place before the second tries. The second then gives the
    // right password, so a full server is the only reason left to refuse it.
    ASSERT_TRUE(PumpUntil([&] { return first->IsClient(); }));
    NetworkManager* second = NewManager();
    ASSERT_EQ(second->Connect("127.0.0.1", m_Port, 0, "secret"), 0);
    ASSERT_TRUE(PumpUntil([&] { return !s_Broadcasts.empty() && s_Broadcasts.back() == "OnFailedToConnect 18"; }));
    EXPECT_EQ(m_Server->GetConnectionCount(), 1);
}

// A kit peer the test drives by hand, joined to the server manager as a client would be.
std::vector<unsigned char> HugeRpc()
{
    // The packet is the RPC kind, the name length 7, the name, a four-byte bit count of 8 with the
    // high byte first, and the one parameter byte that count covers. The 102400 bytes added below
    // lie beyond the declared parameters.
    std::vector<unsigned char> bytes = {RakNet::ID_RPC, 7, 'T', 'e', 's', 't', 'R', 'p', 'c', 0, 0, 0, 8, 1};
    bytes.resize(bytes.size() + 100 * 1024, 'x');
    return bytes;
}

// The fixture base has to stay first: bases are constructed in the order listed, and
// ScriptedKitPeer is handed a reference to the LoopbackNetwork inside it.
class ScriptedPeerTest : public NetworkManagerTest, protected ScriptedKitPeer
{
protected:
    ScriptedPeerTest() : ScriptedKitPeer(static_cast<LoopbackNetwork&>(*this)) {}
    // Afterwards the scripted peer is player 1 and the broadcast record is empty, so a test can
    // treat any later entry as its own doing. The server starts first because that settles m_Port.
    void Join()
    {
        StartServer();
        JoinServer(m_Port);
        TakeBroadcasts();
    }
};

TEST_F(ScriptedPeerTest, JoinAnswerIsExact)
{
    Join();
    // The answer is 29 bytes: the kind and seven four-byte fields, high byte first. The third
    // field is the new player's ID, 1; then come the batch size 50, the batch count 2 and the
    // batch indices 1 and 2.
    EXPECT_EQ(m_Bytes.back(), std::vector<unsigned char>({kClientInit, 0,  0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0,
                                                          0,           50, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 2}));
    EXPECT_EQ(m_Server->GetConnections(), std::vector<int32_t>({1}));
}

TEST_F(ScriptedPeerTest, HostileOrCutShortMessagesGiveOneLineAndChangeNothing)
{
    Join();
    BitStream hugeView;
    struct Case
    {
        const char* name;
        std::vector<unsigned char> bytes; // sent as they are
        const char* rpc;                  // or an RPC with these parameters
        const char* line;                 // the one line expected (a prefix), or null for none
    };
    // The repeated join is refused before its fields are read, so the cut-short one gives the same
    // line. View bytes 0x40 0x05 mean 1280: after two leading bits come a zero low byte and six
    // bits worth 5, and 5 * 256 = 1280. The last three cases use kinds that the kit raises
    // locally; arriving from a peer, they must neither log nor end the connection.
    const Case cases[] = {
        {"timestamp without a message", {27, 0, 0, 0, 0, 0, 0, 0, 1}, nullptr, "Unhandled message 27 from"},
        {"unknown kind", {200, 1, 2, 3}, nullptr, "Unhandled message 200 from"},
        {"repeated join", {kRequestClientInit, 0, 0, 0, 1}, nullptr, "Ignored a repeated join request"},
        {"join cut short", {kRequestClientInit}, nullptr, "Ignored a repeated join request"},
        {"answer to a server",
         {kClientInit, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 9, 0, 0, 0, 50, 0xFF, 0xFF, 0xFF, 0xFF},
         nullptr,
         "Ignored an initialization message"},
        {"remove cut short", {kRemoveRPCs, 0, 0}, nullptr, "Remove RPCs message from"},
        {"remove another player's",
         {kRemoveRPCs, 0, 0, 0, 0, 0x40, 0, 0xFF, 0xFF, 0xFF, 0xFF},
         nullptr,
         "Player 1 asked to remove buffered RPCs of player 0"},
        {"state update cut short", {kStateUpdate, 0x40}, nullptr, "State update from"},
        {"state update for no view",
         {kStateUpdate, 0x40, 0x05},
         nullptr,
         "Received state update for view id' AllocatedID: 1280' but the NetworkView doesn't exist"},
        {"unknown RPC", {}, "NoSuchCall", "Unknown RPC NoSuchCall"},
        {"batch reply from a non-server", {0, 0, 0, 7}, "__RPCReceiveViewIDBatch", "Failed receiving RPC batch index"},
        {"RPC cut short", {RakNet::ID_RPC, 40, 'a'}, nullptr, "Malformed RPC packet"},
        {"100 KiB past an RPC's parameters", HugeRpc(), nullptr, "RPC parameters do not match their length"},
        {"the kit's refusal from the wire", {RakNet::ID_INVALID_PASSWORD}, nullptr, nullptr},
        {"the kit's acceptance from the wire", {RakNet::ID_CONNECTION_REQUEST_ACCEPTED}, nullptr, nullptr},
        {"the kit's disconnection, timestamped",
         {27, 0, 0, 0, 0, 0, 0, 0, 1, RakNet::ID_DISCONNECTION_NOTIFICATION},
         nullptr,
         nullptr},
    };
    // A buffered call of the server's own, which no client may remove.
    BitStream parameters;
    m_Server->AddRPCToBuffer("TestRpc", 0, NetworkViewID(), 0, parameters);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case keeps the line count exact. The connection is shared by
        // all cases, so each one also shows that the message before it left the peer joined.
        LogCapture log;
        if (c.rpc != nullptr)
            SendRPC(c.rpc, c.bytes);
        else
            SendBytes(c.bytes);
        ASSERT_TRUE(Settle());
        const std::vector<std::string> lines = log.Take();
        if (c.line == nullptr)
            EXPECT_TRUE(lines.empty());
        else
        {
            // A fatal check, because the next line reads lines[0]. Only the beginning is compared
            // there, since lines may end in the sender's address, whose port differs from run to
            // run.
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].compare(0, strlen(c.line), c.line), 0) << lines[0];
        }
        EXPECT_EQ(m_Server->GetConnections(), std::vector<int32_t>({1}));
        EXPECT_EQ(m_Server->GetBufferedRPCs().size(), 1u);
        EXPECT_TRUE(TakeBroadcasts().empty());
    }

    // Garbage at the game port goes nowhere, and the connection carries on.
    LogCapture log;
    // A plain socket bypasses the kit, so these datagrams come from an address the server has no
    // connection with.
    const int raw = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to = {};
    to.sin_family = AF_INET;
    to.sin_port = htons(m_Port);
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const unsigned char garbage[] = {0xFF, 0xFF, 'o', 'r', 'v', 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Sends each prefix of the 14 bytes, from 1 byte to all of them, so that every length at which
    // a header could be cut off is tried.
    for (size_t length = 1; length <= sizeof(garbage); ++length)
        sendto(raw, garbage, length, 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    close(raw);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(ScriptedPeerTest, AClientRemovesOnlyItsOwnBufferedRPCs)
{
    Join();
    BitStream parameters;
    NetworkViewID view;
    view.m_ID = 60;
    m_Server->AddRPCToBuffer("TestRpc", 0, NetworkViewID(), 0, parameters);
    // Player 1's two entries differ in both view and group, so both wildcards of the request have
    // to work for the two to go.
    m_Server->AddRPCToBuffer("TestRpc", 1, view, 3, parameters);
    m_Server->AddRPCToBuffer("TestRpc", 1, NetworkViewID(), 0, parameters);
    // Player -1 (anyone), any view, every group: only the asking player's go.
    SendBytes({kRemoveRPCs, 0xFF, 0xFF, 0xFF, 0xFF, 0x40, 0, 0xFF, 0xFF, 0xFF, 0xFF});
    ASSERT_TRUE(Settle());
    // The request named -1, which the server narrows to the asking player. Naming player 0
    // outright is refused instead, as the hostile-message test shows.
    ASSERT_EQ(m_Server->GetBufferedRPCs().size(), 1u);
    EXPECT_EQ(m_Server->GetBufferedRPCs()[0].playerID, 0);
}

TEST_F(ScriptedPeerTest, BufferedCallsReplayToALaterJoinerBeforeItIsAnnounced)
{
    Join();
    BitStream parameters;
    parameters.WriteTyped<uint32_t>(0xABCD1234u);
    // Mode 6 both sends the call to the peers already joined and keeps a copy, filed under the
    // server's own player ID 0.
    m_Server->PerformRPC("TestRpc", 6, parameters, NetworkViewID(), 0);
    ASSERT_EQ(m_Server->GetBufferedRPCs().size(), 1u);
    EXPECT_EQ(m_Server->GetBufferedRPCs()[0].playerID, 0);
    ASSERT_TRUE(WaitFor(RakNet::ID_RPC)); // the joined peer got it live

    RakNet::RakPeerInterface late;
    RakNet::SocketDescriptor descriptor(0, nullptr);
    ASSERT_TRUE(late.Startup(2, 1, &descriptor, 1));
    ASSERT_TRUE(late.Connect("127.0.0.1", m_Port, nullptr, 0));
    std::vector<std::vector<unsigned char>> seen;
    // ReceiveIgnoreRPC hands RPCs over as raw packets instead of running them, so their bytes can
    // be checked. The bytes are copied because the packet goes back to the kit straight after.
    auto take = [&]
    {
        while (RakNet::Packet* packet = late.ReceiveIgnoreRPC())
        {
            seen.emplace_back(packet->data, packet->data + packet->length);
            late.DeallocatePacket(packet);
        }
    };
    // The first packet is the kit's acceptance of the connection. The join request may be sent
    // only after it, as there is no connection to carry it before.
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            take();
            return !seen.empty();
        },
        &late));
    const RakNet::SystemAddress server(htonl(INADDR_LOOPBACK), m_Port);
    const unsigned char join[] = {kRequestClientInit, 0, 0, 0, 1};
    ASSERT_TRUE(late.Send(reinterpret_cast<const char*>(join), sizeof(join), RakNet::HIGH_PRIORITY,
                          RakNet::RELIABLE_ORDERED, 0, server, false));
    // Three packets are expected in order: the acceptance, the initialization answer and the
    // replayed call. The replay must follow the answer, which the indices below rely on.
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            take();
            return seen.size() >= 3;
        },
        &late));
    EXPECT_EQ(seen[1][0], kClientInit);
    // The replay: timestamped RPC carrying the buffered parameters.
    ASSERT_GE(seen[2].size(), 9u + 1 + 1 + 7 + 4 + 4);
    EXPECT_EQ(seen[2][0], RakNet::ID_TIMESTAMP);
    EXPECT_EQ(seen[2][9], RakNet::ID_RPC);
    EXPECT_EQ(std::vector<unsigned char>(seen[2].end() - 4, seen[2].end()),
              std::vector<unsigned char>({0xAB, 0xCD, 0x12, 0x34}));
    // Join emptied the record, so this is the late peer alone. Replaying the buffer must cause no
    // broadcast of its own.
    EXPECT_EQ(TakeBroadcasts(), std::vector<std::string>({"OnPlayerConnected 2"}));
}

TEST_F(ScriptedPeerTest, ForwardedCallsSkipTheSenderAndPlayersWithoutTheGroup)
{
    Join();
    // A second joined peer: player 2.
    RakNet::RakPeerInterface second;
    RakNet::SocketDescriptor descriptor(0, nullptr);
    ASSERT_TRUE(second.Startup(2, 1, &descriptor, 1));
    ASSERT_TRUE(second.Connect("127.0.0.1", m_Port, nullptr, 0));
    const unsigned char join[] = {kRequestClientInit, 0, 0, 0, 1};
    bool accepted = false;
    // Both conditions matter: the join is sent only on acceptance, and GetSystemAddress(2) below
    // needs the server to have the player in its table.
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            while (RakNet::Packet* packet = second.ReceiveIgnoreRPC())
            {
                if (packet->data[0] == RakNet::ID_CONNECTION_REQUEST_ACCEPTED)
                {
                    accepted = true;
                    second.Send(reinterpret_cast<const char*>(join), sizeof(join), RakNet::HIGH_PRIORITY,
                                RakNet::RELIABLE_ORDERED, 0, packet->systemAddress, false);
                }
                second.DeallocatePacket(packet);
            }
            return accepted && m_Server->GetConnectionCount() == 2;
        },
        &second));
    const RakNet::SystemAddress secondAddress = m_Server->GetSystemAddress(2);

    // An others-call from player 2, buffered: player 1 gets it with the timestamp it came with.
    BitStream parameters;
    parameters.WriteTyped<uint32_t>(0x01020304u);
    NetworkViewID view;
    view.m_ID = 120;
    // Called directly with player 2's address as the sender, which stands for a call received from
    // that player. The buffered copy is filed under player 2, not under the server that forwards
    // it.
    m_Server->ForwardAndBufferRPC("TestRpc", 5, view, 0, 123456789, secondAddress, parameters);
    ASSERT_EQ(m_Server->GetBufferedRPCs().size(), 1u);
    EXPECT_EQ(m_Server->GetBufferedRPCs()[0].playerID, 2);
    ASSERT_TRUE(WaitFor(RakNet::ID_RPC));
    const std::vector<unsigned char>& forwarded = m_Bytes.back();
    ASSERT_GE(forwarded.size(), 9u);
    // The prefix holds the time in bytes 1 to 8, high byte first, so each step shifts the value up
    // by one byte.
    RakNet::Time stamp = 0;
    for (int i = 1; i <= 8; ++i)
        stamp = stamp << 8 | forwarded[size_t(i)];
    // Turned to this peer's clock on arrival: within the clock difference of the two peers.
    EXPECT_LT(std::abs(int64_t(stamp) - 123456789 - (int64_t(m_Peer.GetLocalTime()) - int64_t(m_Server->GetTimeMS()))),
              1000);

    // Player 1 without group 5 gets a group-5 call neither directly nor forwarded; group 0 still.
    m_Server->SetSendingEnabled(1, 5, false);
    // This one should reach player 2 alone, as player 1 has lost group 5. The forwarded call after
    // it should reach nobody: player 1 lacks the group and player 2 is the sender.
    m_Server->PerformRPC("Group5", 2, parameters, view, 5);
    m_Server->ForwardAndBufferRPC("Group5", 1, view, 5, 0, secondAddress, parameters);
    // A call that must not arrive cannot be waited for, so this one marks the end. If it is the
    // next RPC player 1 sees, neither group-5 call was sent there.
    m_Server->PerformRPC("Group0", 2, parameters, view, 0);
    ASSERT_TRUE(WaitFor(RakNet::ID_RPC));
    const std::vector<unsigned char>& next = m_Bytes.back();
    // The name starts at byte 11, after the 9-byte timestamp prefix, the kind and the name length.
    // Both test names have six letters, so it ends before byte 17.
    EXPECT_EQ(std::string(next.begin() + 11, next.begin() + 17), "Group0");
    // The player sending the call is never sent it back.
    std::vector<std::string> atSecond;
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            while (RakNet::Packet* packet = second.ReceiveIgnoreRPC())
            {
                // The length is tested first, so that bytes 9 and 10 exist before they are read.
                // The last test makes sure the whole name lies within the packet before it is
                // copied.
                const bool rpc = packet->length > 11 && packet->data[0] == RakNet::ID_TIMESTAMP &&
                                 packet->data[9] == RakNet::ID_RPC && packet->length >= 11u + packet->data[10];
                if (rpc)
                    atSecond.emplace_back(packet->data + 11, packet->data + 11 + packet->data[10]);
                second.DeallocatePacket(packet);
            }
            return !atSecond.empty() && atSecond.back() == "Group0";
        },
        &second));
    // One "Group5" is the server's direct call; a second would be the forwarded call coming back
    // to its sender. "TestRpc" is missing for the same reason.
    EXPECT_EQ(atSecond, std::vector<std::string>({"Group5", "Group0"}));
}

TEST_F(NetworkManagerTest, BufferRemovalMatchesPlayerViewAndGroup)
{
    StartServer();
    BitStream parameters;
    NetworkViewID view;
    view.m_ID = 60;
    NetworkViewID other;
    other.m_ID = 61;
    m_Server->AddRPCToBuffer("A", 2, view, 3, parameters);
    m_Server->AddRPCToBuffer("B", 2, other, 5, parameters);
    m_Server->AddRPCToBuffer("C", 3, view, 3, parameters);
    m_Server->AddRPCToBuffer("D", 3, view, 4, parameters);
    m_Server->AddRPCToBuffer("E", 1, other, 40, parameters); // a group no bit addresses
    // Player -1 matches anyone, so view and group decide. A and C have view 60 and group 3 and go;
    // D has the view but group 4, and B and E belong to view 61.
    m_Server->RemoveRPCs(-1, view, 1u << 3);
    std::vector<std::string> names;
    for (const BufferedRPC& entry : m_Server->GetBufferedRPCs())
        names.push_back(entry.name);
    EXPECT_EQ(names, std::vector<std::string>({"B", "D", "E"}));
    // An unassigned view ID matches every view, and the full mask each group that has a bit. Of
    // the entries left, only B is player 2's.
    m_Server->RemoveRPCs(2, NetworkViewID(), 0xFFFFFFFFu);
    names.clear();
    for (const BufferedRPC& entry : m_Server->GetBufferedRPCs())
        names.push_back(entry.name);
    EXPECT_EQ(names, std::vector<std::string>({"D", "E"}));
}

TEST_F(NetworkManagerTest, ClientRemovalGoesToTheServerAndAnUnsendableViewIDIsRefused)
{
    StartServer();
    NetworkManager* client = JoinClient();
    BitStream parameters;
    m_Server->AddRPCToBuffer("TestRpc", 1, NetworkViewID(), 0, parameters);
    LogCapture log;
    NetworkViewID huge;
    // 2^29 is 536870912, too large for the packed form of a view ID. The removal is given up with
    // one error instead of going out with a damaged ID.
    huge.m_ID = 1u << 29;
    client->RemoveRPCs(1, huge, 0xFFFFFFFFu);
    EXPECT_EQ(log.Take(),
              std::vector<std::string>({"View ID AllocatedID: 536870912 fits no compact form and cannot be sent"}));
    // On a client the removal is a message to the server, where the buffered call is held. The
    // entry therefore goes only after pumping.
    client->RemoveRPCs(1, NetworkViewID(), 0xFFFFFFFFu);
    EXPECT_TRUE(client->GetBufferedRPCs().empty());
    ASSERT_TRUE(PumpUntil([&] { return m_Server->GetBufferedRPCs().empty(); }));
}

TEST_F(NetworkManagerTest, ClientViewIDBatchRequestsAreAnswered)
{
    StartServer();
    NetworkManager* client = JoinClient();
    client->AllocateViewID();
    client->AllocateViewID(); // 99 left of 100: one batch asked for
    // Nothing is pumped between the allocation and this check, so the reply cannot have arrived
    // and the request is still counted.
    EXPECT_EQ(client->GetViewIDAllocator().GetPendingBatches(), 1);
    ASSERT_TRUE(PumpUntil([&] { return client->GetViewIDAllocator().GetPendingBatches() == 0; }));
    // Two batches of 50 gave 100 IDs, two were used and the new batch adds 50: 100 - 2 + 50 = 148.
    EXPECT_EQ(client->GetViewIDAllocator().CountFreeIDs(), 148);
    NetworkViewID fromNewBatch;
    // The new batch has index 3 and covers 150 to 199, so 160 lies inside it. Client and server
    // must agree on its owner.
    fromNewBatch.m_ID = 160;
    EXPECT_TRUE(client->IsViewIDMine(fromNewBatch));
    EXPECT_EQ(m_Server->GetViewIDOwner(fromNewBatch), 1);
}

TEST_F(NetworkManagerTest, HostListPingsOnlyTheGivenAddressAndGivesUpAfterFiveSeconds)
{
    SetElapsedTimeSource(SteppedSeconds);
    s_Seconds = 100.0;
    NetworkManager* client = NewManager();
    // Nobody answers on this port (a server that started and stopped there).
    StartServer();
    // Kept for later, as the port of a server that has stopped has nobody listening to answer the
    // ping.
    const uint16_t silent = m_Port;
    m_Server->Disconnect(0, true);
    TakeBroadcasts();
    LogCapture log;
    // Empty entries are passed over and do not make the call fail. The result 0 means only that
    // the pings went out; the outcome arrives later as a broadcast.
    ASSERT_EQ(client->ConnectToHostList({"", "", "127.0.0.1"}, silent, 0, ""), 0);
    client->NetworkUpdate();
    // Exactly five seconds after the start the client still waits. It gives up only once more than
    // five have passed, as at 105.5 below.
    s_Seconds = 105.0;
    client->NetworkUpdate();
    EXPECT_TRUE(TakeBroadcasts().empty());
    s_Seconds = 105.5;
    client->NetworkUpdate();
    EXPECT_EQ(TakeBroadcasts(), std::vector<std::string>({"OnFailedToConnect -5"}));
    EXPECT_EQ(log.Take(), std::vector<std::string>({"Unable to connect internally to NAT target(s), no response."}));
    // With no host at all there is nothing to wait for, so the error is returned at once rather
    // than broadcast.
    EXPECT_EQ(client->ConnectToHostList({}, silent, 0, ""), kEmptyConnectTarget);
}

TEST_F(NetworkManagerTest, APongFromAHostTheListDidNotPingOnlyLogs)
{
    NetworkManager* gone = NewManager();
    ASSERT_EQ(gone->InitializeServer(1, 0, false), 0);
    // Listening on port 0 lets the system choose a free port, so the number has to be read while
    // the server still runs.
    const uint16_t silent = gone->GetPort();
    gone->Disconnect(0, true);
    StartServer();
    TakeBroadcasts();
    NetworkManager* client = NewManager();
    // The pong line is informational and appears only from level 1.
    client->SetDebugLevel(1);
    ASSERT_EQ(client->ConnectToHostList({"", "127.0.0.1"}, silent, 0, ""), 0);
    LogCapture log;
    // Pings through the kit peer directly, so the manager never lists this target. The host is the
    // same as the listed one and only the port differs, so a pong has to match in both before it
    // may start a connection.
    ASSERT_TRUE(client->GetPeer().Ping("127.0.0.1", m_Port, false));
    std::vector<std::string> lines;
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            for (std::string& line : log.Take())
                lines.push_back(line);
            return !lines.empty();
        }));
    EXPECT_EQ(lines, std::vector<std::string>({"Received pong from 127.0.0.1:" + std::to_string(m_Port)}));
    EXPECT_EQ(client->GetPeer().NumberOfConnections(), 0u);
    EXPECT_TRUE(TakeBroadcasts().empty());
}

TEST_F(NetworkManagerTest, HostListConnectsToTheHostThatAnswers)
{
    StartServer();
    TakeBroadcasts();
    NetworkManager* client = NewManager();
    ASSERT_EQ(client->ConnectToHostList({"", "127.0.0.1"}, m_Port, 0, ""), 0);
    // The test never calls Connect: the pong from a listed address makes the client connect during
    // its updates.
    ASSERT_TRUE(PumpUntil([&] { return client->IsClient(); }));
    EXPECT_EQ(m_Server->GetConnections(), std::vector<int32_t>({1}));
}

TEST_F(NetworkManagerTest, SecuredServerTakesClientsAndRefusesSecurityWhileRunning)
{
    // Security can be set up only before the server starts. The same call below, with the server
    // running, is refused with one error and must leave it able to accept clients.
    m_Server->InitializeSecurity();
    StartServer();
    LogCapture log;
    m_Server->InitializeSecurity();
    EXPECT_EQ(log.Take(), std::vector<std::string>({"You may not be connected when initializing security layer."}));
    NetworkManager* client = JoinClient();
    EXPECT_EQ(client->GetPlayerID(), 1);
}

TEST_F(NetworkManagerTest, ResettingForQuitActsOnlyWhileQuitting)
{
    InputManager* input = ObjectDynamicCast<InputManager>(
        CreateObjectFromClassId(kClassIDInputManager, 0, nullptr, kCreateObjectDefault));
    // The reset reads the quit flag from the input manager in this slot, so the test supplies one
    // it can switch.
    GetManagerContext().SetManager(ManagerContext::kInputManager, input);
    StartServer();
    m_Server->SetMinimumAllocatableViewIDs(7);
    m_Server->SetUseProxy(true);
    // Without the quit flag the call must change nothing: the server keeps running and both
    // altered settings stay. The second call stops it and restores the defaults.
    m_Server->ResetNetworkState();
    EXPECT_TRUE(m_Server->IsServer());
    EXPECT_EQ(m_Server->GetMinimumAllocatableViewIDs(), 7);
    input->SetShouldQuit(true);
    m_Server->ResetNetworkState();
    EXPECT_EQ(m_Server->GetPeerType(), kDisconnected);
    EXPECT_EQ(m_Server->GetMinimumAllocatableViewIDs(), 100);
    EXPECT_FALSE(m_Server->GetUseProxy());
    DestroyEngineObject(input);
}

TEST_F(NetworkManagerTest, AnUnsentBatchRequestIsNotCountedAsPending)
{
    LogCapture log;
    EXPECT_EQ(m_Server->AllocateViewID(), NetworkViewID::Unassigned()); // not connected: nowhere to ask
    EXPECT_EQ(m_Server->GetViewIDAllocator().GetPendingBatches(), 0);
    // With no free IDs and a minimum of 100, two batches of 50 are wanted. They must still be
    // wanted after the failed sends; counted as pending, they would be waited for although nobody
    // was asked.
    EXPECT_EQ(m_Server->GetViewIDAllocator().GetBatchesToRequest(), 2);
    EXPECT_EQ(log.Take().size(), 3u); // two failed requests, one failed allocation
}

// A kit peer standing in for the server a client manager joins: it answers the join itself.
TEST_F(NetworkManagerTest, ABatchCountBeyondTheMessageIsRefusedBeforeAnythingIsKept)
{
    RakNet::RakPeerInterface fakeServer;
    RakNet::SocketDescriptor descriptor(0, nullptr);
    ASSERT_TRUE(fakeServer.Startup(3, 1, &descriptor, 1));
    fakeServer.SetMaximumIncomingConnections(1);
    NetworkManager* client = NewManager();
    ASSERT_EQ(client->Connect("127.0.0.1", fakeServer.GetInternalID().port, 0, ""), 0);
    RakNet::SystemAddress joiner;
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            while (RakNet::Packet* packet = fakeServer.ReceiveIgnoreRPC())
            {
                // Waiting for the join request, not just the connection, means the client is ready
                // for an initialization answer when the test sends one.
                if (packet->data[0] == kRequestClientInit)
                    joiner = packet->systemAddress;
                fakeServer.DeallocatePacket(packet);
            }
            return joiner != RakNet::UNASSIGNED_SYSTEM_ADDRESS;
        },
        &fakeServer));
    // A fatal check inside a lambda returns from the lambda alone, so after a failed send the test
    // body carries on to its next wait.
    auto answer = [&](const std::vector<unsigned char>& bytes)
    {
        ASSERT_TRUE(fakeServer.Send(reinterpret_cast<const char*>(bytes.data()), uint32_t(bytes.size()),
                                    RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, joiner, false));
    };
    LogCapture log;
    // A count of 2^32 - 1 batches with one batch's bytes present.
    answer({kClientInit, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 50, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 1});
    // Ends on either outcome, so a client that wrongly accepts the message fails at the next line
    // and not by timing out.
    ASSERT_TRUE(PumpUntil([&] { return !log.Take().empty() || client->IsClient(); }, &fakeServer));
    EXPECT_FALSE(client->IsClient());
    // Neither the player ID nor the batch present in the message may be kept, although both come
    // through whole; the count is checked first.
    EXPECT_EQ(client->GetPlayerID(), -1);
    EXPECT_EQ(client->GetViewIDAllocator().CountFreeIDs(), 0);
    // The same answer with a count of 1 and batch index 3. It shows that the refusal left the
    // connection usable, and one batch gives exactly 50 free IDs.
    answer({kClientInit, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 5, 0, 0, 0, 50, 0, 0, 0, 1, 0, 0, 0, 3});
    ASSERT_TRUE(PumpUntil([&] { return client->IsClient(); }, &fakeServer));
    EXPECT_EQ(client->GetPlayerID(), 5);
    EXPECT_EQ(client->GetViewIDAllocator().CountFreeIDs(), 50);
    EXPECT_EQ(TakeBroadcasts(), std::vector<std::string>({"OnConnectedToServer"}));
}

TEST_F(NetworkManagerTest, GroupsAddressThirtyTwoBitsModulo256)
{
    // The value is first taken modulo 256: 256 becomes 0 and 287 becomes 31, which have bits. 288
    // becomes 32 and -1 becomes 255, which have none, so setting them has no effect and they read
    // as off.
    const struct
    {
        int32_t group;
        bool addressed;
    } cases[] = {{0, true}, {31, true}, {32, false}, {256, true}, {287, true}, {288, false}, {-1, false}};
    for (const auto& c : cases)
    {
        m_Server->SetSendingGlobal(c.group, true);
        EXPECT_EQ(m_Server->GetSendingGlobal(c.group), c.addressed) << c.group;
        // Clearing after each case also keeps the cases apart, since 256 shares its bit with group
        // 0 and 287 with group 31.
        m_Server->SetSendingGlobal(c.group, false);
        EXPECT_FALSE(m_Server->GetSendingGlobal(c.group)) << c.group;
    }
}
} // namespace
