// The outside services against in-process counterparts on 127.0.0.1: a relaying proxy and a
// connection tester, each a kit peer the test starts and stops; crafted packets come from a
// scripted kit peer. Waits are on the kit's activity; the tester's clock is the stepped seam.
#include "Runtime/Network/NetworkServices.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/NatTypeDetectionClient.h"
#include "External/netkit/RakPeer.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "tests/LogCapture.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace network_services_tests
{
using RakNet::BitStream;
using Bytes = std::vector<unsigned char>;

// Shared by every manager in a test, so an entry shows what was broadcast but not by which
// manager. An argument is appended after a space, as in "OnPlayerConnected 1".
std::vector<std::string> s_ServiceBroadcasts;
void RecordServiceBroadcast(const char* message, bool hasArgument, int argument)
{
    s_ServiceBroadcasts.push_back(hasArgument ? std::string(message) + " " + std::to_string(argument)
                                              : std::string(message));
}
// Swapping leaves the shared list empty, which lets a later wait for a non-empty list end on a new
// event and not on an old one.
std::vector<std::string> TakeServiceBroadcasts()
{
    std::vector<std::string> taken;
    taken.swap(s_ServiceBroadcasts);
    return taken;
}

// Moves when a test adds to it and stands still during real waits, so a slow machine cannot
// trigger the tester's timeout or end its error block.
double s_ServiceSeconds = 1000.0;
double ServiceSeconds()
{
    return s_ServiceSeconds;
}

// Calls of the test RPC: recipient peer, sender address and the first parameter byte.
struct ReceivedCall
{
    // Compared with a manager's own peer to tell which side ran the call, since both sides
    // register the same function.
    RakNet::RakPeerInterface* recipient;
    RakNet::SystemAddress sender;
    unsigned char value;
};
std::vector<ReceivedCall> s_Calls;
// A call with less than one whole byte of parameters is recorded with value 0, so input[0] is not
// read when it is absent.
void ServiceTestCall(RakNet::RPCParameters* parameters)
{
    s_Calls.push_back({parameters->recipient, parameters->sender,
                       parameters->numberOfBitsOfData >= 8 ? parameters->input[0] : (unsigned char)0});
}

// Taken before DeallocatePacket, because the packet's data may not be read after it is handed back
// to the peer.
Bytes Copy(const RakNet::Packet& packet)
{
    return Bytes(packet.data, packet.data + packet.length);
}

// A kit peer listening on 127.0.0.1 at a port of its own.
struct CounterpartPeer
{
    RakNet::RakPeerInterface peer;
    RakNet::SystemAddress address;

    bool Start()
    {
        // Port 0 lets the system pick a free port. The port chosen is read back below, once
        // Startup has bound the socket.
        RakNet::SocketDescriptor descriptor(0, "127.0.0.1");
        if (!peer.Startup(8, 1, &descriptor, 1))
            return false;
        peer.SetMaximumIncomingConnections(8);
        address = RakNet::SystemAddress(0, peer.GetInternalID().port);
        address.SetBinaryAddress("127.0.0.1");
        return true;
    }
    // Everything goes reliable and ordered on channel 0, so two messages sent to the same peer
    // arrive in the order sent. The tests that send a marker message behind a crafted one depend
    // on this.
    void Send(const Bytes& bytes, const RakNet::SystemAddress& to)
    {
        peer.Send(reinterpret_cast<const char*>(bytes.data()), uint32_t(bytes.size()), RakNet::HIGH_PRIORITY,
                  RakNet::RELIABLE_ORDERED, 0, to, false);
    }
};

// The relaying proxy: registers servers (136, answering the relay port it is given), joins
// clients (132 becomes a relayed 131), passes 133 to the server and 134 to the client, and tells
// the server of a client that left with a relayed 19.
struct ProxyCounterpart : CounterpartPeer
{
    // Sent in the answer to a 136. A test sets it to 0 for the answer that gives no relay port.
    uint16_t relayPort = 40123;
    // The last peer that sent a 136. One server at a time is served, and joins and 133 messages go
    // to it whatever address they name.
    RakNet::SystemAddress server;
    std::vector<Bytes> joins; // 132 messages as they came
    std::vector<uint8_t> relayedToServer;
    std::vector<uint8_t> relayedToClients;

    // Builds the relayed form: one kind byte, six bytes of client address, then the message
    // unchanged. The 5-byte join therefore becomes 12 bytes with its own kind at offset 7.
    static Bytes Relay(const RakNet::SystemAddress& client, const unsigned char* message, uint32_t length)
    {
        BitStream out;
        out.WriteTyped<uint8_t>(kProxyRelayed);
        NetworkManager::WriteSystemAddress(out, client);
        out.Write(reinterpret_cast<const char*>(message), length);
        return Bytes(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
    }
    // A timestamped message starts with its id and an 8-byte time, so the real kind is at index 9.
    // The message must hold at least one byte, which the callers ensure by requiring more than 7
    // bytes in all.
    static uint8_t KindOf(const unsigned char* message, uint32_t length)
    {
        return message[0] == RakNet::ID_TIMESTAMP && length > 9 ? message[9] : message[0];
    }

    // Empties the receive queue and acts on each message by its first byte. The address is read in
    // the 133 and 134 branches alone, and a message with nothing behind its seven header bytes is
    // dropped.
    void Step()
    {
        while (RakNet::Packet* packet = peer.Receive())
        {
            const Bytes bytes = Copy(*packet);
            const RakNet::SystemAddress from = packet->systemAddress;
            peer.DeallocatePacket(packet);
            BitStream in(bytes.data(), uint32_t(bytes.size()));
            uint8_t kind = 0;
            RakNet::SystemAddress target;
            in.ReadTyped(kind);
            if (kind == kProxyServerInit)
            {
                server = from;
                BitStream answer;
                answer.WriteTyped<uint8_t>(kProxyServerInit);
                // With the kind byte before it and the 16-bit port after it, this 32-bit 1 makes
                // an answer of exactly 7 bytes. The crafted answers in the refusal test are cut or
                // lengthened from that size.
                answer.WriteTyped<int32_t>(1);
                answer.WriteTyped<uint16_t>(relayPort);
                peer.Send(&answer, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, from, false);
            }
            else if (kind == kProxyClientInit)
            {
                joins.push_back(bytes);
                // The server gets a fresh 131 holding just a 32-bit 1. The client's password stays
                // in the stored 132 and is not passed on.
                const unsigned char join[] = {kRequestClientInit, 0, 0, 0, 1};
                Send(Relay(from, join, sizeof(join)), server);
            }
            else if (kind == kProxyToServer && NetworkManager::ReadSystemAddress(in, target) && bytes.size() > 7)
            {
                // Noted by inner kind before relaying. The address inside the 133 is read to check
                // that it is there, while the relayed copy carries the sender's address so the
                // server can tell clients apart.
                relayedToServer.push_back(KindOf(bytes.data() + 7, uint32_t(bytes.size() - 7)));
                Send(Relay(from, bytes.data() + 7, uint32_t(bytes.size() - 7)), server);
            }
            else if (kind == kProxyToClient && NetworkManager::ReadSystemAddress(in, target) && bytes.size() > 7)
            {
                relayedToClients.push_back(KindOf(bytes.data() + 7, uint32_t(bytes.size() - 7)));
                // The 7-byte header is removed, so the client receives the server's message in the
                // same form as over a direct connection.
                Send(Bytes(bytes.begin() + 7, bytes.end()), target);
            }
            else if ((kind == RakNet::ID_DISCONNECTION_NOTIFICATION || kind == RakNet::ID_CONNECTION_LOST) &&
                     from != server)
            {
                // The original kind is kept, so a lost connection is relayed as such and not as a
                // polite leave. The server's own leaving is excluded by the check above, as there
                // is nobody to relay it to.
                const unsigned char left[] = {kind};
                Send(Relay(from, left, 1), server);
            }
        }
    }
};

// The connection tester: answers a NAT-type request with the type the test sets, and a probe
// request by connecting back to the asked port, telling the asker (254) when that fails.
struct TesterCounterpart : CounterpartPeer
{
    // The default 3 gives status 5, which the tests that leave this field alone expect.
    uint8_t natType = 3;
    // Kept from the request because a failed probe shows up later, in a packet of its own, and the
    // 254 must go back over the connection the asker opened, not to the probed port.
    RakNet::SystemAddress asker;
    // Set when the probe's connection is accepted, which lets a test tell a real connect-back from
    // a mere result value. It is not cleared here, so a test with a second probe must reset it.
    bool reachedBack = false;

    void Step()
    {
        while (RakNet::Packet* packet = peer.Receive())
        {
            const Bytes bytes = Copy(*packet);
            const RakNet::SystemAddress from = packet->systemAddress;
            peer.DeallocatePacket(packet);
            if (bytes.empty())
                continue;
            if (bytes[0] == RakNet::NatTypeDetectionClient::kRequest)
                Send({RakNet::NatTypeDetectionClient::kResult, natType}, from);
            else if (bytes[0] == kConnectionTestRequest && bytes.size() == 5)
            {
                asker = from;
                BitStream in(bytes.data(), uint32_t(bytes.size()));
                uint8_t kind;
                int32_t port;
                in.ReadTyped(kind);
                in.ReadTyped(port);
                // Two tries 100 ms apart keep the unreachable case far below the fixture's
                // patience. The outcome is handled in a later Step as accepted, failed or no free
                // connections.
                peer.Connect("127.0.0.1", uint16_t(port), nullptr, 0, 0, 2, 100, 0);
            }
            else if (bytes[0] == RakNet::ID_CONNECTION_REQUEST_ACCEPTED)
                reachedBack = true;
            else if (bytes[0] == RakNet::ID_CONNECTION_ATTEMPT_FAILED ||
                     bytes[0] == RakNet::ID_NO_FREE_INCOMING_CONNECTIONS)
                Send({kConnectionTestUnreachable}, asker);
        }
    }
};

// Real time, unlike the tester's stepped clock. It is an upper limit for a failing test, as a wait
// ends in the round where its condition holds.
const auto kServicePatience = std::chrono::seconds(20);

// Base of the fixtures: it replaces the message sink and the clock, keeps every manager made
// through NewManager, and pumps managers and counterparts together on one thread.
class NetworkServicesTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        SetNetworkMessageSinkForTests(RecordServiceBroadcast);
        // These lists and the clock are globals that outlive a test, so each test starts by
        // resetting them.
        s_ServiceBroadcasts.clear();
        s_Calls.clear();
        s_ServiceSeconds = 1000.0;
        SetElapsedTimeSource(ServiceSeconds);
        // Made last, so the manager already finds the recording sink and the stepped clock in
        // place.
        m_Server = NewManager();
    }
    void TearDown() override
    {
        // The managers go first, while the sink and clock are still installed and the counterpart
        // peers, members of the derived fixtures, still exist.
        for (NetworkManager* manager : m_Managers)
            DestroyEngineObject(manager);
        SetNetworkMessageSinkForTests(nullptr);
        SetElapsedTimeSource(nullptr);
        // Cleared here for all fixtures, although ConnectionTesterTest alone installs a probe.
        ConnectionTester::SetPublicAddressProbeForTests(nullptr);
    }

    // The manager is added to the list that PumpUntil updates and TearDown destroys, so callers
    // must not destroy it themselves.
    NetworkManager* NewManager()
    {
        NetworkManager* manager = ObjectDynamicCast<NetworkManager>(
            CreateObjectFromClassId(kClassIDNetworkManager, 0, nullptr, kCreateObjectDefault));
        m_Managers.push_back(manager);
        return manager;
    }

    // Every manager's frame and every counterpart's step until the condition holds, waiting on
    // the given peer's activity between rounds.
    bool PumpUntil(const std::function<bool()>& condition, RakNet::RakPeerInterface& waitOn)
    {
        // Returns true as soon as a round ends with the condition met, or false once the patience
        // has run out. At least one full round runs before the first check, even if the condition
        // held on entry.
        const auto deadline = std::chrono::steady_clock::now() + kServicePatience;
        while (std::chrono::steady_clock::now() < deadline)
        {
            for (NetworkManager* manager : m_Managers)
                manager->NetworkUpdate();
            for (const std::function<void()>& step : m_Steps)
                step();
            if (condition())
                return true;
            // Other peers' traffic does not end this wait, so the 10 ms limit bounds how long a
            // message to one of them lies unhandled.
            waitOn.WaitForActivity(10);
        }
        return false;
    }

    NetworkManager* m_Server = nullptr;
    std::vector<NetworkManager*> m_Managers;
    // Run after the managers in every round, so a counterpart can answer in the round a request
    // arrives. A step that refers to a local must be removed before the local goes away.
    std::vector<std::function<void()>> m_Steps;
};

