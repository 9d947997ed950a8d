// The peer network's thread, connections and discovery. State under State::mutex; ENet and the
// sockets only on the network thread; outputs only from the network thread, after unlocking.
#include "External/gameservice/peer/PeerNetwork.h"

#include "External/netkit/EnetService.h"

#include <enet/enet.h>

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace gameservice
{
namespace
{
// The network's own notices go to these two objects through Message, which does not consult the
// registered receivers; that list is for messages that come from peers.
const char kGameKitManager[] = "GameKitManager";
const char kMultiplayerManager[] = "GameCenterMultiplayerManager";

// ENet keeps a separate order for each channel, so a reliable packet being resent does not hold
// back the unreliable messages behind it.
constexpr uint8_t kReliableChannel = 0;
constexpr uint8_t kUnreliableChannel = 1;
constexpr size_t kChannelCount = 2;
// The size of ENet's peer table, shared by dialled and incoming connections of both purposes. When
// it is full, enet_host_connect returns null and Dial reports the failure.
constexpr size_t kMaxConnections = 16;

constexpr int64_t kAnnounceIntervalMs = 500;
constexpr int64_t kDialTimeoutMs = 10000; // an unanswered dial or unaccepted request ends
constexpr int64_t kRedialIntervalMs = 1000;
constexpr int64_t kActivityListenMs = 1200; // two announcement periods and some
constexpr int64_t kCloseGraceMs = 1000;     // for the disconnects to be acknowledged

// Travels as the data word of ENet's connect request, so both ends must agree on the values.
// OnConnect refuses a word that is neither, such as 0.
enum class Purpose : uint32_t
{
    kSession = 1,
    kMatch = 2,
};

// The steady clock does not jump when the wall clock is set, so timeouts and intervals hold. The
// values are good for differences on this device and mean nothing to a peer.
int64_t NowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// ENet keeps the host in network order and the port in host order, so the host is copied as it is
// and the port printed without swapping.
std::string AddressText(const ENetAddress& address)
{
    char host[INET_ADDRSTRLEN] = "?";
    in_addr in;
    in.s_addr = address.host;
    inet_ntop(AF_INET, &in, host, sizeof(host));
    return std::string(host) + ":" + std::to_string(address.port);
}

// Refusing a leading 0 also refuses "0", which is no peer's number. Ten digits at most fit in 64
// bits, so 4294967296 is caught by the comparison at the end rather than wrapping to 0. The result
// is written only on success.
bool ReadPeerNumber(const std::string& text, uint32_t& number)
{
    if (text.empty() || text.size() > 10 || text[0] == '0')
        return false;
    uint64_t value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<uint64_t>(c - '0');
    }
    if (value > UINT32_MAX)
        return false;
    number = static_cast<uint32_t>(value);
    return true;
}

// One callback to make later. Outputs are queued under the lock and delivered by Run after
// unlocking, so a callback may call back into PeerNetwork without deadlock. The text is the
// message's parameter, the log line or the port in decimal, depending on the kind.
struct Output
{
    enum Kind
    {
        kMessage,
        kRaw,
        kLog,
        kPort
    } kind;
    std::string object;
    std::string method;
    std::string text;
    std::vector<uint8_t> data;
};

// One ENet connection from dial or arrival to its end. It counts as a peer once its hello has been
// accepted and it is identified; until then it is neither listed nor sent script messages.
struct Connection
{
    Purpose purpose = Purpose::kSession;
    bool dialled = false;
    bool identified = false;
    bool closing = false;        // we close it: its end is not reported
    bool awaitingAccept = false; // a request held for AcceptConnectionFromPeer
    // Set for dials that a script asked for by ConnectToPeer. Dials made automatically fail
    // without a message.
    bool reportDialFailure = false;
    bool helloSent = false;
    uint32_t number = 0; // once identified, or the number dialled
    std::string alias;
    // When the dial began or the connection came in; DialWhatIsDue ends one that is still
    // unidentified after 10 seconds, counting the wait for acceptance.
    int64_t since = 0;
};

// A device heard on the discovery port. Its record gives the port, but the host comes from the
// datagram's sender address, since the record does not carry it.
struct Announcer
{
    PeerAnnouncement announcement;
    uint32_t host = 0; // network order
    int64_t heard = 0;
    int64_t order = 0; // when first heard, for "the first peer also picking"
    bool reportedAvailable = false;
};

// A message encoded by a caller's thread, waiting for the network thread to send it. An empty
// target list means all identified peers of that purpose.
struct Outgoing
{
    Purpose purpose;
    bool reliable;
    std::vector<uint32_t> targets;
    std::vector<uint8_t> datagram;
};

struct PeerEntry
{
    uint32_t number;
    std::string alias;
};
} // namespace

struct PeerNetwork::State
{
    PeerNetworkSettings settings;
    PeerNetworkOutputs outputs;
    uint32_t number = 0;
    int wakeFd = -1;
    std::thread thread;

    mutable std::mutex mutex;
    // Under `mutex`.
    bool stopping = false;
    // Callers on other threads append here as well as the network thread. One list keeps the
    // notices in the order in which the state changed.
    std::vector<Output> outbox;
    std::vector<std::pair<std::string, std::string>> receivers;
    bool sessionOpen = false;
    bool picking = false;
    bool autoConnect = true;
    int sessionMode = 2;
    // Callers cannot touch ENet, so they raise this flag and HandleRequests closes the connections
    // on the network thread's next pass.
    bool closeSessionConnections = false;
    std::vector<uint32_t> connectRequests;
    std::vector<uint32_t> acceptRequests;
    // What callers see as connected. InvalidateSession empties it at once, while the connections
    // behind it are closed later on the network thread.
    std::vector<PeerEntry> sessionPeers; // connected, in connection order
    bool seeking = false;
    MatchRequestKind matchKind = MatchRequestKind::kProgrammatic;
    uint32_t playerGroup = 0;
    uint32_t minPlayers = 0;
    uint32_t maxPlayers = 0;
    bool closeMatchConnections = false;
    std::vector<PeerEntry> matchPlayers;
    int64_t activityDeadline = 0; // 0: no activity query pending
    std::vector<Outgoing> outgoing;
    uint16_t port = 0;

    // The network thread's own.
    ENetHost* host = nullptr;
    int discoverySocket = -1;
    ENetAddress discoveryAddress{};
    std::map<ENetPeer*, Connection> connections;
    std::map<uint32_t, Announcer> announcers;
    int64_t announcerOrder = 0;
    int64_t nextAnnouncement = 0;
    int64_t lastPeerDial = 0;
    int64_t closeDeadline = 0;
    // Stops UpdateOpenness from trying the port again on each pass and repeating the failure
    // messages. A new request from a caller clears it.
    bool openFailed = false;

