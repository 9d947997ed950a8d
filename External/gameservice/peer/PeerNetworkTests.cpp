// Peer networks talking over loopback: discovery on 127.255.255.255 with a port of each test's
// own, fixed peer addresses on 127.0.0.1, and a raw ENet peer that speaks the wire by hand.
#include "External/gameservice/peer/PeerNetwork.h"

#include <gtest/gtest.h>

#include <enet/enet.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace gameservice;

namespace
{
// Bounds a wait that should end much sooner; a test never relies on it passing.
constexpr auto kNetworkTestDeadline = std::chrono::seconds(30);

// A UDP port free right now, for a test's discovery or peer port.
uint16_t NetworkTestFreePort()
{
    // The socket exists only to have the system choose a number: bound to port 0 on loopback,
    // asked for its address, then closed so that the test's network can bind the port itself.
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t size = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

// One call of an output. A script message fills text and leaves data empty; a byte payload fills
// data, sets raw and carries the class name in object.
struct NetworkTestEvent
{
    std::string object, method, text;
    std::vector<uint8_t> data;
    bool raw = false;
};

// One device: a peer network whose outputs are kept for the test to wait on.
class NetworkTestNode
{
public:
    // With an empty peer the node relies on discovery, so nodes given the same discoveryPort hear
    // each other and nodes with different ones do not. A port of 0 lets the network take any free
    // one.
    NetworkTestNode(uint32_t number, uint16_t discoveryPort, const std::string& peer = std::string(), uint16_t port = 0)
    {
        PeerNetworkSettings settings;
        settings.alias = "Node " + std::to_string(number);
        settings.sessionNumber = number;
        settings.discoveryHost = "127.255.255.255";
        settings.discoveryPort = discoveryPort;
        settings.port = port;
        // Half the waits for a peer that has gone, still three announcements long.
        settings.goneAfterMs = 1500;
        settings.timeoutMinimumMs = 1000;
        settings.timeoutMaximumMs = 2000;
        if (!peer.empty())
        {
            // EXPECT rather than ASSERT: the fatal form returns from the function, which gtest
            // does not support in a constructor.
            EXPECT_TRUE(ParsePeerAddress(peer, settings.peerHost, settings.peerPort));
        }
        PeerNetworkOutputs outputs;
        // The outputs run on the network's thread and capture this node, so everything they touch
        // is behind m_Mutex and must outlive the network.
        outputs.message = [this](const std::string& object, const std::string& method, const std::string& text) {
            Add(NetworkTestEvent{object, method, text, {}, false});
        };
        outputs.rawMessage = [this](const std::string& object, const std::string& method,
                                    const std::vector<uint8_t>& data) {
            Add(NetworkTestEvent{object, method, {}, data, true});
        };
        outputs.log = [this](const std::string& line)
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Log.push_back(line);
            m_Changed.notify_all();
        };
        // The number is not stored, since WaitForPort asks the network for it. Taking the lock
        // keeps the wake-up from falling between a waiter's check and its sleep, where it would be
        // lost.
        outputs.portChanged = [this](uint16_t)
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Changed.notify_all();
        };
        network.reset(new PeerNetwork(settings, outputs));
    }
    // network is declared before the mutex and the lists, so by default it would be destroyed
    // after them. Resetting it here joins its thread while they still exist.
    ~NetworkTestNode() { network.reset(); }