// --- The proxy ---------------------------------------------------------------------------------

class ProxyTest : public NetworkServicesTest
{
protected:
    void SetUp() override
    {
        NetworkServicesTest::SetUp();
        ASSERT_TRUE(m_Proxy.Start());
        m_Steps.push_back([this] { m_Proxy.Step(); });
    }
    // Must come before InitializeServer or Connect, which choose the route. GetProxyAddress
    // returns a reference, so the assignment changes the manager's own address.
    void UseProxy(NetworkManager* manager)
    {
        manager->SetUseProxy(true);
        manager->GetProxyAddress() = m_Proxy.address;
    }
    // Expects an empty broadcast list on entry and leaves the server's initialized event in it,
    // for the caller to check or discard.
    void StartProxiedServer()
    {
        UseProxy(m_Server);
        ASSERT_EQ(m_Server->InitializeServer(4, 0, false), 0);
        EXPECT_TRUE(s_ServiceBroadcasts.empty()); // only with the proxy's answer
        ASSERT_TRUE(PumpUntil([&] { return !s_ServiceBroadcasts.empty(); }, m_Proxy.peer));
    }

    ProxyCounterpart m_Proxy;
};

TEST_F(ProxyTest, ServerInitializedComesWithTheProxysAnswer)
{
    struct Case
    {
        uint16_t relayPort;
        const char* event;
        uint16_t playerPort;
    };
    // A relay port of 40123 reports player -2 with that port, while 0 reports player -1 and leaves
    // the relayed port at 0.
    for (const Case& c : {Case{40123, "OnServerInitialized -2", 40123}, Case{0, "OnServerInitialized -1", 0}})
    {
        SCOPED_TRACE(c.event);
        m_Proxy.relayPort = c.relayPort;
        // Ends the previous case's server. With the relay port zeroed as well, a port seen
        // afterwards must come from the new answer.
        m_Server->Disconnect(0, true);
        m_Server->SetRelayPort(0);
        TakeServiceBroadcasts();
        StartProxiedServer();
        EXPECT_EQ(TakeServiceBroadcasts(), std::vector<std::string>({c.event}));
        // Player -2 is the relayed public endpoint: the proxy's address with the relay port.
        EXPECT_EQ(m_Server->GetPlayerPort(-2), c.playerPort);
        EXPECT_EQ(m_Server->GetPlayerAddressString(-2), "127.0.0.1");
    }
}