    bool FixedPeer() const { return !settings.peerHost.empty(); }

    void Log(std::string line) { outbox.push_back(Output{Output::kLog, {}, {}, std::move(line), {}}); }
    void Message(const char* object, const char* method, std::string text)
    {
        outbox.push_back(Output{Output::kMessage, object, method, std::move(text), {}});
    }

    // Both names must match exactly; a method registered for one object is not allowed on another.
    bool IsAllowed(const std::string& object, const std::string& method) const
    {
        return std::find(receivers.begin(), receivers.end(), std::make_pair(object, method)) != receivers.end();
    }

    // A match outlives the search for it: once enough players have joined, seeking is false, and
    // the player list alone keeps the host open.
    bool NeedsHost() const { return sessionOpen || seeking || !matchPlayers.empty(); }
    // An activity query needs discovery but no host. It then only listens, because Announce sends
    // nothing without a host.
    bool NeedsDiscovery() const { return !FixedPeer() && (NeedsHost() || activityDeadline != 0); }

    // ---- Opening and closing

    bool OpenHost()
    {
        ENetAddress address;
        address.host = ENET_HOST_ANY;
        address.port = settings.port;
        // The two zeros leave the incoming and outgoing bandwidth unlimited.
        host = enet_host_create(&address, kMaxConnections, kChannelCount, 0, 0);
        if (host == nullptr)
        {
            Log("GameKit: cannot open the peer port " + std::to_string(settings.port));
            return false;
        }
        // A peer's packets are reassembled only up to twice the largest datagram (what lies
        // between is dropped with a line); larger ones ENet refuses before they take memory.
        host->maximumPacketSize = 2 * kMaxPeerDatagram;
        host->maximumWaitingData = 8 * kMaxPeerDatagram;
        ENetAddress bound;
        // With port 0 in the settings the system chooses, so the real port is read back from the
        // socket. Announcements must carry that one: a reader refuses port 0.
        enet_socket_get_address(host->socket, &bound);
        port = bound.port;
        outbox.push_back(Output{Output::kPort, {}, {}, std::to_string(port), {}});
        return true;
    }

    bool OpenDiscovery()
    {
        // Non-blocking, because Listen reads until nothing is left while holding the lock; a
        // blocking socket would stall the thread and the callers with it.
        discoverySocket = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        // Address reuse must be set before the bind to have effect, and sending to a broadcast
        // address fails without the broadcast option. The tests below run in order and stop at the
        // first failure, so no later call gets a socket that was not opened.
        const int on = 1;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        address.sin_port = htons(settings.discoveryPort);
        // Every device on this host listens on the same port: each gets its own copy of a broadcast.
        if (discoverySocket < 0 || setsockopt(discoverySocket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)) != 0 ||
            setsockopt(discoverySocket, SOL_SOCKET, SO_BROADCAST, &on, sizeof(on)) != 0 ||
            bind(discoverySocket, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            enet_address_set_host_ip(&discoveryAddress, settings.discoveryHost.c_str()) != 0)
        {
            Log("GameKit: cannot listen for peers on discovery port " + std::to_string(settings.discoveryPort));
            if (discoverySocket >= 0)
                close(discoverySocket);
            discoverySocket = -1;
            return false;
        }
        discoveryAddress.port = settings.discoveryPort;
        // Zero makes the first announcement due on the next call of Announce instead of half a
        // second later.
        nextAnnouncement = 0;
        return true;
    }

    // Peers reported available become unavailable with the discovery that heard them.
    void CloseDiscovery()
    {
        if (discoverySocket >= 0)
            close(discoverySocket);
        discoverySocket = -1;
        // The messages must be queued before the table is cleared, since it is the only record of
        // which peers were reported.
        for (const auto& entry : announcers)
            if (entry.second.reportedAvailable)
                Message(kGameKitManager, "peerDidBecameUnavailable", std::to_string(entry.first));
        announcers.clear();
    }

    void DestroyHost()
    {
        // The immediate disconnect sends its notice without waiting for an answer and raises no
        // event here, so OnDisconnect does not run and the table is cleared by hand below.
        for (auto& entry : connections)
            enet_peer_disconnect_now(entry.first, 0);
        enet_host_flush(host);
        enet_host_destroy(host);
        host = nullptr;
        port = 0;
        outbox.push_back(Output{Output::kPort, {}, {}, "0", {}});
        connections.clear();
    }

    // Opens what the session and match need and closes what nothing needs any more.
    void UpdateOpenness(int64_t now)
    {
        if (NeedsHost() && host == nullptr && !openFailed)
        {
            if (!OpenHost())
                FailOpen();
            closeDeadline = 0;
        }
        // Once nothing wants the port, an earlier failure is forgotten and the next need tries
        // again.
        if (!NeedsHost())
            openFailed = false;
        if (NeedsDiscovery() && discoverySocket < 0 && !openFailed)
        {
            if (!OpenDiscovery())
                FailOpen();
        }
        if (!NeedsDiscovery() && discoverySocket >= 0)
            CloseDiscovery();
        // A normal close waits for the other end's acknowledgement, so the host stays up to a
        // second longer: wanted last at 5000 ms, it is destroyed by about 6000, or sooner when no
        // connection is left.
        if (host != nullptr && !NeedsHost())
        {
            if (closeDeadline == 0)
                closeDeadline = now + kCloseGraceMs;
            if (connections.empty() || now >= closeDeadline)
            {
                DestroyHost();
                closeDeadline = 0;
            }
        }
    }

    // The port could not be opened: the picker and the match request end as if cancelled.
    void FailOpen()
    {
        // The messages depend on the flags, so they are queued before the flags are cleared.
        // Clearing them also ends the need for a host and discovery, unless match players remain.
        openFailed = true;
        if (picking)
            Message(kGameKitManager, "peerPickerDidCancel", "");
        if (seeking)
            Message(kMultiplayerManager, "findMatchProgramaticallyFailed", "the peer port could not be opened");
        picking = false;
        sessionOpen = false;
        seeking = false;
        activityDeadline = 0;
    }

    // ---- Connections

    Connection* FindConnection(Purpose purpose, uint32_t number, bool identifiedOnly)
    {
        // Closing connections are passed over, so a peer can be dialled again while its old
        // connection winds down. Without identifiedOnly, dials still unanswered count too, which
        // keeps a peer from being dialled twice.
        for (auto& entry : connections)
        {
            Connection& c = entry.second;
            if (c.purpose == purpose && c.number == number && !c.closing && (c.identified || !identifiedOnly))
                return &c;
        }
        return nullptr;
    }

    // Counts connections that are not identified yet: a fixed peer is dialled without knowing its
    // number, so its pending dial could not be found by number.
    bool HasConnection(Purpose purpose) const
    {
        for (const auto& entry : connections)
            if (entry.second.purpose == purpose && !entry.second.closing)
                return true;
        return false;
    }