    // Waits until `done` holds for the events so far; false at the deadline.
    bool WaitFor(const std::function<bool(const std::vector<NetworkTestEvent>&, const std::vector<std::string>&)>& done)
    {
        // `done` runs with m_Mutex held and must use the lists it is given: calling CountOf,
        // HasLog, Events or Log from it would lock the same mutex twice and hang.
        std::unique_lock<std::mutex> lock(m_Mutex);
        // The condition is tested before the first sleep, so events that came before the call
        // count as well.
        return m_Changed.wait_for(lock, kNetworkTestDeadline, [&] { return done(m_Events, m_Log); });
    }
    // Waits until `done` holds for the network's port (0 while closed); false at the deadline.
    bool WaitForPort(const std::function<bool(uint16_t)>& done)
    {
        std::unique_lock<std::mutex> lock(m_Mutex);
        // Calls into the network with m_Mutex held. This cannot deadlock as long as the network
        // calls its outputs without holding a lock of its own, as its header promises.
        return m_Changed.wait_for(lock, kNetworkTestDeadline, [&] { return done(network->GetPort()); });
    }
    bool WaitForMessage(const std::string& method, const std::string& text)
    {
        // Looks at the whole history of the node, so waiting again for a message already seen
        // returns at once.
        return WaitFor([&](const std::vector<NetworkTestEvent>& events, const std::vector<std::string>&)
                       { return Count(events, method, text) > 0; });
    }
    // Answers for this moment without waiting. Tests poll it from ServiceUntil, where a blocking
    // wait would stop the raw peer's own resends and acknowledgements.
    bool HasLog(const std::string& part)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        for (const std::string& line : m_Log)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }
    bool WaitForLog(const std::string& part)
    {
        return WaitFor(
            [&](const std::vector<NetworkTestEvent>&, const std::vector<std::string>& log)
            {
                for (const std::string& line : log)
                    if (line.find(part) != std::string::npos)
                        return true;
                return false;
            });
    }
    // Both method and text must match exactly. A count of 0 means only that none has come so far,
    // so tests first wait for something later in order.
    size_t CountOf(const std::string& method, const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return Count(m_Events, method, text);
    }
    // Returns a copy, so a test can walk the events while the network's thread adds more.
    std::vector<NetworkTestEvent> Events()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Events;
    }
    std::vector<std::string> Log()
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Log;
    }

    std::unique_ptr<PeerNetwork> network;

private:
    // Takes no lock itself; its callers already hold m_Mutex.
    static size_t Count(const std::vector<NetworkTestEvent>& events, const std::string& method, const std::string& text)
    {
        size_t count = 0;
        for (const NetworkTestEvent& e : events)
            count += e.method == method && e.text == text ? 1 : 0;
        return count;
    }
    void Add(NetworkTestEvent event)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Events.push_back(std::move(event));
        m_Changed.notify_all();
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::vector<NetworkTestEvent> m_Events;
    std::vector<std::string> m_Log;
};

// Two nodes connected through their pickers, discovery on loopback broadcast.
void NetworkTestConnectPickers(NetworkTestNode& a, NetworkTestNode& b)
{
    a.network->ShowPeerPicker();
    b.network->ShowPeerPicker();
    const std::string aId = std::to_string(a.network->GetSessionNumber());
    const std::string bId = std::to_string(b.network->GetSessionNumber());
    // Each end reports the other's number, and the two reports come from different threads at
    // different moments, so both are waited for.
    ASSERT_TRUE(a.WaitForMessage("didConnectToPeer", bId));
    ASSERT_TRUE(b.WaitForMessage("didConnectToPeer", aId));
    // A picker that has found its peer closes by itself; no cancel is involved.
    EXPECT_FALSE(a.network->IsPeerPickerShown());
    EXPECT_FALSE(b.network->IsPeerPickerShown());
}

// A peer without our network: it dials a node by hand and sends what a test gives it.
class NetworkTestRawPeer
{
public:
    // With no address the host can only dial out. One peer and three channels are all it needs.
    NetworkTestRawPeer() { m_Host = enet_host_create(nullptr, 1, 3, 0, 0); }
    ~NetworkTestRawPeer()
    {
        if (m_Host != nullptr)
            enet_host_destroy(m_Host);
    }