TEST_F(ProxyTest, AClientJoinsCallsReplaysAndLeavesThroughTheProxy)
{
    StartProxiedServer();
    TakeServiceBroadcasts();
    m_Server->RegisterRPC("ServiceTestCall", ServiceTestCall);
    BitStream buffered;
    buffered.WriteTyped<uint8_t>(7);
    // Buffered before any client exists, so the client can receive the value 7 only by replay
    // after its join.
    m_Server->AddRPCToBuffer("ServiceTestCall", 0, NetworkViewID(), 0, buffered);

    NetworkManager* client = NewManager();
    client->RegisterRPC("ServiceTestCall", ServiceTestCall);
    UseProxy(client);
    ASSERT_EQ(client->Connect("127.0.0.1", m_Server->GetPort(), 0, "secret"), 0);
    // Waits for both the join and the replayed call, because the call is a separate message and
    // may arrive in a later round.
    ASSERT_TRUE(PumpUntil([&] { return client->IsClient() && !s_Calls.empty(); }, m_Proxy.peer));

    // The join went out as 132 with the server, the password and the NAT bit.
    ASSERT_EQ(m_Proxy.joins.size(), 1u);
    BitStream join(m_Proxy.joins[0].data(), uint32_t(m_Proxy.joins[0].size()));
    uint8_t kind;
    int32_t version, trailer;
    RakNet::SystemAddress server;
    bool passwordGiven, useNat;
    uint32_t passwordLength;
    char password[6];
    // The order of the reads is the wire layout, and the chain stops at the first read that fails.
    // The length is checked to be 6 before the bytes are read, so the 6-byte buffer cannot be
    // overrun.
    ASSERT_TRUE(join.ReadTyped(kind) && join.ReadTyped(version) && NetworkManager::ReadSystemAddress(join, server) &&
                join.ReadBit(passwordGiven) && join.ReadTyped(passwordLength) && passwordLength == 6 &&
                join.Read(password, 6) && join.ReadBit(useNat) && join.ReadTyped(trailer));
    EXPECT_EQ(version, 1);
    // The 132 names the server by its own port, not by the relay port 40123.
    EXPECT_EQ(server.port, m_Server->GetPort());
    EXPECT_TRUE(passwordGiven);
    EXPECT_EQ(std::string(password, 6), "secret");
    EXPECT_FALSE(useNat);
    EXPECT_EQ(trailer, 1);

    // The join answer and the buffered call came back relayed (134); the server keeps a relayed
    // record at the client's address as the proxy sees it.
    EXPECT_EQ(m_Proxy.relayedToClients, std::vector<uint8_t>({kClientInit, RakNet::ID_RPC}));
    ASSERT_EQ(s_Calls.size(), 1u);
    EXPECT_EQ(s_Calls[0].recipient, &client->GetPeer());
    EXPECT_EQ(s_Calls[0].value, 7);
    ASSERT_EQ(m_Server->GetConnections(), std::vector<int32_t>({1}));
    EXPECT_TRUE(m_Server->FindPlayer(1)->relayed);
    // The client has no direct connection to the server, so the address it holds as its server is
    // the proxy's.
    EXPECT_EQ(client->GetServerAddress(), m_Proxy.address);
    std::vector<std::string> events = TakeServiceBroadcasts();
    // Both managers write to the one list and either may come first, so the events are sorted
    // before they are compared.
    std::sort(events.begin(), events.end());
    EXPECT_EQ(events, std::vector<std::string>({"OnConnectedToServer", "OnPlayerConnected 1"}));

    // The client's call reaches the server as 133, from the client's relayed address.
    s_Calls.clear();
    BitStream call;
    call.WriteTyped<uint8_t>(9);
    client->PerformRPC("ServiceTestCall", 0, call, NetworkViewID(), 0);
    ASSERT_TRUE(PumpUntil([&] { return !s_Calls.empty(); }, m_Proxy.peer));
    // The join is absent here because the proxy builds the relayed 131 itself when it gets a 132,
    // and it notes just the 133 traffic.
    EXPECT_EQ(m_Proxy.relayedToServer, std::vector<uint8_t>({RakNet::ID_RPC}));
    EXPECT_EQ(s_Calls[0].recipient, &m_Server->GetPeer());
    EXPECT_EQ(s_Calls[0].sender, m_Server->FindPlayer(1)->address);
    EXPECT_EQ(s_Calls[0].value, 9);

    // Leaving reaches the server as a relayed 19.
    client->Disconnect(200, true);
    // Discards anything the client broadcast about its own leaving, so the wait below ends on the
    // server's event.
    TakeServiceBroadcasts();
    ASSERT_TRUE(PumpUntil([&] { return !s_ServiceBroadcasts.empty(); }, m_Proxy.peer));
    EXPECT_EQ(TakeServiceBroadcasts(), std::vector<std::string>({"OnPlayerDisconnected 1"}));
    EXPECT_TRUE(m_Server->GetConnections().empty());
}

