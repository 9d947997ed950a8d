// The kit's peer between two peers of this process on loopback: handshake and refusals, ordering
// on both channels, large RPCs, timestamps across shifted clocks, unconnected pings, sealing.
#include "External/netkit/RakPeer.h"

#include "External/netkit/BitStream.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{
using namespace RakNet;

// Runs real peers against each other and checks what each end reports through its packet queue.
// Most cases call StartServer and then Join, which leaves a connected pair with both connection
// reports already taken. The receive helpers pump a peer on the test's own thread, and registered
// RPC handlers run inside that pumping, so the shared RPC log needs no lock. Waits end on a packet
// or a condition, and this limit only decides when a wait has failed.
const auto kPatience = std::chrono::seconds(20);

// A copy that outlives the kit's packet, which is deallocated before the predicate sees it. The
// kind is also the first of the bytes.
struct ReceivedPacket
{
    uint8_t kind;
    SystemAddress from;
    std::vector<unsigned char> bytes;
};

// Takes packets (RPCs run on the way) until one satisfies the predicate; fails after a generous
// deadline. Every packet taken is kept in `seen`.
bool ReceiveUntil(RakPeerInterface& peer, const std::function<bool(const ReceivedPacket&)>& done,
                  std::vector<ReceivedPacket>* seen = nullptr)
{
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline)
    {
        while (Packet* packet = peer.Receive())
        {
            ReceivedPacket received{packet->data[0], packet->systemAddress,
                                    std::vector<unsigned char>(packet->data, packet->data + packet->length)};
            peer.DeallocatePacket(packet);
            // Stored before the predicate runs, so after a success the last element is the packet
            // that matched.
            if (seen != nullptr)
                seen->push_back(received);
            // Returns at once and leaves later packets queued for the next call.
            if (done(received))
                return true;
        }
        peer.WaitForActivity(100);
    }
    return false;
}

// Takes packets (RPCs run on the way) until the condition holds.
bool DrainUntil(RakPeerInterface& peer, const std::function<bool()>& condition)
{
    auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline)
    {
        while (Packet* packet = peer.Receive())
            peer.DeallocatePacket(packet);
        // Tested after the queue has been emptied, so it sees the effects of RPC handlers that ran
        // inside Receive. It is also tested when no packet came, as a measured round trip produces
        // none here.
        if (condition())
            return true;
        peer.WaitForActivity(100);
    }
    return false;
}

// Packets of other kinds in front of the match are consumed, so successive calls on one peer must
// ask for kinds in the order they arrive.
bool ReceiveKind(RakPeerInterface& peer, uint8_t kind)
{
    return ReceiveUntil(peer, [kind](const ReceivedPacket& p) { return p.kind == kind; });
}

// The address under which peers in these tests know each other. GetInternalID may name a network
// interface instead, so only its port is used.
SystemAddress Loopback(uint16_t port)
{
    SystemAddress address;
    address.SetBinaryAddress("127.0.0.1");
    address.port = port;
    return address;
}

// Each test gets a new fixture and so two fresh peers, neither of them started. Settings that must
// precede the handshake, such as a password, sealing or a clock shift, go before Join.
class RakPeerTest : public ::testing::Test
{
protected:
    void StartServer(uint16_t incoming = 4)
    {
        SocketDescriptor descriptor(0, nullptr);
        // The total is kept two above the incoming limit: 4 incoming gives 6 connections.
        ASSERT_TRUE(m_Server.Startup(incoming + 2, 1, &descriptor, 1));
        m_Server.SetMaximumIncomingConnections(incoming);
        m_ServerAddress = Loopback(m_Server.GetInternalID().port);
    }
    void StartClient(RakPeerInterface& client)
    {
        SocketDescriptor descriptor(0, nullptr);
        ASSERT_TRUE(client.Startup(2, 1, &descriptor, 1));
    }
    // Connects the client and waits for both ends to report it.
    void Join(RakPeerInterface& client, const char* password = nullptr)
    {
        StartClient(client);
        ASSERT_TRUE(client.Connect("127.0.0.1", m_ServerAddress.port, password, password ? int(strlen(password)) : 0));
        // The two ends finish the handshake at different moments, so both reports are awaited
        // before a test looks at either side.
        ASSERT_TRUE(ReceiveKind(client, ID_CONNECTION_REQUEST_ACCEPTED));
        ASSERT_TRUE(ReceiveKind(m_Server, ID_NEW_INCOMING_CONNECTION));
        // Holds the client joined last; a further Join overwrites it.
        m_ClientAddress = Loopback(client.GetInternalID().port);
    }