    // ENet drops unreliable packets itself while the round trip grows (its throttle). Unreliable
    // messages here are few and small: they are lost only where the network loses them.
    void ConfigurePeer(ENetPeer* peer) const
    {
        // The 0 keeps ENet's default for the retry limit; only the shortest and longest timeout
        // come from the settings.
        enet_peer_timeout(peer, 0, settings.timeoutMinimumMs, settings.timeoutMaximumMs);
        // The last argument is the deceleration: at 0 the throttle is not lowered when the round
        // trip grows.
        enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_ACCELERATION,
                                     0);
    }

    void Dial(const ENetAddress& address, Purpose purpose, uint32_t number, bool reportFailure, int64_t now)
    {
        ENetPeer* peer = enet_host_connect(host, &address, kChannelCount, static_cast<uint32_t>(purpose));
        if (peer == nullptr)
        {
            Log("GameKit: cannot dial " + AddressText(address) + ": too many connections");
            if (reportFailure)
                Message(kGameKitManager, "acceptConnectionWithPeerDidFail", std::to_string(number));
            return;
        }
        // Only the timeout is set before the answer. The throttle settings are themselves a
        // command to the other end, so they wait for ConfigurePeer in OnConnect.
        enet_peer_timeout(peer, 0, settings.timeoutMinimumMs, settings.timeoutMaximumMs);
        Connection c;
        c.purpose = purpose;
        c.dialled = true;
        c.number = number;
        c.reportDialFailure = reportFailure;
        c.since = now;
        // The entry must be in the table before the connect event arrives: by it OnConnect tells
        // an answered dial from a connection someone else made.
        connections[peer] = c;
    }

    // The entry is marked and left in the table, so callers may close connections while they walk
    // it. The mark makes the other functions pass over it and keeps its end unreported.
    void Close(ENetPeer* peer, Connection& c)
    {
        c.closing = true;
        enet_peer_disconnect(peer, 0);
    }

    void SendHello(ENetPeer* peer, Connection& c)
    {
        // Remembered so that IdentifySessionPeer does not send a second hello to a peer that
        // already has one; the other end would take it for a script message.
        c.helloSent = true;
        PeerAnnouncement hello = Announcement();
        const std::string text = WriteAnnouncement(hello, AnnouncementKind::kHello);
        ENetPacket* packet = enet_packet_create(text.data(), text.size(), ENET_PACKET_FLAG_RELIABLE);
        // ENet takes over the packet only when the send succeeds; after a failure it is still ours
        // and would leak if not destroyed.
        if (enet_peer_send(peer, kReliableChannel, packet) != 0)
            enet_packet_destroy(packet);
    }

    PeerAnnouncement Announcement() const
    {
        // The hello and the broadcast announcement share this record. The group and range may be
        // left from an earlier search; WriteAnnouncement leaves them out and writes "match -" when
        // none is sought.
        PeerAnnouncement a;
        a.number = number;
        a.port = port;
        a.sessionOpen = sessionOpen;
        a.picking = picking;
        a.seekingMatch = seeking;
        a.playerGroup = playerGroup;
        a.minPlayers = minPlayers;
        a.maxPlayers = maxPlayers;
        a.alias = settings.alias;
        return a;
    }

    void OnConnect(ENetPeer* peer, uint32_t data, int64_t now)
    {
        auto found = connections.find(peer);
        if (found != connections.end())
        {
            ConfigurePeer(peer); // our dial was answered
            SendHello(peer, found->second);
            return;
        }
        const std::string from = AddressText(peer->address);
        const bool session = data == static_cast<uint32_t>(Purpose::kSession);
        const bool match = data == static_cast<uint32_t>(Purpose::kMatch);
        // The purpose is checked against what is open now. A refused connection is dropped at once
        // and gets no table entry, so nothing is reported about it to scripts.
        const char* refusal = nullptr;
        if (!session && !match)
            refusal = "it asked for neither a session nor a match";
        else if (session && !sessionOpen)
            refusal = "no session is open";
        else if (match && !seeking)
            refusal = "no match is sought";
        if (refusal != nullptr)
        {
            Log("GameKit: refused a connection from " + from + ": " + refusal);
            enet_peer_disconnect_now(peer, 0);
            return;
        }
        ConfigurePeer(peer);
        Connection c;
        c.purpose = session ? Purpose::kSession : Purpose::kMatch;
        c.since = now;
        // The reference is to the element in the map, not to the local copy: SendHello sets
        // helloSent through it, and on the copy that would be lost.
        Connection& added = connections[peer] = c;
        // A request that waits for AcceptConnectionFromPeer gets our hello once accepted: until
        // then the other end is not connected.
        if (c.purpose == Purpose::kMatch || picking || autoConnect)
            SendHello(peer, added);
    }

    void RemovePeerEntry(std::vector<PeerEntry>& list, uint32_t peerNumber)
    {
        for (auto it = list.begin(); it != list.end(); ++it)
        {
            if (it->number == peerNumber)
            {
                list.erase(it);
                return;
            }
        }
    }

    void OnDisconnect(ENetPeer* peer)
    {
        auto found = connections.find(peer);
        if (found == connections.end())
            return;
        // Copied before the erase, which destroys the element the rest of the function reads.
        const Connection c = found->second;
        connections.erase(found);
        if (c.closing)
            return;
        const std::string id = std::to_string(c.number);
        // A peer that never identified itself was not reported as connected, so its end is no
        // disconnect. It is a failed dial, told only when a script had asked for it.
        if (!c.identified)
        {
            if (c.reportDialFailure)
                Message(kGameKitManager, "acceptConnectionWithPeerDidFail", id);
            return;
        }
        if (c.purpose == Purpose::kSession)
        {
            RemovePeerEntry(sessionPeers, c.number);
            Message(kGameKitManager, "peerDidDisconnect", id);
        }
        else
        {
            RemovePeerEntry(matchPlayers, c.number);
            Message(kMultiplayerManager, "playerDidDisconnectFromMatch", id);
        }
    }

    // Whether the connection between us and `other` that `dialled` describes is the one a pair
    // keeps: the lower number dials.
    bool IsKeptDirection(bool dialled, uint32_t other) const { return dialled == (number < other); }

    void OnHello(ENetPeer* peer, Connection& c, const uint8_t* data, size_t size)
    {
        // Nothing is believed until the record has been read whole. Our own number means that we
        // reached ourselves. A dial to an announced peer must be answered by that number, while a
        // dial to a fixed address, made with number 0, accepts whoever answers.
        PeerAnnouncement hello;
        std::string error;
        if (!ReadAnnouncement(data, size, AnnouncementKind::kHello, hello, error) || hello.number == number ||
            (c.dialled && c.number != 0 && c.number != hello.number))
        {
            Log("GameKit: closed the connection with " + AddressText(peer->address) + ": its hello " +
                (error.empty() ? std::string("names the wrong session") : "was refused: " + error));
            Close(peer, c);
            return;
        }
        c.number = hello.number;
        c.alias = hello.alias;
        const std::string id = std::to_string(c.number);
        // Both ends dialled (a fixed peer address on each): one connection of the pair stays.
        for (auto& entry : connections)
        {
            // Only a connection that has said who it is can be a duplicate. While both of a pair
            // are still without a hello they stay side by side, and the second hello settles which
            // one remains.
            Connection& other = entry.second;
            if (&other == &c || other.closing || other.purpose != c.purpose || other.number != c.number ||
                (!other.identified && !other.awaitingAccept))
                continue;
            // Both ends reach the same choice without asking each other. With peers 5 and 9, the
            // connection 5 dialled is kept: at 5 it is dialled and 5 < 9; at 9 it is not dialled
            // and 9 < 5 is false, so both sides are equal again.
            if (IsKeptDirection(c.dialled, c.number))
            {
                // This one replaces the other, which was already reported.
                other.closing = true;
                enet_peer_disconnect(entry.first, 0);
                c.identified = true;
                return;
            }
            Close(peer, c);
            return;
        }
        if (c.purpose == Purpose::kMatch)
        {
            // Checked again although OnConnect did so: the search may have been cancelled or
            // completed between the connection and its hello, and only the hello names the player
            // group.
            if (!seeking || !hello.seekingMatch || hello.playerGroup != playerGroup)
            {
                Log("GameKit: closed the match connection with peer " + id + ": it seeks another player group");
                Close(peer, c);
                return;
            }
            c.identified = true;
            matchPlayers.push_back(PeerEntry{c.number, c.alias});
            Message(kMultiplayerManager, "playerDidConnectToMatch", id);
            // The 1 is the local player: with a minimum of 3 the match is complete when the second
            // other player connects. Ending the search here also makes later match connections be
            // refused and announcements say "match -".
            if (matchPlayers.size() + 1 >= minPlayers)
            {
                seeking = false;
                Message(kMultiplayerManager,
                        matchKind == MatchRequestKind::kMatchmaker
                            ? "matchmakerFoundMatchWithExpectedPlayerCount"
                            : "findMatchProgramaticallyFinishedWithExpectedPlayerCount",
                        "0");
            }
            return;
        }
        // The session may have been closed after the connection was let in and before its hello
        // arrived.
        if (!sessionOpen)
        {
            Close(peer, c);
            return;
        }
        // An incoming peer is held when neither the picker nor automatic connecting stands for the
        // player's consent. Its name is known but it is not listed; AcceptConnectionFromPeer or
        // the 10-second limit ends the wait.
        if (!c.dialled && !picking && !autoConnect)
        {
            c.awaitingAccept = true;
            Message(kGameKitManager, "didReceiveConnectionRequestFromPeer", id);
            return;
        }
        IdentifySessionPeer(peer, c);
    }

    void IdentifySessionPeer(ENetPeer* peer, Connection& c)
    {
        // A held request has not had our hello yet. It is sent only now because the other end
        // counts itself connected when it arrives.
        if (!c.helloSent)
            SendHello(peer, c);
        c.identified = true;
        c.awaitingAccept = false;
        picking = false; // a connected peer dismisses the picker
        sessionPeers.push_back(PeerEntry{c.number, c.alias});
        Message(kGameKitManager, "didConnectToPeer", std::to_string(c.number));
    }

    void OnReceive(ENetPeer* peer, uint8_t channel, const uint8_t* data, size_t size)
    {
        auto found = connections.find(peer);
        if (found == connections.end())
            return;
        Connection& c = found->second;
        if (c.closing)
            return;
        // The first message on the reliable channel is the hello, so no reliable message can come
        // before it; unreliable ones that overtake it are dropped.
        if (!c.identified && channel == kReliableChannel && !c.awaitingAccept)
        {
            OnHello(peer, c, data, size);
            return;
        }
        const std::string from = c.identified ? "peer " + std::to_string(c.number) : AddressText(peer->address);
        // Reached by an unreliable message that overtook the hello, and by anything a peer sends
        // while it waits to be accepted.
        if (!c.identified)
        {
            Log("GameKit: dropped a datagram from " + from + ": it has not said who it is");
            return;
        }
        const bool matchPath = c.purpose == Purpose::kMatch;
        GameKitPacket packet;
        std::string error;
        switch (DecodePeerDatagram(data, size, matchPath, packet, error))
        {
        case PeerDatagramKind::kDropped:
            Log("GameKit: dropped a datagram from " + from + ": " + error);
            return;
        case PeerDatagramKind::kVoice:
            Log("GameKit: dropped voice data from " + from + ": voice chat is not available");
            return;
        case PeerDatagramKind::kScript:
            break;
        }
        // Bytes are delivered through the raw callback only on a match connection and only when
        // there are some; an empty payload goes out as an ordinary text message.
        const bool raw = matchPath && !packet.dataParameter.empty();
        // The sender chose both names, so they are matched against what AllowReceiver registered
        // before anything is queued for the scripts.
        if (!IsAllowed(packet.gameObject, packet.methodName))
        {
            Log("GameKit: dropped a message from " + from + " for " + packet.gameObject + "." + packet.methodName +
                ": no such receiver is registered here");
            return;
        }
        if (raw)
            outbox.push_back(
                Output{Output::kRaw, packet.gameObject, packet.methodName, {}, std::move(packet.dataParameter)});
        else
            outbox.push_back(
                Output{Output::kMessage, packet.gameObject, packet.methodName, std::move(packet.parameter), {}});
    }

    void Service(int64_t now)
    {
        ENetEvent event;
        // The timeout of 0 takes the events that are ready and does not wait, since the lock is
        // held. The loop goes on until none is left, so a burst is handled in one pass.
        while (host != nullptr && enet_host_service(host, &event, 0) > 0)
        {
            switch (event.type)
            {
            case ENET_EVENT_TYPE_CONNECT:
                OnConnect(event.peer, event.data, now);
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                OnDisconnect(event.peer);
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                OnReceive(event.peer, event.channelID, event.packet->data, event.packet->dataLength);
                // A received packet belongs to us once the event is delivered and must be
                // destroyed here. What OnReceive queues must therefore not point into its bytes.
                enet_packet_destroy(event.packet);
                break;
            case ENET_EVENT_TYPE_NONE:
                break;
            }
        }
    }

    // ---- Requests from the callers

    void HandleRequests(int64_t now)
    {
        // Closings come before the new requests. A session closed and reopened between two passes
        // thus loses its old connections without touching the dials made below, and messages still
        // queued find the old connections closing and skip them.
        if (closeSessionConnections || closeMatchConnections)
        {
            for (auto& entry : connections)
            {
                const bool session = entry.second.purpose == Purpose::kSession;
                if (!entry.second.closing && (session ? closeSessionConnections : closeMatchConnections))
                    Close(entry.first, entry.second);
            }
            closeSessionConnections = false;
            closeMatchConnections = false;
        }
        for (uint32_t peerNumber : connectRequests)
        {
            // A peer can be dialled by number only after it has been heard, since the announcement
            // and its sender give the address.
            auto announcer = announcers.find(peerNumber);
            if (host == nullptr || !sessionOpen || announcer == announcers.end())
            {
                Message(kGameKitManager, "acceptConnectionWithPeerDidFail", std::to_string(peerNumber));
                continue;
            }
            // Already connected or being dialled: the request is met by that connection, without a
            // second dial or a failure message.
            if (FindConnection(Purpose::kSession, peerNumber, false) != nullptr)
                continue;
            ENetAddress address;
            address.host = announcer->second.host;
            address.port = announcer->second.announcement.port;
            Dial(address, Purpose::kSession, peerNumber, true, now);
        }
        connectRequests.clear();
        for (uint32_t peerNumber : acceptRequests)
        {
            bool accepted = false;
            // The request may have ended meanwhile, by timeout or because the other side left;
            // then no held connection matches and the script is told of the failure.
            for (auto& entry : connections)
            {
                Connection& c = entry.second;
                if (c.awaitingAccept && c.number == peerNumber && !c.closing && sessionOpen)
                {
                    IdentifySessionPeer(entry.first, c);
                    accepted = true;
                    break;
                }
            }
            if (!accepted)
                Message(kGameKitManager, "acceptConnectionWithPeerDidFail", std::to_string(peerNumber));
        }
        acceptRequests.clear();
        for (Outgoing& out : outgoing)
            SendOutgoing(out);
        outgoing.clear();
        if (activityDeadline != 0 && now >= activityDeadline)
        {
            size_t count = 0;
            // Adds 1 for each device heard recently enough to count as present. With a fixed peer
            // nothing is heard by discovery, so the connected peers of both kinds are counted
            // instead.
            for (const auto& entry : announcers)
                count += now - entry.second.heard <= settings.goneAfterMs ? 1 : 0;
            if (FixedPeer())
                count = sessionPeers.size() + matchPlayers.size();
            activityDeadline = 0;
            Message(kMultiplayerManager, "findAllActivityFinished", std::to_string(count));
        }
    }

    void SendOutgoing(const Outgoing& out)
    {
        for (auto& entry : connections)
        {
            const Connection& c = entry.second;
            // A target that dropped out after the message was queued is skipped here without an
            // error: the sending call has returned long before.
            if (!c.identified || c.closing || c.purpose != out.purpose)
                continue;
            if (!out.targets.empty() &&
                std::find(out.targets.begin(), out.targets.end(), c.number) == out.targets.end())
                continue;
            // Each peer gets a packet of its own, so after a failed send it can be destroyed
            // without affecting what was queued for the others.
            ENetPacket* packet = enet_packet_create(out.datagram.data(), out.datagram.size(),
                                                    out.reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
            if (enet_peer_send(entry.first, out.reliable ? kReliableChannel : kUnreliableChannel, packet) != 0)
            {
                enet_packet_destroy(packet);
                Log("GameKit: could not send to peer " + std::to_string(c.number));
            }
        }
    }

    // ---- Discovery

    void Announce(int64_t now)
    {
        // Without a host there is no port that others could dial, so nothing is announced.
        if (discoverySocket < 0 || now < nextAnnouncement || host == nullptr)
            return;
        // Counted from now rather than from the time that was due, so a late pass is not followed
        // by a burst to catch up.
        nextAnnouncement = now + kAnnounceIntervalMs;
        const std::string text = WriteAnnouncement(Announcement(), AnnouncementKind::kAnnouncement);
        sockaddr_in to{};
        to.sin_family = AF_INET;
        // The host is in network order already, while ENet's port is in host order and must be
        // swapped.
        to.sin_addr.s_addr = discoveryAddress.host;
        to.sin_port = htons(discoveryAddress.port);
        sendto(discoverySocket, text.data(), text.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    }

    void Listen(int64_t now)
    {
        if (discoverySocket < 0)
            return;
        // One byte more than the limit: a longer datagram is cut to 513 bytes and still refused as
        // too long. With 512 the cut-off rest would go unnoticed and the beginning might pass as a
        // record.
        uint8_t buffer[kMaxAnnouncementBytes + 1];
        for (;;)
        {
            sockaddr_in from{};
            socklen_t fromSize = sizeof(from);
            const ssize_t size =
                recvfrom(discoverySocket, buffer, sizeof(buffer), 0, reinterpret_cast<sockaddr*>(&from), &fromSize);
            // On the non-blocking socket this is the normal end: nothing more is waiting. Errors
            // end the pass the same way.
            if (size < 0)
                return;
            PeerAnnouncement a;
            std::string error;
            char fromText[INET_ADDRSTRLEN] = "?";
            inet_ntop(AF_INET, &from.sin_addr, fromText, sizeof(fromText));
            if (!ReadAnnouncement(buffer, static_cast<size_t>(size), AnnouncementKind::kAnnouncement, a, error))
            {
                Log(std::string("GameKit: dropped an announcement from ") + fromText + ": " + error);
                continue;
            }
            // A broadcast also reaches the device that sent it.
            if (a.number == number)
                continue; // our own
            // A new number creates an entry whose heard time is 0, which marks it as new. Its
            // place in the order is given then and kept through later announcements, so the
            // picker's choice does not change with each of them.
            Announcer& known = announcers[a.number];
            if (known.heard == 0)
                known.order = ++announcerOrder;
            known.announcement = a;
            known.host = from.sin_addr.s_addr;
            known.heard = now;
        }
    }

    // Availability follows what is heard while our session is open.
    void UpdateAvailability(int64_t now)
    {
        // A message goes out only when availability changes. A peer gone silent is first reported
        // unavailable and then erased in the same step; the other order would lose the notice.
        for (auto it = announcers.begin(); it != announcers.end();)
        {
            Announcer& a = it->second;
            const bool gone = now - a.heard > settings.goneAfterMs;
            const bool available = sessionOpen && !gone && a.announcement.sessionOpen;
            if (available != a.reportedAvailable)
            {
                a.reportedAvailable = available;
                Message(kGameKitManager, available ? "peerDidBecameAvailable" : "peerDidBecameUnavailable",
                        std::to_string(it->first));
            }
            it = gone ? announcers.erase(it) : std::next(it);
        }
    }

    void DialWhatIsDue(int64_t now)
    {
        if (host == nullptr)
            return;
        // Dials nobody answered, and requests nobody accepted, end.
        for (auto& entry : connections)
        {
            Connection& c = entry.second;
            // This covers unanswered dials, incoming connections that sent no hello and requests
            // held for acceptance. Their time runs from the dial or the arrival.
            if (!c.identified && !c.closing && now - c.since > kDialTimeoutMs)
            {
                if (c.reportDialFailure)
                    Message(kGameKitManager, "acceptConnectionWithPeerDidFail", std::to_string(c.number));
                c.reportDialFailure = false;
                Close(entry.first, c);
            }
        }
        const bool wantSession = picking || (sessionOpen && autoConnect);
        if (FixedPeer())
        {
            // A fixed peer may not be running yet, so it is dialled again, at most once a second.
            // The time is shared by both purposes, which may both dial in the same pass.
            if (now - lastPeerDial < kRedialIntervalMs)
                return;
            ENetAddress address;
            if (enet_address_set_host(&address, settings.peerHost.c_str()) != 0)
                return;
            // The port is set after the host lookup because the lookup fills only the host part of
            // the address.
            address.port = settings.peerPort;
            if (wantSession && !HasConnection(Purpose::kSession))
                Dial(address, Purpose::kSession, 0, false, now), lastPeerDial = now;
            if (seeking && !HasConnection(Purpose::kMatch))
                Dial(address, Purpose::kMatch, 0, false, now), lastPeerDial = now;
            return;
        }
        if (picking && !HasConnection(Purpose::kSession))
        {
            // Among the peers that are also picking, the one heard first is chosen, so that one
            // picker makes one connection.
            const Announcer* first = nullptr;
            for (const auto& entry : announcers)
            {
                const Announcer& a = entry.second;
                if (a.announcement.picking && a.announcement.sessionOpen &&
                    (first == nullptr || a.order < first->order))
                    first = &a;
            }
            // Only the lower number dials: of 5 and 9 picking together, 5 dials and 9 waits. Both
            // dialling would make two connections, of which one would have to be closed again.
            if (first != nullptr && number < first->announcement.number)
                DialAnnouncer(*first, Purpose::kSession, now);
        }
        else if (sessionOpen && autoConnect && !picking)
        {
            for (const auto& entry : announcers)
            {
                const Announcer& a = entry.second;
                // The lower number dials here too, once for each peer: the search counts dials in
                // progress, so the passes that follow do not repeat them.
                if (a.announcement.sessionOpen && number < a.announcement.number &&
                    FindConnection(Purpose::kSession, a.announcement.number, false) == nullptr)
                    DialAnnouncer(a, Purpose::kSession, now);
            }
        }
        if (seeking)
        {
            // The match: the lowest numbers among the seekers of our group, as many as the minimum.
            std::vector<uint32_t> seekers = {number};
            for (const auto& entry : announcers)
            {
                const PeerAnnouncement& a = entry.second.announcement;
                if (a.seekingMatch && a.playerGroup == playerGroup)
                    seekers.push_back(a.number);
            }
            // Players already connected may have stopped announcing a search, so they are added
            // from the list. Those who still announce it are then in twice, which the removal of
            // duplicates after the sort corrects.
            for (const PeerEntry& player : matchPlayers)
                seekers.push_back(player.number);
            std::sort(seekers.begin(), seekers.end());
            seekers.erase(std::unique(seekers.begin(), seekers.end()), seekers.end());
            if (seekers.size() < minPlayers)
                return;
            // With a minimum of 3 and seekers 2, 5, 9 and 12, the match is 2, 5 and 9. Devices
            // that heard the same announcements choose the same set without talking to each other;
            // 12 finds itself left out and waits.
            seekers.resize(minPlayers);
            if (std::find(seekers.begin(), seekers.end(), number) == seekers.end())
                return;
            // Each chosen device dials the higher numbers it has heard: 2 dials 5 and 9, and 5
            // dials 9. Every pair of the set is thus meant to get one connection.
            for (uint32_t other : seekers)
            {
                auto announcer = announcers.find(other);
                if (other > number && announcer != announcers.end() &&
                    FindConnection(Purpose::kMatch, other, false) == nullptr)
                    DialAnnouncer(announcer->second, Purpose::kMatch, now);
            }
        }
    }

    void DialAnnouncer(const Announcer& a, Purpose purpose, int64_t now)
    {
        ENetAddress address;
        address.host = a.host;
        address.port = a.announcement.port;
        Dial(address, purpose, a.announcement.number, false, now);
    }

    // One pass of the network thread: under the lock.
    void Step()
    {
        // The order matters within a pass. The sockets are opened before the requests that need
        // them, and announcements are read before availability and dials are decided from them.
        // The flush at the end sends what was queued instead of leaving it until ENet is serviced
        // again.
        const int64_t now = NowMs();
        UpdateOpenness(now);
        HandleRequests(now);
        Service(now);
        Listen(now);
        UpdateAvailability(now);
        DialWhatIsDue(now);
        Announce(now);
        if (host != nullptr)
            enet_host_flush(host);
    }
};

bool ParsePeerAddress(const std::string& text, std::string& host, uint16_t& port)
{
    // Split at the last colon. A port such as 70000 reads as a number but is over 65535 and
    // refused; so is 0. Host and port are written only when both are good.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0)
        return false;
    uint32_t value;
    if (!ReadPeerNumber(text.substr(colon + 1), value) || value > UINT16_MAX)
        return false;
    host = text.substr(0, colon);
    port = static_cast<uint16_t>(value);
    return true;
}

PeerNetwork::PeerNetwork(const PeerNetworkSettings& settings, PeerNetworkOutputs outputs) : m_State(new State)
{
    netkit::EnsureEnetInitialised();
    m_State->settings = settings;
    // Other devices would refuse every record with a bad alias, and this one could then neither be
    // found nor connected.
    if (!IsValidAlias(m_State->settings.alias))
        m_State->settings.alias = "Player";
    m_State->outputs = std::move(outputs);
    m_State->number = settings.sessionNumber;
    // Zero asks for a random number. The range starts at 1 because 0 stands for no number and
    // readers refuse it.
    if (m_State->number == 0)
    {
        std::random_device random;
        std::uniform_int_distribution<uint32_t> numbers(1, UINT32_MAX);
        m_State->number = numbers(random);
    }
    m_State->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    // Started last: the thread reads the settings, callbacks and wake descriptor without waiting
    // for the constructor, so they must all be in place.
    m_State->thread = std::thread([this] { Run(); });
}

PeerNetwork::~PeerNetwork()
{
    {
        // The lock is released before the join, because the thread needs it once more to see the
        // flag. The wake descriptor is closed after the join, since the thread polls it until
        // then.
        std::lock_guard<std::mutex> lock(m_State->mutex);
        m_State->stopping = true;
    }
    Wake();
    m_State->thread.join();
    close(m_State->wakeFd);
}

void PeerNetwork::Wake()
{
    // An eventfd takes exactly eight bytes and adds them to its counter. A wake given before the
    // thread reaches poll is therefore kept, and several become one.
    const uint64_t one = 1;
    ssize_t written = write(m_State->wakeFd, &one, sizeof(one));
    (void)written;
}

void PeerNetwork::Run()
{
    State& s = *m_State;
    std::vector<Output> outputs;
    for (;;)
    {
        // Built anew on each pass, since the sockets are opened and closed in Step. With none open
        // and no query pending the timeout stays -1, and the thread sleeps until a caller wakes
        // it.
        pollfd fds[3];
        nfds_t count = 0;
        int timeout = -1;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (s.stopping)
            {
                // Both calls still queue outputs, but the thread returns before the delivery loop,
                // so no callback runs once stopping has been seen.
                if (s.host != nullptr)
                    s.DestroyHost();
                s.CloseDiscovery();
                return;
            }
            s.Step();
            // The local list is empty here, so the swap takes the queued outputs and leaves an
            // empty outbox, without copying under the lock.
            outputs.swap(s.outbox);
            fds[count++] = pollfd{s.wakeFd, POLLIN, 0};
            if (s.host != nullptr)
                fds[count++] = pollfd{s.host->socket, POLLIN, 0};
            if (s.discoverySocket >= 0)
                fds[count++] = pollfd{s.discoverySocket, POLLIN, 0};
            // ENet resends and pings on its own clock: a connection is looked after every 10 ms.
            if (s.host != nullptr || s.discoverySocket >= 0 || s.activityDeadline != 0)
                timeout = 10;
        }
        // The lock is free here. A callback may therefore call the public methods; what they queue
        // is handled on the next pass, which their wake starts at once.
        for (Output& out : outputs)
        {
            if (out.kind == Output::kMessage && s.outputs.message)
                s.outputs.message(out.object, out.method, out.text);
            else if (out.kind == Output::kRaw && s.outputs.rawMessage)
                s.outputs.rawMessage(out.object, out.method, out.data);
            else if (out.kind == Output::kLog && s.outputs.log)
                s.outputs.log(out.text);
            else if (out.kind == Output::kPort && s.outputs.portChanged)
                s.outputs.portChanged(static_cast<uint16_t>(std::stoul(out.text)));
        }
        outputs.clear();
        poll(fds, count, timeout);
        uint64_t drained;
        // Reading sets the counter back to 0; otherwise poll would return at once for ever. It
        // comes before the next Step, so a request made after it raises the counter again and one
        // made before it is seen by that Step.
        ssize_t read = ::read(s.wakeFd, &drained, sizeof(drained));
        (void)read;
    }
}