// Crafted service messages, from a stranger connected straight to the server or cut short by the
// proxy itself: one line each, nothing changed, and the traffic behind them still handled.
TEST_F(ProxyTest, OnlyTheProxyInUseMayAnswerOrRelayAndCutShortMessagesAreRefused)
{
    StartProxiedServer();
    TakeServiceBroadcasts();
    // Still 40123 from the genuine answer. The crafted answers carry 0x1111, which is 4369, so one
    // wrongly accepted would show in the comparison at the end.
    const uint16_t relayPort = m_Server->GetRelayPort();
    CounterpartPeer stranger;
    ASSERT_TRUE(stranger.Start());
    RakNet::SystemAddress server(0, m_Server->GetPort());
    server.SetBinaryAddress("127.0.0.1");
    ASSERT_TRUE(stranger.peer.Connect("127.0.0.1", server.port, nullptr, 0));
    // The stranger is connected to the server's peer but has not joined as a player, so the list
    // of connections stays empty.
    ASSERT_TRUE(PumpUntil([&] { return stranger.peer.IsConnected(server); }, stranger.peer));

    const unsigned char join[] = {kRequestClientInit, 0, 0, 0, 1};
    const unsigned char call[] = {RakNet::ID_RPC, 1, 'x', 0, 0, 0, 0};
    struct Case
    {
        const char* what;
        CounterpartPeer* from;
        Bytes bytes;
    };
    // The stranger's messages are complete, which leaves their sender as the reason to refuse
    // them. The proxy's come from the right sender but have the wrong size: 6 or 8 bytes for a
    // 7-byte answer, and relays of 7 and 4 bytes with no message or half an address. The last is
    // well formed but names an address with no player.
    const Case cases[] = {
        {"answer from a stranger", &stranger, {kProxyServerInit, 0, 0, 0, 1, 0x11, 0x11}},
        {"relayed join from a stranger", &stranger, ProxyCounterpart::Relay(stranger.address, join, sizeof(join))},
        {"NAT report without NAT", &stranger, {kNatTargetNotConnected, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"answer cut short", &m_Proxy, {kProxyServerInit, 0, 0, 0, 1, 0x11}},
        {"answer too long", &m_Proxy, {kProxyServerInit, 0, 0, 0, 1, 0x11, 0x11, 0}},
        {"relay without its message", &m_Proxy, {kProxyRelayed, 1, 2, 3, 4, 5, 6}},
        {"relay with the address cut short", &m_Proxy, {kProxyRelayed, 1, 2, 3}},
        {"relayed call for no player", &m_Proxy, ProxyCounterpart::Relay(stranger.address, call, sizeof(call))},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // Both messages travel in order from one peer, so once the 150 is logged the crafted
        // message has been dealt with.
        c.from->Send(c.bytes, server);
        c.from->Send({150}, server); // behind it: a line of its own
        std::vector<std::string> lines;
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                for (const std::string& line : log.Take())
                    lines.push_back(line);
                return !lines.empty() && lines.back().find("Unhandled message 150") == 0;
            },
            c.from->peer));
        // One line for the refusal and one for the 150. A silent drop would give one line, and a
        // refusal logged twice would give three.
        EXPECT_EQ(lines.size(), 2u) << lines.front();
    }
    EXPECT_EQ(m_Server->GetRelayPort(), relayPort);
    EXPECT_TRUE(m_Server->GetConnections().empty());
    EXPECT_TRUE(TakeServiceBroadcasts().empty());
}
} // namespace network_services_tests