    // Dials the node's port asking for `purpose` (1 session, 2 match); true once connected.
    bool Connect(uint16_t port, uint32_t purpose)
    {
        ENetAddress address;
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        m_Peer = enet_host_connect(m_Host, &address, 3, purpose);
        // Succeeds on ENet's handshake alone. The node has not yet seen a hello and may still
        // close the connection.
        return Until([&](const ENetEvent& event) { return event.type == ENET_EVENT_TYPE_CONNECT; });
    }
    void Send(uint8_t channel, const std::vector<uint8_t>& bytes, bool reliable = true)
    {
        // Without the reliable flag ENet sends the packet unreliably but in sequence: a late one
        // is dropped, not delivered out of order.
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        enet_peer_send(m_Peer, channel, packet);
        // No thread services this host in the background, so the packet is pushed out now instead
        // of at the next service call.
        enet_host_flush(m_Host);
    }
    void SendHello(uint32_t number, bool seeking = false, uint32_t group = 0)
    {
        PeerAnnouncement hello;
        hello.number = number;
        hello.port = 1;
        // The hello offers either an open session or a sought match, never both, depending on
        // `seeking`.
        hello.sessionOpen = !seeking;
        hello.seekingMatch = seeking;
        hello.playerGroup = group;
        hello.minPlayers = 2;
        hello.maxPlayers = 2;
        hello.alias = "Raw";
        const std::string text = WriteAnnouncement(hello, AnnouncementKind::kHello);
        // Goes reliably on channel 0, where the node expects a connection's first message to be
        // its hello.
        Send(0, std::vector<uint8_t>(text.begin(), text.end()));
    }
    // Services the host until an event satisfies `done`; false at the deadline.
    bool Until(const std::function<bool(const ENetEvent&)>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + kNetworkTestDeadline;
        while (std::chrono::steady_clock::now() < deadline)
        {
            ENetEvent event;
            // Waits at most 10 ms at a time so the deadline is checked regularly. Events that do
            // not satisfy `done` are consumed and cannot be waited for later.
            if (enet_host_service(m_Host, &event, 10) > 0)
            {
                // Asked before the packet is destroyed, so `done` may read its bytes but must not
                // keep a pointer to them.
                const bool finished = done(event);
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    enet_packet_destroy(event.packet);
                if (finished)
                    return true;
            }
        }
        return false;
    }
    // Services the connection (resends, acknowledgements) until `done` holds; false at the deadline.
    bool ServiceUntil(const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + kNetworkTestDeadline;
        // For conditions on the node's side, such as a log line. The raw peer's own events are
        // thrown away here, so use Until to wait for one of those.
        while (!done())
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            ENetEvent event;
            if (enet_host_service(m_Host, &event, 5) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
                enet_packet_destroy(event.packet);
        }
        return true;
    }
    // Ends without a word: the node finds out only when the connection times out.
    void Vanish()
    {
        // Destroying the host frees its peer and closes the socket without sending a disconnect.
        // m_Peer dangles from here on, so nothing may be sent afterwards.
        enet_host_destroy(m_Host);
        // Keeps the destructor from destroying the host a second time.
        m_Host = nullptr;
    }

private:
    ENetHost* m_Host = nullptr;
    ENetPeer* m_Peer = nullptr;
};

// Uses the same encoder as the network, so the result is a well-formed script datagram. Tests send
// it as it is or damage a copy to make one specific thing wrong.
std::vector<uint8_t> NetworkTestDatagram(const std::string& object, const std::string& method, const std::string& text)
{
    GameKitPacket packet;
    packet.gameObject = object;
    packet.methodName = method;
    packet.parameter = text;
    std::vector<uint8_t> datagram;
    std::string error;
    // Non-fatal because a function that returns a value cannot use ASSERT.
    EXPECT_TRUE(EncodeScriptDatagram(packet, datagram, error));
    return datagram;
}
} // namespace