uint32_t PeerNetwork::GetSessionNumber() const
{
    // Needs no lock: the number is fixed before the thread starts and does not change afterwards.
    return m_State->number;
}

uint16_t PeerNetwork::GetPort() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    // 0 while no host is open; the port is known only after the network thread has opened it, not
    // when the request returns.
    return m_State->port;
}

void PeerNetwork::AllowReceiver(const std::string& objectOrClass, const std::string& method)
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    // Registering a pair again changes nothing. The thread is not woken, since the list is only
    // looked at when a message arrives.
    if (!m_State->IsAllowed(objectOrClass, method))
        m_State->receivers.emplace_back(objectOrClass, method);
}

void PeerNetwork::ShowPeerPicker()
{
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        if (m_State->picking)
            return; // one picker at a time
        m_State->sessionOpen = true;
        m_State->picking = true;
        // Gives the port another try although an earlier attempt failed.
        m_State->openFailed = false;
    }
    Wake();
}

bool PeerNetwork::IsPeerPickerShown() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    return m_State->picking;
}

void PeerNetwork::CancelPeerPicker()
{
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        State& s = *m_State;
        if (!s.picking)
            return;
        s.picking = false;
        s.Message(kGameKitManager, "peerPickerDidCancel", "");
        // With peers connected the session goes on without the picker. With none it was open for
        // the picker's sake, so it ends, along with dials and requests still under way.
        if (s.sessionPeers.empty())
        {
            s.sessionOpen = false;
            s.closeSessionConnections = true;
        }
    }
    Wake();
}