namespace network_services_tests
{
// Stands in for the machine's real addresses, so the tests choose which kind of test a manager
// runs without regard to the host's network.
bool s_PublicAddress = false;
bool PublicAddressForTests()
{
    return s_PublicAddress;
}

class ConnectionTesterTest : public NetworkServicesTest
{
protected:
    void SetUp() override
    {
        NetworkServicesTest::SetUp();
        s_PublicAddress = false;
        ConnectionTester::SetPublicAddressProbeForTests(PublicAddressForTests);
        ASSERT_TRUE(m_Tester.Start());
        m_Steps.push_back([this] { m_Tester.Step(); });
        m_Server->SetConnTesterAddress(m_Tester.address);
    }
    // Runs frames until the manager's cached result is no longer undetermined.
    int32_t AwaitResult()
    {
        // Call after TestConnection, since -1 also means that no test has run. The clock stands
        // still while pumping, so a -2 from here comes from the answer and not from the timeout.
        EXPECT_TRUE(PumpUntil([&] { return m_Server->GetTestResult() != -1; }, m_Tester.peer));
        return m_Server->GetTestResult();
    }

    TesterCounterpart m_Tester;
};

TEST_F(ConnectionTesterTest, NatTypesMapToStatusValues)
{
    struct Case
    {
        uint8_t type;
        int32_t status;
    };
    // Types 1 to 4 have a status each, while 0 and 9, on either side of that range, give the error
    // -2 and its log line.
    for (const Case& c : {Case{1, 7}, Case{2, 8}, Case{3, 5}, Case{4, 6}, Case{0, -2}, Case{9, -2}})
    {
        SCOPED_TRACE(int(c.type));
        s_ServiceSeconds += 20.0; // past any earlier error's block
        m_Tester.natType = c.type;
        LogCapture log;
        // The forced call drops the previous case's result and returns -1 at once. The new status
        // arrives in later frames.
        EXPECT_EQ(m_Server->TestConnection(true, true), -1);
        EXPECT_EQ(AwaitResult(), c.status);
        const std::vector<std::string> lines = log.Take();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "Connection Tester returned invalid NAT type."),
                  c.status == -2 ? 1 : 0);
        // The result stays until a forced test.
        EXPECT_EQ(m_Server->TestConnection(true, false), c.status);
    }
}