    RakPeerInterface m_Server;
    RakPeerInterface m_Client;
    SystemAddress m_ServerAddress;
    SystemAddress m_ClientAddress;
};

TEST_F(RakPeerTest, HandshakeExchangesGuidsAndBothEndsSeeTheConnection)
{
    StartServer();
    m_Server.SetIncomingPassword("secret", 6);
    Join(m_Client, "secret");
    EXPECT_TRUE(m_Client.IsConnected(m_ServerAddress));
    EXPECT_TRUE(m_Server.IsConnected(m_ClientAddress));
    // The unassigned address asks a peer for its own GUID, so each end's view of the other is
    // compared with what the other says of itself.
    EXPECT_EQ(m_Client.GetGuidFromSystemAddress(m_ServerAddress),
              m_Server.GetGuidFromSystemAddress(UNASSIGNED_SYSTEM_ADDRESS));
    EXPECT_EQ(m_Server.GetGuidFromSystemAddress(m_ClientAddress),
              m_Client.GetGuidFromSystemAddress(UNASSIGNED_SYSTEM_ADDRESS));
    // Nothing translates addresses on loopback, so the server sees the client at the very port the
    // client bound.
    EXPECT_EQ(m_Client.GetExternalID(UNASSIGNED_SYSTEM_ADDRESS), m_ClientAddress);
    EXPECT_EQ(m_Server.NumberOfConnections(), 1u);
    EXPECT_FALSE(m_Client.Connect("127.0.0.1", m_ServerAddress.port, nullptr, 0)); // already connected
}

// Every case uses its own pair of peers instead of the fixture's, so no password, limit or
// half-closed connection carries over to the next one.
TEST_F(RakPeerTest, RefusedHandshakesReportTheirKindAndLeaveNoConnection)
{
    struct Case
    {
        const char* name;
        uint16_t incoming;
        const char* serverPassword;
        const char* clientPassword;
        uint8_t kind;
    };
    const Case cases[] = {
        {"wrong password", 4, "secret", "guess", ID_INVALID_PASSWORD},
        {"missing password", 4, "secret", nullptr, ID_INVALID_PASSWORD},
        {"full", 0, nullptr, nullptr, ID_NO_FREE_INCOMING_CONNECTIONS},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RakPeerInterface server, client;
        SocketDescriptor descriptor(0, nullptr);
        // In the "full" case the limit is 0 but the total is still 2, so it is the incoming limit
        // that refuses.
        ASSERT_TRUE(server.Startup(c.incoming + 2, 1, &descriptor, 1));
        server.SetMaximumIncomingConnections(c.incoming);
        if (c.serverPassword)
            server.SetIncomingPassword(c.serverPassword, int(strlen(c.serverPassword)));
        ASSERT_TRUE(client.Startup(2, 1, &descriptor, 1));
        ASSERT_TRUE(client.Connect("127.0.0.1", server.GetInternalID().port, c.clientPassword,
                                   c.clientPassword ? int(strlen(c.clientPassword)) : 0));
        std::vector<ReceivedPacket> seen;
        ASSERT_TRUE(ReceiveUntil(
            client, [&](const ReceivedPacket& p) { return p.kind == c.kind; }, &seen));
        // The refusal must be the first thing the client hears: an acceptance or a disconnection
        // before it would make this 2 or more.
        EXPECT_EQ(seen.size(), 1u);
        EXPECT_EQ(client.NumberOfConnections(), 0u);
        EXPECT_EQ(server.NumberOfConnections(), 0u);
    }
}