void PeerNetwork::InitializeSessionForOnlineOnly()
{
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        m_State->sessionOpen = true;
        m_State->openFailed = false;
    }
    Wake();
}

void PeerNetwork::SetAutoConnectPeers(bool autoConnect)
{
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        m_State->autoConnect = autoConnect;
    }
    // The change can make dials due, and a thread with nothing open would otherwise sleep on.
    Wake();
}

std::string PeerNetwork::GetConnectedPeers() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    std::string joined;
    // Peers 5 and 9 give "5,9" in the order they connected; none gives "".
    for (const PeerEntry& peer : m_State->sessionPeers)
        joined += (joined.empty() ? "" : ",") + std::to_string(peer.number);
    return joined;
}

namespace
{
// The numbers of the listed peers, each of which must be in `connected`; "" or why not. Sending
// to all peers when there are none succeeds with nothing sent.
std::string ResolveTargets(const std::vector<std::string>* names, const std::vector<PeerEntry>& connected,
                           std::vector<uint32_t>& targets)
{
    // A null list means everyone: the targets stay empty, which SendOutgoing takes as all
    // identified peers.
    if (names == nullptr)
        return std::string();
    for (const std::string& name : *names)
    {
        uint32_t peerNumber;
        // The number is set only when the text could be read, so the search must come second.
        const bool known = ReadPeerNumber(name, peerNumber) &&
                           std::any_of(connected.begin(), connected.end(),
                                       [&](const PeerEntry& entry) { return entry.number == peerNumber; });
        if (!known)
            return "peer " + name + " is not connected";
        targets.push_back(peerNumber);
    }
    return std::string();
}
} // namespace