TEST_F(ConnectionTesterTest, AnErrorBlocksANewTestForElevenSeconds)
{
    m_Tester.natType = 0;
    m_Server->TestConnection(true, true);
    ASSERT_EQ(AwaitResult(), -2);
    // The error was recorded at 1000.0, so this is 1010.9 and still blocked: even a forced call
    // returns the old -2. Adding 0.2 gives 1011.1, past the eleven seconds, and a test starts.
    s_ServiceSeconds += 10.9;
    EXPECT_EQ(m_Server->TestConnection(true, true), -2);
    s_ServiceSeconds += 0.2;
    // A different type from the first run, so the 5 below can come only from a new test and not
    // from a kept result.
    m_Tester.natType = 3;
    EXPECT_EQ(m_Server->TestConnection(true, true), -1);
    EXPECT_EQ(AwaitResult(), 5);
}

TEST_F(ConnectionTesterTest, ATestWithoutAnAnswerTimesOutAfterTenSeconds)
{
    // The paused peer gives no answer, which leaves the stepped clock to end the test.
    m_Tester.peer.SetPausedForTests(true);
    EXPECT_EQ(m_Server->TestConnection(true, true), -1);
    LogCapture log;
    // Exactly ten seconds is not yet a timeout, so the limit must be passed: 1010.0 keeps -1 and
    // 1010.1 gives -2. Single frames are run here by hand so that each check belongs to a known
    // time.
    s_ServiceSeconds += 10.0;
    m_Server->NetworkUpdate();
    EXPECT_EQ(m_Server->GetTestResult(), -1);
    s_ServiceSeconds += 0.1;
    m_Server->NetworkUpdate();
    EXPECT_EQ(m_Server->GetTestResult(), -2);
    EXPECT_EQ(log.Take(), std::vector<std::string>({"Timeout during connection test"}));
    m_Tester.peer.SetPausedForTests(false);
}

TEST_F(ConnectionTesterTest, PublicAddressTests)
{
    s_PublicAddress = true;
    // Not a server: undetermined now, "no server started" one frame later.
    EXPECT_EQ(m_Server->TestConnection(false, false), -1);
    m_Server->NetworkUpdate();
    EXPECT_EQ(m_Server->GetTestResult(), 4);

    // A server the tester reaches back is connectable.
    ASSERT_EQ(m_Server->InitializeServer(4, 0, false), 0);
    // Forced, because the 4 from the first part is kept and would otherwise be returned again.
    EXPECT_EQ(m_Server->TestConnection(false, true), -1);
    EXPECT_EQ(AwaitResult(), 2);
    EXPECT_TRUE(m_Tester.reachedBack);

    // One it cannot reach (its peer answers nothing) has its port blocked.
    m_Server->Disconnect(0, true);
    ASSERT_EQ(m_Server->InitializeServer(4, 0, false), 0);
    m_Server->GetPeer().SetPausedForTests(true);
    // Left true by the successful probe above, so it is cleared to make the last check say
    // something about this probe.
    m_Tester.reachedBack = false;
    EXPECT_EQ(m_Server->TestConnection(false, true), -1);
    EXPECT_EQ(AwaitResult(), 3);
    EXPECT_FALSE(m_Tester.reachedBack);
    m_Server->GetPeer().SetPausedForTests(false);
}