TEST(PeerNetworkTest, PickersConnectAndMessagesReachOnlyRegisteredReceivers)
{
    const uint16_t discovery = NetworkTestFreePort();
    NetworkTestNode a(1001, discovery);
    NetworkTestNode b(2002, discovery);
    b.network->AllowReceiver("Receiver", "OnMessage");
    NetworkTestConnectPickers(a, b);
    EXPECT_EQ("2002", a.network->GetConnectedPeers());
    EXPECT_EQ("Node 2002", a.network->DisplayNameForPeer("2002"));

    EXPECT_EQ("", a.network->SendMessage(true, nullptr, "Receiver", "OnMessage", "hello"));
    // Still returns "": receivers are checked at the far end, so the sender cannot tell that b
    // will drop this one.
    EXPECT_EQ("", a.network->SendMessage(true, nullptr, "Receiver", "Steal", "secret"));
    EXPECT_EQ("", a.network->SendMessage(true, nullptr, "Other", "OnMessage", "secret"));
    const std::vector<std::string> listed = {"2002"};
    EXPECT_EQ("", a.network->SendMessage(true, &listed, "Receiver", "OnMessage", "after"));
    // This is the marker for the whole group. Reliable messages arrive in order, so once "after"
    // is there the three before it have been handled, and the zero counts below mean dropped
    // rather than late.
    ASSERT_TRUE(b.WaitForMessage("OnMessage", "after"));
    EXPECT_EQ(1u, b.CountOf("OnMessage", "hello"));
    EXPECT_EQ(0u, b.CountOf("Steal", "secret"));
    EXPECT_EQ(0u, b.CountOf("OnMessage", "secret"));
    EXPECT_TRUE(b.WaitForLog("Receiver.Steal: no such receiver"));
    EXPECT_TRUE(b.WaitForLog("Other.OnMessage: no such receiver"));

    // Unreliable texts arrive in the order sent; a stale one would be dropped, never reordered.
    for (int i = 1; i <= 100; ++i)
        EXPECT_EQ("", a.network->SendMessage(false, nullptr, "Receiver", "OnMessage", std::to_string(i)));
    ASSERT_TRUE(b.WaitForMessage("OnMessage", "100"));
    int last = 0;
    int count = 0;
    for (const NetworkTestEvent& e : b.Events())
    {
        // Skips the session's reports and the earlier "hello" and "after", leaving only the
        // numbers that stoi can read.
        if (e.method != "OnMessage" || e.text.find_first_not_of("0123456789") != std::string::npos)
            continue;
        // Starting from 0, each number must exceed the one before, which rules out both reordering
        // and duplicates.
        EXPECT_LT(last, std::stoi(e.text));
        last = std::stoi(e.text);
        ++count;
    }
    EXPECT_EQ(100, count);

    // No device has the number 3003, so a list naming it is refused with a reason.
    const std::vector<std::string> stranger = {"3003"};
    EXPECT_NE("", a.network->SendMessage(true, &stranger, "Receiver", "OnMessage", "x"));

    // Ending the session reports the peer gone on both sides, and the port closes.
    a.network->InvalidateSession();
    ASSERT_TRUE(a.WaitForMessage("peerDidDisconnect", "2002"));
    ASSERT_TRUE(b.WaitForMessage("peerDidDisconnect", "1001"));
    EXPECT_EQ("", a.network->GetConnectedPeers());
    EXPECT_EQ("", b.network->GetConnectedPeers());
    // With no peers left, sending to everyone still succeeds, while naming the departed peer is an
    // error that gives its number.
    EXPECT_EQ("", a.network->SendMessage(true, nullptr, "Receiver", "OnMessage", "to nobody"));
    EXPECT_EQ("peer 2002 is not connected", a.network->SendMessage(true, &listed, "Receiver", "OnMessage", "late"));
    // The port is closed on the network's thread, so the test waits for 0 instead of reading it
    // once.
    EXPECT_TRUE(a.WaitForPort([](uint16_t port) { return port == 0; }));
}

TEST(PeerNetworkTest, AFixedPeerAddressReplacesDiscovery)
{
    // Neither node hears the other's announcements: each has a discovery port of its own.
    const uint16_t bPort = NetworkTestFreePort();
    // a has the higher number and still makes the connection: the rule that the lower number dials
    // does not apply to a fixed address. b needs a port chosen beforehand because a has no
    // announcement to learn it from.
    NetworkTestNode a(5005, NetworkTestFreePort(), "127.0.0.1:" + std::to_string(bPort));
    NetworkTestNode b(4004, NetworkTestFreePort(), std::string(), bPort);
    b.network->AllowReceiver("Receiver", "OnMessage");
    NetworkTestConnectPickers(a, b);
    EXPECT_EQ("", a.network->SendMessage(true, nullptr, "Receiver", "OnMessage", "hello"));
    ASSERT_TRUE(b.WaitForMessage("OnMessage", "hello"));
}