std::string PeerNetwork::SendMessage(bool reliable, const std::vector<std::string>* peers, const std::string& object,
                                     const std::string& method, const std::string& parameter)
{
    GameKitPacket packet;
    packet.gameObject = object;
    packet.methodName = method;
    packet.parameter = parameter;
    Outgoing out{Purpose::kSession, reliable, {}, {}};
    std::string error;
    // Encoded before the lock is taken, so a long message does not hold up the network thread. An
    // error leaves nothing queued.
    if (!EncodeScriptDatagram(packet, out.datagram, error))
        return error;
    bool wake;
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        // One unknown name refuses the whole message, so it does not reach some of the listed
        // peers and miss others.
        error = ResolveTargets(peers, m_State->sessionPeers, out.targets);
        if (!error.empty() || m_State->sessionPeers.empty())
            return error;
        // One wake for a run of messages: the thread sends all that are queued when it runs.
        wake = m_State->outgoing.empty();
        m_State->outgoing.push_back(std::move(out));
    }
    if (wake)
        Wake();
    return std::string();
}

void PeerNetwork::SetSessionMode(int mode)
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    // A mode outside 0 to 2 is stored as 0.
    m_State->sessionMode = mode >= 0 && mode <= 2 ? mode : 0;
}

int PeerNetwork::GetSessionMode() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    return m_State->sessionMode;
}