TEST_F(ConnectionTesterTest, ReTargetingDropsTheResult)
{
    m_Server->TestConnection(true, true);
    ASSERT_EQ(AwaitResult(), 5);
    // The address is the same as before, which shows that setting it drops the result even when
    // nothing changes. The frame after it must not bring the old 5 back.
    m_Server->SetConnTesterAddress(m_Tester.address);
    EXPECT_EQ(m_Server->GetTestResult(), -1);
    m_Server->NetworkUpdate();
    EXPECT_EQ(m_Server->GetTestResult(), -1);
}
} // namespace network_services_tests

namespace network_services_tests
{
// The facilitator: knows its connected peers by GUID and, asked for one, tells both ends of the
// other (or the asker that the target is not connected).
struct FacilitatorCounterpart : CounterpartPeer
{
    // Filled when a peer connects, with its address as seen from here. Entries are not removed
    // when a peer leaves, so the size counts peers ever seen and not open connections.
    std::map<uint64_t, RakNet::SystemAddress> peers;

    static void PutGuid(BitStream& out, uint64_t guid) { out.WriteTyped<uint64_t>(guid); }
    void Step()
    {
        while (RakNet::Packet* packet = peer.Receive())
        {
            const Bytes bytes = Copy(*packet);
            const RakNet::SystemAddress from = packet->systemAddress;
            const uint64_t fromGuid = packet->guid.g;
            peer.DeallocatePacket(packet);
            if (bytes[0] == RakNet::ID_NEW_INCOMING_CONNECTION)
                peers[fromGuid] = from;
            // A request is the kind byte and a 64-bit GUID, 9 bytes in all. Everything else,
            // including the connection notice handled above, ends here.
            if (bytes[0] != RakNet::NatPunchthroughClient::kOpenRequest || bytes.size() != 9)
                continue;
            BitStream in(bytes.data(), 9);
            uint8_t kind;
            uint64_t target;
            in.ReadTyped(kind);
            in.ReadTyped(target);
            BitStream toAsker, toTarget;
            auto found = peers.find(target);
            if (found == peers.end())
            {
                // The plug-in's failure message wraps the reported kind, followed by the GUID that
                // was asked for and a closing 1.
                toAsker.WriteTyped<uint8_t>(RakNet::NatPunchthroughClient::kFailure);
                toAsker.WriteTyped<uint8_t>(kNatTargetNotConnected);
                PutGuid(toAsker, target);
                toAsker.WriteTyped<uint8_t>(1);
            }
            else
            {
                toAsker.WriteTyped<uint8_t>(RakNet::NatPunchthroughClient::kPeerFound);
                PutGuid(toAsker, target);
                // The addresses are crossed: the asker gets the target's and the target gets the
                // asker's. The last byte is 1 for the asker and 0 for the target.
                NetworkManager::WriteSystemAddress(toAsker, found->second);
                toAsker.WriteTyped<uint8_t>(1);
                toTarget.WriteTyped<uint8_t>(RakNet::NatPunchthroughClient::kPeerFound);
                PutGuid(toTarget, fromGuid);
                NetworkManager::WriteSystemAddress(toTarget, from);
                toTarget.WriteTyped<uint8_t>(0);
                peer.Send(&toTarget, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, found->second, false);
            }
            peer.Send(&toAsker, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, from, false);
        }
    }
};

class NatTest : public NetworkServicesTest
{
protected:
    void SetUp() override
    {
        NetworkServicesTest::SetUp();
        ASSERT_TRUE(m_Facilitator.Start());
        m_Steps.push_back([this] { m_Facilitator.Step(); });
        // The facilitator and the password are set before the server starts, because starting with
        // NAT on is what makes it connect to the facilitator.
        m_Server->GetFacilitatorAddress() = m_Facilitator.address;
        m_Server->SetIncomingPassword("pw");
        ASSERT_EQ(m_Server->InitializeServer(4, 0, true), 0);
        // Without this wait a client could ask before the server is known and be told that the
        // target is not connected.
        ASSERT_TRUE(PumpUntil([&] { return m_Facilitator.peers.size() == 1; }, m_Facilitator.peer));
        TakeServiceBroadcasts();
        m_Client = NewManager();
        m_Client->GetFacilitatorAddress() = m_Facilitator.address;
    }