TEST(PeerNetworkTest, CancellingThePickerClosesTheSessionAndItsPort)
{
    NetworkTestNode a(1, NetworkTestFreePort());
    a.network->ShowPeerPicker();
    ASSERT_TRUE(a.WaitForPort([](uint16_t port) { return port != 0; }));
    a.network->CancelPeerPicker();
    ASSERT_TRUE(a.WaitForMessage("peerPickerDidCancel", ""));
    EXPECT_FALSE(a.network->IsPeerPickerShown());
    ASSERT_TRUE(a.WaitForPort([](uint16_t port) { return port == 0; }));
    a.network->CancelPeerPicker(); // no picker: nothing more
    // Shown and cancelled back to back, without waiting for the port to open in between.
    a.network->ShowPeerPicker();
    a.network->CancelPeerPicker();
    // Two events in total, one for each picker that was open; the cancel without a picker adds
    // none.
    ASSERT_TRUE(a.WaitFor([](const std::vector<NetworkTestEvent>& events, const std::vector<std::string>&)
                          { return events.size() == 2; }));
    EXPECT_EQ(2u, a.CountOf("peerPickerDidCancel", ""));
}

TEST(PeerNetworkTest, ConnectionsAreRefusedUnlessTheyAskForWhatIsOpen)
{
    NetworkTestNode a(10, NetworkTestFreePort());
    // Only a match is sought: a session connection is refused, and so is one asking for nothing.
    a.network->FindMatch(2, 2, 1, MatchRequestKind::kProgrammatic);
    ASSERT_TRUE(a.WaitForPort([](uint16_t port) { return port != 0; }));
    for (uint32_t purpose : {1u, 9u})
    {
        NetworkTestRawPeer raw;
        // The refusal arrives as a disconnect after ENet's own handshake, so the result of Connect
        // is not checked.
        raw.Connect(a.network->GetPort(), purpose);
        EXPECT_TRUE(raw.Until([](const ENetEvent& e) { return e.type == ENET_EVENT_TYPE_DISCONNECT; })) << purpose;
    }
    // The two refusals have different log lines, which shows that each purpose was turned down for
    // its own reason.
    EXPECT_TRUE(a.WaitForLog("no session is open"));
    EXPECT_TRUE(a.WaitForLog("neither a session nor a match"));

    // A match connection of another player group is closed at its hello.
    NetworkTestRawPeer other;
    // Purpose 2 is let in because a match is being sought. The group is known only from the hello,
    // where 2 does not fit the 1 that a asked for.
    ASSERT_TRUE(other.Connect(a.network->GetPort(), 2));
    other.SendHello(77, true, 2);
    EXPECT_TRUE(other.Until([](const ENetEvent& e) { return e.type == ENET_EVENT_TYPE_DISCONNECT; }));
    EXPECT_TRUE(a.WaitForLog("another player group"));
    EXPECT_EQ("", a.network->GetMatchPlayers());

    // A connection whose first reliable message is not a hello is closed.
    NetworkTestRawPeer rude;
    ASSERT_TRUE(rude.Connect(a.network->GetPort(), 2));
    // The datagram itself is well formed; it is refused only because it stands where the hello
    // belongs.
    rude.Send(0, NetworkTestDatagram("Receiver", "OnMessage", "no hello"));
    EXPECT_TRUE(rude.Until([](const ENetEvent& e) { return e.type == ENET_EVENT_TYPE_DISCONNECT; }));
    EXPECT_TRUE(a.WaitForLog("its hello was refused"));
}