std::string PeerNetwork::DisplayNameForPeer(const std::string& peer) const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    const State& s = *m_State;
    uint32_t peerNumber;
    // Names are known only while the session is open. They are looked up in order: ourselves, the
    // connected peers, then the devices heard by discovery; an unknown number gives "".
    if (!s.sessionOpen || !ReadPeerNumber(peer, peerNumber))
        return std::string();
    if (peerNumber == s.number)
        return s.settings.alias;
    for (const PeerEntry& entry : s.sessionPeers)
        if (entry.number == peerNumber)
            return entry.alias;
    // The network thread's table is read under the same lock.
    auto announcer = s.announcers.find(peerNumber);
    return announcer != s.announcers.end() ? announcer->second.announcement.alias : std::string();
}

void PeerNetwork::InvalidateSession()
{
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        State& s = *m_State;
        // Reported here because the network thread stays silent about connections it closes
        // itself. Each peer thus gets one message, and the list is already empty when the caller
        // asks again.
        for (const PeerEntry& peer : s.sessionPeers)
            s.Message(kGameKitManager, "peerDidDisconnect", std::to_string(peer.number));
        s.sessionPeers.clear();
        s.sessionOpen = false;
        s.picking = false;
        s.closeSessionConnections = true;
    }
    Wake();
}