    FacilitatorCounterpart m_Facilitator;
    NetworkManager* m_Client = nullptr;
};

TEST_F(NatTest, TheClientConnectsWithItsPasswordOnlyAfterThePunch)
{
    struct Case
    {
        const char* password;
        std::vector<std::string> events;
    };
    // Asking for the GUID of the unassigned address gives the peer's own GUID.
    const RakNet::RakNetGUID server = m_Server->GetPeer().GetGuidFromSystemAddress(RakNet::UNASSIGNED_SYSTEM_ADDRESS);
    // The refused case comes first because the same client is used again: after the accepted one
    // it would already be connected.
    for (const Case& c : {Case{"", {"OnFailedToConnect 23"}}, Case{"pw", {"OnConnectedToServer"}}})
    {
        SCOPED_TRACE(c.password);
        ASSERT_EQ(m_Client->ConnectViaNat(server, 0, c.password), 0);
        TakeServiceBroadcasts();
        // The server's "OnPlayerConnected 1" lands in the same list and may come before the
        // client's own event, so it does not end the wait. It is also removed before the
        // comparison.
        ASSERT_TRUE(PumpUntil(
            [&]
            {
                for (const std::string& event : s_ServiceBroadcasts)
                    if (event != "OnPlayerConnected 1")
                        return true;
                return false;
            },
            m_Facilitator.peer));
        std::vector<std::string> events = TakeServiceBroadcasts();
        events.erase(std::remove(events.begin(), events.end(), "OnPlayerConnected 1"), events.end());
        EXPECT_EQ(events, c.events);
    }
    EXPECT_TRUE(m_Client->IsClient());
    // The client ends up connected to the server itself, with the facilitator used just to
    // introduce them.
    EXPECT_EQ(m_Client->GetServerAddress().port, m_Server->GetPort());
}

TEST_F(NatTest, AnUnknownTargetFailsAndAPeerCannotPoseAsTheServer)
{
    RakNet::RakNetGUID nobody;
    nobody.g = 12345;
    LogCapture log;
    // Returns 0 although the target does not exist, since that is known only when the facilitator
    // answers. The failure arrives as an event.
    ASSERT_EQ(m_Client->ConnectViaNat(nobody, 0, ""), 0);
    ASSERT_TRUE(PumpUntil([&] { return !s_ServiceBroadcasts.empty(); }, m_Facilitator.peer));
    EXPECT_EQ(TakeServiceBroadcasts(), std::vector<std::string>({"OnFailedToConnect 69"}));
    const std::string facilitator = m_Facilitator.address.ToString();
    std::vector<std::string> lines = log.Take();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "NAT target 12345 not connected to NAT facilitator " + facilitator +
                                                        "\n"),
              lines.end());

    // A success report the plug-in did not make (here from the facilitator, which is not the
    // server asked for) opens nothing.
    RakNet::SystemAddress client(0, m_Client->GetPort());
    client.SetBinaryAddress("127.0.0.1");
    // The facilitator is a peer the client did connect to, so being connected is not enough for
    // its report to be believed.
    m_Facilitator.Send({kNatPunchthroughSucceeded, 1}, client);
    m_Facilitator.Send({150}, client);
    ASSERT_TRUE(PumpUntil(
        [&]
        {
            for (const std::string& line : log.Take())
                lines.push_back(line);
            return !lines.empty() && lines.back().find("Unhandled message 150") == 0;
        },
        m_Facilitator.peer));
    // Matched by its beginning and counted over the whole log of the test: the report is refused
    // once and the client stays unconnected.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("Ignored a NAT punch-through") == 0; }),
              1);
    EXPECT_FALSE(m_Client->IsClient());
    EXPECT_TRUE(TakeServiceBroadcasts().empty());
}
TEST_F(NatTest, ChangingTheFacilitatorMovesTheConnection)
{
    FacilitatorCounterpart moved;
    ASSERT_TRUE(moved.Start());
    m_Steps.push_back([&] { moved.Step(); });
    m_Server->ChangeFacilitator(moved.address);
    EXPECT_EQ(m_Server->GetOldFacilitatorAddress(), m_Facilitator.address);
    EXPECT_EQ(m_Server->GetFacilitatorAddress(), moved.address);
    // The old facilitator is checked by its open connections, as its map keeps the server's entry
    // after the server has left.
    ASSERT_TRUE(PumpUntil([&] { return moved.peers.size() == 1 && m_Facilitator.peer.NumberOfConnections() == 0; },
                          moved.peer));
    // The step refers to the local facilitator, so it is taken out before that object is
    // destroyed.
    m_Steps.pop_back();
}

} // namespace network_services_tests