// Queues the whole batch before the server starts reading it, then checks the running number in
// each message. A lost message makes the next number differ and keeps the count from being
// reached.
TEST_F(RakPeerTest, ReliableMessagesArriveAllInOrder)
{
    StartServer();
    Join(m_Client);
    const uint32_t count = 1000;
    for (uint32_t i = 0; i < count; ++i)
    {
        BitStream message;
        message.WriteTyped<uint8_t>(kUserPacket);
        message.WriteTyped<uint32_t>(i);
        ASSERT_TRUE(m_Client.Send(&message, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false));
    }
    uint32_t next = 0;
    ASSERT_TRUE(ReceiveUntil(m_Server,
                             [&](const ReceivedPacket& p)
                             {
                                 if (p.kind != kUserPacket)
                                     return false;
                                 BitStream in(p.bytes.data(), uint32_t(p.bytes.size()));
                                 uint8_t kind;
                                 uint32_t value = ~0u;
                                 EXPECT_TRUE(in.ReadTyped(kind) && in.ReadTyped(value));
                                 EXPECT_EQ(value, next);
                                 // After the message numbered 999 the counter becomes 1000 and the
                                 // wait ends.
                                 return ++next == count;
                             }));
}

// Checks order only, not arrival: 0, 1, 5 passes, while 5, 4 or a repeated 5 fails.
TEST_F(RakPeerTest, UnreliableMessagesNeverArriveOlderAfterNewer)
{
    StartServer();
    Join(m_Client);
    for (uint32_t i = 0; i < 300; ++i)
    {
        BitStream message;
        message.WriteTyped<uint8_t>(kUserPacket);
        message.WriteTyped<uint32_t>(i);
        ASSERT_TRUE(m_Client.Send(&message, HIGH_PRIORITY, UNRELIABLE_SEQUENCED, 1, m_ServerAddress, false));
    }
    // A reliable marker behind them ends the wait; unreliable ones may be lost, never reordered.
    BitStream marker;
    // The marker has a kind of its own and travels on the other channel. Channels are not ordered
    // against each other, so an unreliable message that comes in after the marker is not looked
    // at.
    marker.WriteTyped<uint8_t>(kUserPacket + 1);
    ASSERT_TRUE(m_Client.Send(&marker, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false));
    // Signed and wider than the numbers sent, so that -1 lies below the first message's 0.
    int64_t last = -1;
    ASSERT_TRUE(ReceiveUntil(m_Server,
                             [&](const ReceivedPacket& p)
                             {
                                 if (p.kind == kUserPacket)
                                 {
                                     BitStream in(p.bytes.data(), uint32_t(p.bytes.size()));
                                     uint8_t kind;
                                     uint32_t value = 0;
                                     EXPECT_TRUE(in.ReadTyped(kind) && in.ReadTyped(value));
                                     EXPECT_GT(int64_t(value), last);
                                     last = value;
                                 }
                                 return p.kind == kUserPacket + 1;
                             }));
}

struct RpcLog
{
    std::vector<unsigned char> input;
    uint32_t bits = 0;
    Time timestamp = 0;
    SystemAddress sender;
    int calls = 0;
};
// The handler is registered as a plain function with no context of its own, so its results go to a
// global. Tests that use it reset it first, or a call from an earlier test would satisfy their
// wait.
RpcLog s_RpcLog;