void PeerNetwork::ConnectToPeer(const std::string& peer)
{
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        uint32_t peerNumber;
        // A text that is no number cannot name a peer, so it fails at once and is handed back
        // unchanged in the message. Whether a good number can be reached is decided on the network
        // thread.
        if (ReadPeerNumber(peer, peerNumber))
            m_State->connectRequests.push_back(peerNumber);
        else
            m_State->Message(kGameKitManager, "acceptConnectionWithPeerDidFail", peer);
    }
    Wake();
}

void PeerNetwork::AcceptConnectionFromPeer(const std::string& peer)
{
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        uint32_t peerNumber;
        // Only queued here: the held connection belongs to the network thread, which reports a
        // failure when no such request is waiting.
        if (ReadPeerNumber(peer, peerNumber))
            m_State->acceptRequests.push_back(peerNumber);
        else
            m_State->Message(kGameKitManager, "acceptConnectionWithPeerDidFail", peer);
    }
    Wake();
}

void PeerNetwork::FindMatch(int minPlayers, int maxPlayers, uint32_t playerGroup, MatchRequestKind kind)
{
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        State& s = *m_State;
        const char* failure =
            kind == MatchRequestKind::kMatchmaker ? "matchmakerWasCancelled" : "findMatchProgramaticallyFailed";
        // Sixteen is also the most a reader accepts in an announcement, so a larger range would go
        // out in records other devices refuse. The check comes before the casts to unsigned, which
        // would turn a negative count into a huge one.
        if (minPlayers < 2 || maxPlayers < minPlayers || maxPlayers > 16)
        {
            s.Message(kMultiplayerManager, failure,
                      kind == MatchRequestKind::kMatchmaker ? "" : "the player range is not 2 to 16 players");
        }
        else if (!s.matchPlayers.empty() || s.seeking)
        {
            s.Message(kMultiplayerManager, failure,
                      kind == MatchRequestKind::kMatchmaker ? "" : "a match is already sought or playing");
        }
        else
        {
            // The request is complete before the lock is released, so the network thread cannot
            // announce a search with the old group or range.
            s.seeking = true;
            s.matchKind = kind;
            s.minPlayers = static_cast<uint32_t>(minPlayers);
            s.maxPlayers = static_cast<uint32_t>(maxPlayers);
            s.playerGroup = playerGroup;
            s.openFailed = false;
        }
    }
    Wake();
}

void PeerNetwork::CancelMatchRequest()
{
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        State& s = *m_State;
        if (!s.seeking)
            return;
        s.seeking = false;
        // Only the matchmaker has a message for being cancelled; a search started by a script ends
        // without one.
        if (s.matchKind == MatchRequestKind::kMatchmaker)
            s.Message(kMultiplayerManager, "matchmakerWasCancelled", "");
        // Players already connected stay in the match.
    }
    Wake();
}

bool PeerNetwork::IsSeekingMatch() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    return m_State->seeking;
}

std::string PeerNetwork::SendMatchMessage(bool reliable, const std::vector<std::string>* players,
                                          const GameKitPacket& packet)
{
    Outgoing out{Purpose::kMatch, reliable, {}, {}};
    std::string error;
    if (!EncodeScriptDatagram(packet, out.datagram, error))
        return error;
    bool wake;
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        // Players are looked up in the match list, not the session's: a peer connected by a
        // session alone cannot be sent a match message.
        error = ResolveTargets(players, m_State->matchPlayers, out.targets);
        if (!error.empty() || m_State->matchPlayers.empty())
            return error;
        // The caller that found the queue empty has given the wake already, and the thread sends
        // the whole queue in one go.
        wake = m_State->outgoing.empty();
        m_State->outgoing.push_back(std::move(out));
    }
    if (wake)
        Wake();
    return std::string();
}

std::string PeerNetwork::GetMatchPlayers() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    std::string joined;
    for (const PeerEntry& player : m_State->matchPlayers)
        joined += (joined.empty() ? "" : ",") + std::to_string(player.number);
    return joined;
}

void PeerNetwork::DisconnectFromMatch()
{
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        State& s = *m_State;
        // The players are reported here, for the closings that follow are silent. Ending the
        // search in the same step keeps the network thread from dialling them again.
        for (const PeerEntry& player : s.matchPlayers)
            s.Message(kMultiplayerManager, "playerDidDisconnectFromMatch", std::to_string(player.number));
        s.matchPlayers.clear();
        s.seeking = false;
        s.closeMatchConnections = true;
    }
    Wake();
}

void PeerNetwork::FindAllActivity()
{
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        // A second query while one is pending joins it and shares its one answer. Asked at 10000
        // ms, the answer comes on the first pass at or after 11200.
        if (m_State->activityDeadline == 0)
            m_State->activityDeadline = NowMs() + kActivityListenMs;
    }
    Wake();
}
} // namespace gameservice