TEST(PeerNetworkTest, CraftedDatagramsAreDroppedAndAGoodOneAfterThemArrives)
{
    NetworkTestNode a(10, NetworkTestFreePort());
    a.network->AllowReceiver("Receiver", "OnMessage");
    a.network->InitializeSessionForOnlineOnly();
    ASSERT_TRUE(a.WaitForPort([](uint16_t port) { return port != 0; }));
    NetworkTestRawPeer raw;
    ASSERT_TRUE(raw.Connect(a.network->GetPort(), 1));
    // Before its hello a peer is nobody.
    raw.Send(1, NetworkTestDatagram("Receiver", "OnMessage", "too early"), false);
    ASSERT_TRUE(raw.ServiceUntil([&] { return a.HasLog("has not said who it is"); }));
    raw.SendHello(99);
    // The peer counts as connected only after its hello, not after ENet's handshake.
    ASSERT_TRUE(a.WaitForMessage("didConnectToPeer", "99"));

    std::vector<uint8_t> good = NetworkTestDatagram("Receiver", "OnMessage", "good");
    std::vector<uint8_t> otherClass = good;
    const std::string name = "GameKitPacket";
    // Overwrites the first letter wherever the class name occurs, giving "XameKitPacket". The
    // length stays the same, so the archive's offsets still hold and only the class name is wrong.
    for (size_t i = 0; i + name.size() <= otherClass.size(); ++i)
        if (std::equal(name.begin(), name.end(), otherClass.begin() + static_cast<std::ptrdiff_t>(i)))
            otherClass[i] = 'X';
    // A binary property list ends in a trailer that says where its objects are. With five bytes
    // gone the trailer is read from the wrong place and points outside the data.
    std::vector<uint8_t> cut(good.begin(), good.end() - 5);
    // One byte more than the limit, the smallest size that must be refused.
    std::vector<uint8_t> huge(kMaxPeerDatagram + 1, 'x');
    huge[3] = 1;
    // Each row pairs a datagram with part of the log line its refusal leaves. The type takes the
    // first four bytes, most significant first: three bytes are too few, 0 is voice data and 1 a
    // script archive. A row without bytes stands for sending the hello again.
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* logged;
    } cases[] = {
        {"shorter than a type", {0, 0, 1}, "shorter than its type"},
        {"a type and no archive", {0, 0, 0, 1}, "not a binary property list"},
        {"voice data", {0, 0, 0, 0, 1, 2, 3}, "voice chat is not available"},
        {"another class", otherClass, "another class"},
        {"a cut archive", cut, "out of bounds"},
        {"over 64 KiB", huge, "over 64 KiB"},
        {"a second hello", {}, "not a binary property list"},
    };
    for (const auto& c : cases)
    {
        if (c.bytes.empty())
            raw.SendHello(99);
        else
            raw.Send(0, c.bytes);
        // The raw peer has to be serviced while waiting, or a lost packet would not be sent again.
        // EXPECT lets the remaining rows run after a failure.
        EXPECT_TRUE(raw.ServiceUntil([&] { return a.HasLog(c.logged); })) << c.name;
    }
    // Goes over the same connection as the rows above, so it also shows that a refused datagram
    // costs only itself and does not end the connection.
    raw.Send(0, good);
    ASSERT_TRUE(raw.ServiceUntil([&] { return a.CountOf("OnMessage", "good") == 1; }));
    // Apart from the network's own reports, sent to GameKitManager, only the good text may have
    // reached an output. This catches a crafted datagram that was logged and delivered as well.
    for (const NetworkTestEvent& e : a.Events())
        EXPECT_TRUE(e.object == "GameKitManager" || e.text == "good") << e.object << "." << e.method << " " << e.text;
}

TEST(PeerNetworkTest, APeerThatVanishesIsReportedAfterTheTimeOut)
{
    NetworkTestNode a(10, NetworkTestFreePort());
    a.network->InitializeSessionForOnlineOnly();
    ASSERT_TRUE(a.WaitForPort([](uint16_t port) { return port != 0; }));
    NetworkTestRawPeer raw;
    ASSERT_TRUE(raw.Connect(a.network->GetPort(), 1));
    raw.SendHello(42);
    ASSERT_TRUE(a.WaitForMessage("didConnectToPeer", "42"));
    raw.Vanish();
    // No disconnect was sent, so the node learns of the loss from ENet's timeout, which
    // NetworkTestNode sets between 1 and 2 s.
    ASSERT_TRUE(a.WaitForMessage("peerDidDisconnect", "42"));
    EXPECT_EQ("", a.network->GetConnectedPeers());
}