// Copies what the call brought, so that the test can examine it after the handler has returned.
void RecordRpc(RPCParameters* parameters)
{
    // Rounds the bit count up to whole bytes: 3 bits take 1 byte, 1638401 bits take 204801.
    s_RpcLog.input.assign(parameters->input, parameters->input + (parameters->numberOfBitsOfData + 7) / 8);
    s_RpcLog.bits = parameters->numberOfBitsOfData;
    s_RpcLog.timestamp = parameters->remoteTimestamp;
    s_RpcLog.sender = parameters->sender;
    ++s_RpcLog.calls;
}

TEST_F(RakPeerTest, LargeRpcArrivesWholeAndOversizedMessagesAreRefused)
{
    s_RpcLog = RpcLog();
    StartServer();
    m_Server.RegisterAsRemoteProcedureCall("TestCall", RecordRpc);
    Join(m_Client);
    BitStream parameters;
    // 200 KiB is far more than one datagram holds, so ENet has to split the message and put it
    // together again.
    std::vector<unsigned char> payload(200 * 1024);
    // The i * 7 part alone repeats every 256 bytes. The i / 251 part shifts it, so that byte 0 is
    // 0 and byte 256 is 1, and misplaced pieces show up.
    for (size_t i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<unsigned char>(i * 7 + i / 251);
    parameters.Write(reinterpret_cast<const char*>(payload.data()), uint32_t(payload.size()));
    parameters.WriteBit(true); // a bit count that is no whole number of bytes
    ASSERT_TRUE(m_Client.RPC("TestCall", &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false,
                             nullptr, UNASSIGNED_NETWORK_ID, nullptr));
    // Waits on the log because Receive runs the RPC itself and does not hand it out as a packet.
    ASSERT_TRUE(DrainUntil(m_Server, [] { return s_RpcLog.calls > 0; }));
    EXPECT_EQ(s_RpcLog.bits, parameters.GetNumberOfBitsUsed());
    // The received input is one byte longer than the payload because of the extra bit, so the
    // comparison covers only the payload's length.
    EXPECT_TRUE(std::equal(payload.begin(), payload.end(), s_RpcLog.input.begin()));
    EXPECT_EQ(s_RpcLog.sender, m_ClientAddress);

    // One byte over the limit, 1048577, is enough for Send itself to return false.
    std::vector<char> huge(RakPeerInterface::kMaxMessageBytes + 1, 'x');
    EXPECT_FALSE(
        m_Client.Send(huge.data(), uint32_t(huge.size()), HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false));
}

TEST_F(RakPeerTest, RpcTimestampsArriveOnTheReceiversClock)
{
    s_RpcLog = RpcLog();
    StartServer();
    m_Server.RegisterAsRemoteProcedureCall("TestCall", RecordRpc);
    // Set before Join because the handshake is where the two clocks are related to each other.
    m_Client.SetClockShiftForTests(10000);
    Join(m_Client);
    // The call was made between these two readings of the server's clock.
    int64_t before = int64_t(m_Server.GetLocalTime());
    Time sent = m_Client.GetLocalTime();
    BitStream parameters;
    ASSERT_TRUE(m_Client.RPC("TestCall", &parameters, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false, &sent,
                             UNASSIGNED_NETWORK_ID, nullptr));
    ASSERT_TRUE(DrainUntil(m_Server, [] { return s_RpcLog.calls > 0; }));
    int64_t after = int64_t(m_Server.GetLocalTime());
    // If the server's clock reads 5000, the client sends about 15000 and the handler should see
    // about 5000. The 50 ms allow for error in the estimate, while a timestamp passed on
    // unconverted would be 10000 off.
    EXPECT_GE(int64_t(s_RpcLog.timestamp), before - 50);
    EXPECT_LE(int64_t(s_RpcLog.timestamp), after + 50);
}

TEST_F(RakPeerTest, UnconnectedPingIsAnsweredOnTheGamePort)
{
    StartServer();
    StartClient(m_Client);
    // With false the server answers whether or not it has room for connections. The client never
    // calls Connect, so the count below must stay 0.
    ASSERT_TRUE(m_Client.Ping("127.0.0.1", m_ServerAddress.port, false));
    std::vector<ReceivedPacket> seen;
    ASSERT_TRUE(ReceiveUntil(
        m_Client, [](const ReceivedPacket& p) { return p.kind == ID_PONG; }, &seen));
    EXPECT_EQ(seen.back().from, m_ServerAddress);
    EXPECT_EQ(m_Client.NumberOfConnections(), 0u);
}

TEST_F(RakPeerTest, SealedConnectionReportsATamperedMessageAndCarriesOn)
{
    StartServer();
    // Only the server is told: the accepting side decides, and only for connections accepted from
    // now on, so this comes before Join.
    m_Server.InitializeSecurity();
    Join(m_Client);
    BitStream good;
    good.WriteTyped<uint8_t>(kUserPacket);
    good.WriteTyped<uint32_t>(7);
    // Affects just the next sealed message, so it stands directly before the send it is meant for.
    m_Client.CorruptNextSealedSendForTests();
    ASSERT_TRUE(m_Client.Send(&good, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false));
    ASSERT_TRUE(ReceiveKind(m_Server, ID_MODIFIED_PACKET));
    // The same stream goes out again untouched, which shows that the drop did not put the two ends
    // out of step.
    ASSERT_TRUE(m_Client.Send(&good, HIGH_PRIORITY, RELIABLE_ORDERED, 0, m_ServerAddress, false));
    std::vector<ReceivedPacket> seen;
    ASSERT_TRUE(ReceiveUntil(
        m_Server, [](const ReceivedPacket& p) { return p.kind == kUserPacket; }, &seen));
    // The number 7 is written with its most significant byte first, hence three zeros before it.
    EXPECT_EQ(seen.back().bytes, std::vector<unsigned char>({kUserPacket, 0, 0, 0, 7}));
}

// Atomic because the peers' service threads may read the clock while the test moves it on.
std::atomic<Time> s_SteppedClock{1000};
Time SteppedClock()
{
    return s_SteppedClock.load();
}

TEST_F(RakPeerTest, PingsKeepTheLastRoundTripAndTheMeanOfTheLastFive)
{
    // Puts the kit's own clock back even when an assertion leaves the test early, so that later
    // tests do not run on a clock that stands still.
    struct ClockGuard
    {
        ClockGuard() { SetClockSource(SteppedClock); }
        ~ClockGuard() { SetClockSource(nullptr); }
    } clock;
    StartServer();
    Join(m_Client);
    // No connection exists to port 1, so there is no round trip to report.
    EXPECT_EQ(m_Client.GetLastPing(Loopback(1)), -1);
    for (Time roundTrip : {10, 20, 30, 40, 50, 60})
    {
        // The server answers only after the clock has moved on by the round trip.
        m_Server.SetPausedForTests(true);
        // The order matters: with the server resumed before the clock moves, its answer could come
        // back at the old time and measure 0.
        Time sent = s_SteppedClock.load();
        ASSERT_TRUE(m_Client.Ping(m_ServerAddress));
        s_SteppedClock = sent + roundTrip;
        m_Server.SetPausedForTests(false);
        // Each value is awaited before the next ping. All six differ, so seeing this one proves
        // that its own answer has arrived.
        ASSERT_TRUE(DrainUntil(m_Client, [&] { return m_Client.GetLastPing(m_ServerAddress) == int(roundTrip); }));
    }
    EXPECT_EQ(m_Client.GetLastPing(m_ServerAddress), 60);
    // The last five are 20 to 60, 200 / 5 = 40. Had the 10 stayed in, the mean would be 210 / 6 =
    // 35.
    EXPECT_EQ(m_Client.GetAveragePing(m_ServerAddress), 40);
}

TEST_F(RakPeerTest, ClosingAConnectionReportsOneDisconnectionOnEachEnd)
{
    StartServer();
    Join(m_Client);
    m_Client.CloseConnection(m_ServerAddress, true);
    // The closing side gets the same kind as the other one, once its connection has ended, so each
    // peer's queue is checked separately.
    ASSERT_TRUE(ReceiveKind(m_Client, ID_DISCONNECTION_NOTIFICATION));
    ASSERT_TRUE(ReceiveKind(m_Server, ID_DISCONNECTION_NOTIFICATION));
    EXPECT_EQ(m_Server.NumberOfConnections(), 0u);
    EXPECT_FALSE(m_Client.IsConnected(m_ServerAddress));
}

// A connect whose start the service thread has not run yet has no ENet peer: a shutdown then
// must end it without touching one.
TEST_F(RakPeerTest, ShuttingDownBeforeAConnectStartsEndsIt)
{
    StartServer();
    StartClient(m_Client);
    // Keeps the service thread away from its queued work, so the connect below is still waiting
    // there when the shutdown comes.
    m_Client.SetPausedForTests(true);
    ASSERT_TRUE(m_Client.Connect("127.0.0.1", m_ServerAddress.port, nullptr, 0));
    m_Client.Shutdown(0);
    EXPECT_FALSE(m_Client.IsActive());
    // Resumed before the restart, since a paused peer would leave the new connect waiting as well.
    m_Client.SetPausedForTests(false);
    StartClient(m_Client);
    // Uses the same peer object and the same address as the attempt that was cut off. Connect
    // returns false while an attempt is under way, so this also shows that nothing of the old one
    // remains.
    ASSERT_TRUE(m_Client.Connect("127.0.0.1", m_ServerAddress.port, nullptr, 0));
    EXPECT_TRUE(ReceiveKind(m_Client, ID_CONNECTION_REQUEST_ACCEPTED));
}

// Hands bytes straight to the parser, so no peer is started and only the registration matters.
TEST_F(RakPeerTest, MalformedRpcPacketsAreRefusedWithAReason)
{
    s_RpcLog = RpcLog();
    m_Server.RegisterAsRemoteProcedureCall("TestCall", RecordRpc);
    // The layout is the kind, a name length, the name, a four-byte bit count with its most
    // significant byte first, then the data. In the count of 0xFFFFFFFF, adding 7 in 32 bits would
    // wrap to 6 and ask for 0 bytes, so a length check done that way would let it through. The
    // last packet is well formed but names a function that is not registered.
    const std::vector<std::vector<unsigned char>> packets = {
        {},
        {ID_TIMESTAMP, 0, 0, 0},
        {ID_RPC},
        {ID_RPC, 8, 'T', 'e', 's', 't', 'C', 'a', 'l', 'l', 0, 0, 0, 9, 1},          // 9 bits in 1 byte
        {ID_RPC, 8, 'T', 'e', 's', 't', 'C', 'a', 'l', 'l', 0xFF, 0xFF, 0xFF, 0xFF}, // count past the end
        {ID_RPC, 4, 'N', 'o', 'n', 'e', 0, 0, 0, 0},
    };
    for (const std::vector<unsigned char>& bytes : packets)
        EXPECT_NE(m_Server.HandleRPCPacket(bytes.data(), uint32_t(bytes.size()), m_ServerAddress), "");
    // None of the refused packets may have reached the handler.
    EXPECT_EQ(s_RpcLog.calls, 0);
    // 3 bits need (3 + 7) / 8 = 1 byte, which is there: 0xA0 starts with the bits 101.
    const std::vector<unsigned char> good = {ID_RPC, 8, 'T', 'e', 's', 't', 'C', 'a', 'l', 'l', 0, 0, 0, 3, 0xA0};
    EXPECT_EQ(m_Server.HandleRPCPacket(good.data(), uint32_t(good.size()), m_ServerAddress), "");
    EXPECT_EQ(s_RpcLog.calls, 1);
}
} // namespace