TEST(PeerNetworkTest, AnnouncementsMakePeersAvailableAndHostileOnesAreDropped)
{
    const uint16_t discovery = NetworkTestFreePort();
    NetworkTestNode a(10, discovery);
    a.network->SetAutoConnectPeers(false);
    a.network->InitializeSessionForOnlineOnly();
    ASSERT_TRUE(a.WaitForPort([](uint16_t port) { return port != 0; }));
    // A plain UDP socket takes the place of another device, so the announcement texts can be
    // written by hand. They go straight to the node's discovery port on loopback, which needs no
    // broadcast permission.
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(discovery);
    const auto send = [&](const std::string& text)
    { sendto(fd, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to)); };
    // Correct except for the number, which is in hexadecimal.
    send("orvik-peer 1\nnumber 0x20\nport 4000\nsession 1 0\nmatch -\nalias Eve");
    EXPECT_TRUE(a.WaitForLog("not a decimal number"));
    // The alias has 65 bytes, one over the limit. The number 20 itself is valid, which the check
    // for 20 further down depends on.
    send("orvik-peer 1\nnumber 20\nport 4000\nsession 1 0\nmatch -\nalias " + std::string(65, 'e'));
    EXPECT_TRUE(a.WaitForLog("over 64 bytes"));
    // A correct announcement with a number of its own, so that it cannot be confused with the
    // refused ones. It is sent only once, and so expires later.
    send("orvik-peer 1\nnumber 21\nport 4000\nsession 1 0\nmatch -\nalias Ann");
    ASSERT_TRUE(a.WaitForMessage("peerDidBecameAvailable", "21"));
    EXPECT_EQ("Ann", a.network->DisplayNameForPeer("21"));
    EXPECT_EQ(0u, a.CountOf("peerDidBecameAvailable", "20"));
    // Unheard for 1.5 s: gone.
    ASSERT_TRUE(a.WaitForMessage("peerDidBecameUnavailable", "21"));
    close(fd);
}

TEST(PeerNetworkTest, MatchesFormWithinAPlayerGroupAndCarryBytesToRegisteredMethods)
{
    const uint16_t discovery = NetworkTestFreePort();
    NetworkTestNode a(100, discovery);
    NetworkTestNode b(200, discovery);
    NetworkTestNode c(300, discovery);
    b.network->AllowReceiver("RawReceiver", "OnBytes");
    b.network->AllowReceiver("Receiver", "OnMessage");
    // a and b ask for group 1 and c for group 2. The player limits of a and b differ, 2 to 2
    // against 2 to 4, yet a match of two suits both.
    a.network->FindMatch(2, 2, 1, MatchRequestKind::kProgrammatic);
    c.network->FindMatch(2, 2, 2, MatchRequestKind::kProgrammatic);
    b.network->FindMatch(2, 4, 1, MatchRequestKind::kMatchmaker);
    // Both ends learn of the same match, but each under the method that belongs to its kind of
    // request.
    ASSERT_TRUE(a.WaitForMessage("findMatchProgramaticallyFinishedWithExpectedPlayerCount", "0"));
    ASSERT_TRUE(b.WaitForMessage("matchmakerFoundMatchWithExpectedPlayerCount", "0"));
    // Checked without a wait: the player's arrival must already have been reported when the match
    // is announced as found.
    EXPECT_EQ(1u, a.CountOf("playerDidConnectToMatch", "200"));
    EXPECT_EQ("100", b.network->GetMatchPlayers());

    GameKitPacket raw;
    raw.gameObject = "RawReceiver";
    raw.methodName = "OnBytes";
    raw.hasData = true;
    // Includes 0 and 255, so a payload cut at a zero byte or treated as text would show up in the
    // comparison.
    raw.dataParameter = {1, 2, 3, 0, 255};
    GameKitPacket stray = raw;
    stray.methodName = "Other";
    GameKitPacket text;
    text.gameObject = "Receiver";
    text.methodName = "OnMessage";
    text.parameter = "after";
    // The unregistered method goes first and the text last. All are reliable, so when "after"
    // arrives the fate of the other two is settled.
    EXPECT_EQ("", a.network->SendMatchMessage(true, nullptr, stray));
    EXPECT_EQ("", a.network->SendMatchMessage(true, nullptr, raw));
    EXPECT_EQ("", a.network->SendMatchMessage(true, nullptr, text));
    ASSERT_TRUE(b.WaitForMessage("OnMessage", "after"));
    size_t bytes = 0;
    for (const NetworkTestEvent& e : b.Events())
    {
        // CountOf compares only method and text, so byte payloads have to be picked out and
        // compared here.
        if (!e.raw)
            continue;
        ++bytes;
        EXPECT_EQ("OnBytes", e.method);
        EXPECT_EQ(raw.dataParameter, e.data);
    }
    EXPECT_EQ(1u, bytes);
    EXPECT_TRUE(b.WaitForLog("RawReceiver.Other: no such receiver"));

    // Group 2 has heard the others all along and still has no match.
    c.network->FindAllActivity();
    // An answer other than "0" proves that c hears the others, so its lack of a match comes from
    // the group and not from failed discovery.
    ASSERT_TRUE(c.WaitFor(
        [](const std::vector<NetworkTestEvent>& events, const std::vector<std::string>&)
        {
            for (const NetworkTestEvent& e : events)
                if (e.method == "findAllActivityFinished")
                    return e.text != "0";
            return false;
        }));
    EXPECT_EQ("", c.network->GetMatchPlayers());
    EXPECT_EQ(0u, c.CountOf("findMatchProgramaticallyFinishedWithExpectedPlayerCount", "0"));

    a.network->DisconnectFromMatch();
    // Leaving is reported on both sides, each naming the other player.
    ASSERT_TRUE(a.WaitForMessage("playerDidDisconnectFromMatch", "200"));
    ASSERT_TRUE(b.WaitForMessage("playerDidDisconnectFromMatch", "100"));
}

TEST(PeerNetworkTest, PeerAddressesAndSessionModesAreRead)
{
    std::string host;
    uint16_t port = 0;
    EXPECT_TRUE(ParsePeerAddress("127.0.0.1:4000", host, port));
    EXPECT_EQ("127.0.0.1", host);
    EXPECT_EQ(4000, port);
    // In order: no port, no host, an empty port, a port above 65535, a letter after the digits,
    // and port 0.
    for (const char* bad : {"127.0.0.1", ":4000", "127.0.0.1:", "127.0.0.1:70000", "127.0.0.1:4x", "host:0"})
        EXPECT_FALSE(ParsePeerAddress(bad, host, port)) << bad;

    NetworkTestNode a(1, NetworkTestFreePort());
    EXPECT_EQ(2, a.network->GetSessionMode());
    a.network->SetSessionMode(1);
    EXPECT_EQ(1, a.network->GetSessionMode());
    // 7 is not a known mode and gives 0; the earlier 1 is not kept.
    a.network->SetSessionMode(7);
    EXPECT_EQ(0, a.network->GetSessionMode());
    // The node's own number is not a peer, and an unknown peer has an empty name.
    EXPECT_EQ("", a.network->DisplayNameForPeer("1"));
}

TEST(PeerNetworkTest, WithoutAutomaticConnectionARequestWaitsToBeAccepted)
{
    const uint16_t discovery = NetworkTestFreePort();
    // The lower number dials, so numbers 1 and 2 fix which node asks and which one is asked.
    NetworkTestNode dialler(1, discovery);
    NetworkTestNode asked(2, discovery);
    asked.network->SetAutoConnectPeers(false);
    asked.network->InitializeSessionForOnlineOnly();
    dialler.network->InitializeSessionForOnlineOnly();
    ASSERT_TRUE(asked.WaitForMessage("didReceiveConnectionRequestFromPeer", "1"));
    // Neither end is connected until the request is accepted.
    EXPECT_EQ(0u, dialler.CountOf("didConnectToPeer", "2"));
    EXPECT_EQ("", asked.network->GetConnectedPeers());
    // Accepting a peer that never asked is reported as a failure and leaves the waiting request
    // from 1 as it was, which the next accept relies on.
    asked.network->AcceptConnectionFromPeer("3");
    ASSERT_TRUE(asked.WaitForMessage("acceptConnectionWithPeerDidFail", "3"));
    asked.network->AcceptConnectionFromPeer("1");
    ASSERT_TRUE(asked.WaitForMessage("didConnectToPeer", "1"));
    // The dialling end is told only now, after the other side accepted.
    ASSERT_TRUE(dialler.WaitForMessage("didConnectToPeer", "2"));
    EXPECT_EQ("2", dialler.network->GetConnectedPeers());
}
