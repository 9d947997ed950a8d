// The kit's peer over ENet. ENet is touched only under the peer's one mutex: by the service
// thread, which holds it while it works and lets go only to sleep, by Startup before the thread
// runs, and by Send, which hands a message to ENet itself when nothing is queued before it. The
// public queries read a consistent picture under the same mutex.
#include "External/netkit/RakPeer.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/EnetService.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <enet/enet.h>
#include <functional>
#include <ifaddrs.h>
#include <map>
#include <mutex>
#include <net/if.h>
#include <random>
#include <sodium.h>
#include <thread>
#include <vector>

namespace RakNet
{
namespace
{
// The reliable and the unreliable messages travel on separate channels, so a reliable message
// waiting for a resend does not hold up the unreliable ones. Each channel also has its own seal
// counter in Connection.
const int kChannelCount = 2;
const uint8_t kReliableChannel = 0;
const uint8_t kUnreliableChannel = 1;
// HandleHello drops a connector that sends another number, without a reply.
const uint8_t kProtocolVersion = 1;
const Time kOccasionalPingMs = 1000;
const uint32_t kDisconnectNotice = 1; // ENet's disconnect data: the other side ended on purpose
const size_t kPingHistory = 5;

// Kit-internal frames: [ID_INTERNAL][frame][fields]; never handed out.
enum InternalFrame : uint8_t
{
    kHello = 1,   // connector: version, GUID, time, password length (16 bits), password, public key
    kWelcome = 2, // acceptor: GUID, echoed time, time, your address, sealed flag, public key
    kConfirm = 3, // connector: echoed time, time
    kPing = 4,    // time
    kPong = 5,    // echoed time, time
};

// Unconnected datagrams on the game port start with this; ENet's own never do in practice.
const unsigned char kUnconnectedMagic[8] = {0xFF, 0xFF, 'o', 'r', 'v', 'k', 'i', 't'};
enum UnconnectedFrame : uint8_t
{
    kUnconnectedPing = 1, // only-if-accepting flag, time
    kUnconnectedPong = 2, // echoed time, GUID
};

// A sealed message carries its 8-byte counter in the clear and a 16-byte authentication tag, so
// 100 bytes become 124.
const size_t kSealOverhead = 8 + crypto_box_MACBYTES;

void PutU16(std::vector<unsigned char>& out, uint16_t v)
{
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
}
void PutU32(std::vector<unsigned char>& out, uint32_t v)
{
    // Most significant byte first: 0x01020304 is written as 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}
void PutU64(std::vector<unsigned char>& out, uint64_t v)
{
    for (int shift = 56; shift >= 0; shift -= 8)
        out.push_back(uint8_t(v >> shift));
}

// Reads big-endian fields from a received span; every read checks what is left.
class SpanReader
{
public:
    SpanReader(const unsigned char* data, size_t length) : m_Data(data), m_Left(length) {}
    bool U8(uint8_t& v)
    {
        return Take(1, [&](const unsigned char* p) { v = p[0]; });
    }
    bool U16(uint16_t& v)
    {
        return Take(2, [&](const unsigned char* p) { v = uint16_t(p[0] << 8 | p[1]); });
    }
    bool U32(uint32_t& v)
    {
        return Take(4, [&](const unsigned char* p)
                    { v = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; });
    }
    bool U64(uint64_t& v)
    {
        return Take(8,
                    [&](const unsigned char* p)
                    {
                        v = 0;
                        for (int i = 0; i < 8; ++i)
                            v = v << 8 | p[i];
                    });
    }
    // Hands out a pointer into the span, not a copy, so it is good only as long as the received
    // bytes are.
    bool Bytes(const unsigned char*& p, size_t n)
    {
        return Take(n, [&](const unsigned char* q) { p = q; });
    }
    size_t Left() const { return m_Left; }
    const unsigned char* Here() const { return m_Data; }

private:
    template <class F> bool Take(size_t n, F f)
    {
        // A failed read moves nothing and leaves the caller's variable as it was. Callers chain
        // reads with ||, which stops at the first field that is cut short, so later fields are not
        // read from the wrong place.
        if (m_Left < n)
            return false;
        f(m_Data);
        m_Data += n;
        m_Left -= n;
        return true;
    }
    const unsigned char* m_Data;
    size_t m_Left;
};

SystemAddress ToSystemAddress(const ENetAddress& address)
{
    // ENet and SystemAddress agree on byte order: the host in network order, the port in the
    // machine's own. No swap is needed in either direction.
    return SystemAddress(address.host, address.port);
}

ENetAddress ToEnetAddress(const SystemAddress& address)
{
    ENetAddress result;
    result.host = address.binaryAddress;
    result.port = address.port;
    return result;
}

uint32_t FirstInterfaceAddress()
{
    // Loopback is the answer when the interfaces cannot be listed or no other IPv4 interface is
    // up.
    uint32_t result = htonl(INADDR_LOOPBACK);
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return result;
    for (ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        // An interface may have no address at all, so the null check must come before the family
        // is read.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || (entry->ifa_flags & IFF_UP) == 0)
            continue;
        uint32_t address = reinterpret_cast<sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr;
        if (address != htonl(INADDR_LOOPBACK))
        {
            result = address;
            break;
        }
    }
    freeifaddrs(list);
    return result;
}

bool IsLocalNotification(uint8_t kind)
{
    // HandleReceive drops these kinds when they come from another peer. Timestamps, RPCs and the
    // kinds from kUserPacket up fall to the default and are let through.
    switch (kind)
    {
    case ID_INTERNAL:
    case ID_CONNECTION_REQUEST_ACCEPTED:
    case ID_CONNECTION_ATTEMPT_FAILED:
    case ID_NEW_INCOMING_CONNECTION:
    case ID_NO_FREE_INCOMING_CONNECTIONS:
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
    case ID_RSA_PUBLIC_KEY_MISMATCH:
    case ID_CONNECTION_BANNED:
    case ID_INVALID_PASSWORD:
    case ID_MODIFIED_PACKET:
    case ID_PONG:
        return true;
    default:
        return false;
    }
}

// The Packet part points into bytes, so the vector must not be resized once Queue has set the
// pointer. DeallocatePacket casts back to this type, so it may be given only packets that Queue
// made.
struct OwnedPacket : Packet
{
    std::vector<unsigned char> bytes;
};

// ENet's intercept callback is given no pointer of ours, so the thread that is about to service a
// host leaves its State here. It is null on a thread that is not servicing.
thread_local RakPeerInterface::State* t_Servicing = nullptr;
} // namespace

// One end of one ENet connection, owned by State::connections. The ENet peer's data pointer leads
// back here, so it must be cleared whenever the record is removed while the peer lives on.
struct Connection
{
    // A connector goes from kAwaitingWelcome to kConnected. An acceptor goes from kAwaitingHello
    // through kAwaitingConfirm to kConnected. HandleInternal takes a handshake frame only in the
    // phase that expects it.
    enum Phase
    {
        kAwaitingWelcome, // connector, ENet connected or connecting
        kAwaitingHello,   // acceptor
        kAwaitingConfirm, // acceptor, welcome sent
        kConnected,
        kEnding, // refused or closed: no more traffic, no report of its own
    };
    // Null from Connect until its posted command has run, so code that can meet a fresh record
    // must check it.
    ENetPeer* peer = nullptr;
    SystemAddress address;
    RakNetGUID guid;
    Phase phase = kAwaitingWelcome;
    bool outgoing = false;
    // Set while a close with notice is under way. The phase stays kConnected so that the
    // disconnect event still reports the end, but Send and IsConnected already treat the
    // connection as gone.
    bool closingLocally = false;
    std::string password;       // connector: what it sends
    Time deadline = 0;          // connector: kit time by which the handshake must be done
    SystemAddress seenAs;       // our address as the other side saw it
    int64_t clockOffset = 0;    // their clock minus ours, in ms
    std::deque<int> roundTrips; // the latest last
    Time nextPing = 0;
    // The acceptor's decision to seal. SendRaw and HandleReceive go by keyReady instead, because
    // the welcome that carries the acceptor's key must itself travel unsealed.
    bool sealed = false;
    bool keyReady = false;
    // Not set until keyReady is true.
    unsigned char sharedKey[crypto_box_BEFORENMBYTES];
    // The counter is part of the nonce, and a nonce must not repeat under one key, so the counters
    // only go up and are kept per channel.
    uint64_t sendCounter[kChannelCount] = {0, 0};
};

// Everything the peer shares between threads. The mutex guards the fields; the two wakers and the
// atomic count may also be touched without it.
struct RakPeerInterface::State
{
    RakPeerInterface* owner = nullptr;
    mutable std::mutex mutex;
    mutable std::condition_variable activity;
    // A waiter remembers the value it saw and compares, so news that arrives before it falls
    // asleep is still noticed.
    std::atomic<uint64_t> activityCount{0};
    bool notifyPending = false;
    // While this is above zero Run leaves the socket out of its poll, so the two threads do not
    // both wake for the same datagram.
    int callersWaiting = 0;
    // Wakes the service thread out of its sleep in Run.
    netkit::ServiceWaker waker;
    netkit::ServiceWaker activityWaker; // wakes a thread waiting in WaitForActivity on the socket
    std::thread thread;
    bool active = false;
    bool stopping = false;
    uint32_t stopBlockMs = 0;

    ENetHost* host = nullptr;
    SystemAddress internalAddress;
    RakNetGUID guid;
    uint16_t maxIncoming = 0;
    uint16_t maxPeers = 0;
    std::string incomingPassword;
    bool securityOn = false;
    bool occasionalPing = false;
    int64_t clockShift = 0;
    bool corruptNextSealed = false;
    bool paused = false;
    unsigned char publicKey[crypto_box_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_box_SECRETKEYBYTES];

    // Held by pointer so that a record keeps its address when the vector grows: ENet's data
    // pointers and Connect's command refer to it directly.
    std::vector<std::unique_ptr<Connection>> connections;
    // Work for the service thread, run in the order posted. Send goes straight to ENet only when
    // this is empty, which keeps messages in order.
    std::vector<std::function<void(State&)>> commands;
    std::deque<OwnedPacket*> incoming;
    std::map<std::string, RPCFunction> rpcs;
    std::vector<PluginInterface*> plugins;

    Time Now() const { return Time(int64_t(RakNet::GetTime()) + clockShift); }

    Connection* Find(const SystemAddress& address) const
    {
        for (const std::unique_ptr<Connection>& c : connections)
            if (c->address == address)
                return c.get();
        return nullptr;
    }
    Connection* FindConnected(const SystemAddress& address) const
    {
        Connection* c = Find(address);
        return c != nullptr && c->phase == Connection::kConnected ? c : nullptr;
    }
    void Remove(Connection* c)
    {
        // Erasing destroys the connection, so the caller's reference is dead afterwards and must
        // not be used again.
        for (size_t i = 0; i < connections.size(); ++i)
            if (connections[i].get() == c)
            {
                connections.erase(connections.begin() + long(i));
                return;
            }
    }
    // Ends a connection at once, without a report of its own.
    void Drop(Connection& c)
    {
        if (c.peer != nullptr)
        {
            // ENet raises no event for an immediate disconnect. Clearing the pointer first leaves
            // nothing in the peer that leads to the record freed below.
            c.peer->data = nullptr;
            enet_peer_disconnect_now(c.peer, 0);
        }
        Remove(&c);
    }
    // Waiters are woken once the service thread lets go of the lock (they need it at once).
    void Signal()
    {
        ++activityCount;
        notifyPending = true;
    }
    void NotifyUnlocked(std::unique_lock<std::mutex>& lock)
    {
        // The flag is taken while the lock is still held, and the waiters are woken after it is
        // released, so they do not wake only to block on the mutex.
        const bool notify = notifyPending;
        notifyPending = false;
        lock.unlock();
        if (notify)
        {
            activity.notify_all();
            activityWaker.Wake();
        }
    }
    // A waiting caller's thread takes the socket's news itself, sparing the hand-over from the
    // service thread; true when it found any.
    bool ServiceFromCaller()
    {
        // The host is null before Startup and after the service thread has ended the connections.
        // A stopping or paused peer must not process traffic on any thread.
        if (host == nullptr || stopping || paused)
            return false;
        // The old value is put back at the end, so this thread's earlier servicing state, if it
        // had one, is not lost.
        State* previous = t_Servicing;
        t_Servicing = this;
        bool any = false;
        ENetEvent event;
        while (enet_host_service(host, &event, 0) > 0)
        {
            HandleEvent(event);
            any = true;
        }
        // Sends at once what the handlers queued, such as pongs and handshake replies.
        enet_host_flush(host);
        t_Servicing = previous;
        return any;
    }
    void Queue(const SystemAddress& from, const RakNetGUID& guid, std::vector<unsigned char> bytes)
    {
        OwnedPacket* packet = new OwnedPacket;
        packet->bytes = std::move(bytes);
        packet->systemAddress = from;
        packet->guid = guid;
        packet->length = uint32_t(packet->bytes.size());
        packet->bitSize = packet->length * 8;
        // Taken after the move above, so it points at the buffer the packet keeps. The packet
        // belongs to the queue until ReceiveIgnoreRPC takes it or Shutdown deletes it.
        packet->data = packet->bytes.data();
        incoming.push_back(packet);
        Signal();
    }
    void QueueKind(const Connection& c, uint8_t kind) { Queue(c.address, c.guid, {kind}); }
    void Post(std::function<void(State&)> command)
    {
        // The caller holds the mutex. The command later runs with the mutex held too, so it must
        // use State's methods and not the public ones, which would lock again and hang.
        commands.push_back(std::move(command));
        waker.Wake();
    }

    // Service thread.
    void SendRaw(Connection& c, const unsigned char* data, size_t length, bool reliable)
    {
        uint8_t channel = reliable ? kReliableChannel : kUnreliableChannel;
        enet_uint32 flags = reliable ? ENET_PACKET_FLAG_RELIABLE : 0;
        ENetPacket* packet;
        if (c.keyReady)
        {
            // Given no data, ENet only allocates, and the message is sealed straight into the
            // packet: 8 bytes of counter, then the tag and the encrypted text. A 10-byte message
            // makes 34 bytes.
            packet = enet_packet_create(nullptr, length + kSealOverhead, flags);
            // Counted up even when the send below fails, so no nonce is used twice.
            uint64_t counter = c.sendCounter[channel]++;
            for (int i = 0; i < 8; ++i)
                packet->data[i] = uint8_t(counter >> (56 - 8 * i));
            // Byte 0 is the direction, byte 1 the channel and bytes 16 to 23 the counter; the rest
            // stay zero. Both ends share one key, so without the direction their first messages
            // would use the same nonce.
            unsigned char nonce[crypto_box_NONCEBYTES] = {};
            nonce[0] = c.outgoing ? 0 : 1;
            nonce[1] = channel;
            std::memcpy(nonce + 16, packet->data, 8);
            crypto_box_easy_afternm(packet->data + 8, data, length, nonce, c.sharedKey);
            if (corruptNextSealed)
            {
                corruptNextSealed = false;
                // One flipped bit in the last byte is enough to make the receiver's check fail.
                packet->data[packet->dataLength - 1] ^= 0x40;
            }
        }
        else
            packet = enet_packet_create(data, length, flags);
        // ENet takes the packet over only when the send succeeds; otherwise it is still ours to
        // free.
        if (enet_peer_send(c.peer, channel, packet) != 0)
            enet_packet_destroy(packet);
    }
    void SendRaw(Connection& c, const std::vector<unsigned char>& bytes, bool reliable)
    {
        SendRaw(c, bytes.data(), bytes.size(), reliable);
    }
    // Opens a sealed message in place; false when it fails its check.
    bool Open(Connection& c, uint8_t channel, std::vector<unsigned char>& bytes)
    {
        // The size check keeps the subtraction below from wrapping. A message of exactly the
        // overhead opens to nothing, which HandleReceive then ignores.
        if (bytes.size() < kSealOverhead || channel >= kChannelCount)
            return false;
        unsigned char nonce[crypto_box_NONCEBYTES] = {};
        // The opposite of SendRaw's value, because this is the other side's direction: a connector
        // opens what the acceptor sealed with 1.
        nonce[0] = c.outgoing ? 1 : 0;
        nonce[1] = channel;
        // The counter is read from the message itself, so lost unreliable messages do not put the
        // two ends out of step.
        std::memcpy(nonce + 16, bytes.data(), 8);
        std::vector<unsigned char> plain(bytes.size() - kSealOverhead);
        if (crypto_box_open_easy_afternm(plain.data(), bytes.data() + 8, bytes.size() - 8, nonce, c.sharedKey) != 0)
            return false;
        bytes.swap(plain);
        return true;
    }

    void RecordRoundTrip(Connection& c, Time sent, Time remoteTime)
    {
        Time now = Now();
        // Time is unsigned, so an echo from later than now would give a huge round trip; it is
        // ignored instead.
        if (sent > now)
            return;
        int roundTrip = int(now - sent);
        c.roundTrips.push_back(roundTrip);
        if (c.roundTrips.size() > kPingHistory)
            c.roundTrips.pop_front();
        // The remote time is taken to belong to the middle of the round trip. Sent at 1000, back
        // at 1040 with remote time 5025: the round trip is 40, the middle 1020 and the offset
        // 4005.
        c.clockOffset = int64_t(remoteTime) - int64_t(sent + Time(roundTrip / 2));
        Signal();
    }

    unsigned IncomingCount() const
    {
        unsigned count = 0;
        // An acceptor waiting for its confirm already counts, so handshakes under way together
        // cannot exceed the limit. One still waiting for its hello does not, so HandleHello does
        // not count the connection it is judging.
        for (const std::unique_ptr<Connection>& c : connections)
            if (!c->outgoing && (c->phase == Connection::kConnected || c->phase == Connection::kAwaitingConfirm))
                ++count;
        return count;
    }

    void Refuse(Connection& c, uint8_t kind)
    {
        unsigned char reply = kind;
        // The reply is the bare kind, which HandleReceive on the connector recognises while it
        // waits for its welcome. The key is not set up yet, so it goes unsealed.
        SendRaw(c, &reply, 1, true);
        // Further messages from this peer are ignored. The later disconnect lets ENet deliver the
        // reply first, and the disconnect event then removes the record.
        c.phase = Connection::kEnding;
        enet_peer_disconnect_later(c.peer, 0);
    }

    void HandleHello(Connection& c, SpanReader& in)
    {
        uint8_t version;
        uint64_t guidValue, time;
        uint16_t passwordLength;
        const unsigned char* password;
        uint8_t hasKey;
        const unsigned char* key = nullptr;
        // The order of the reads is the frame's layout, and the password length must be known
        // before the password is taken. A short frame or another version ends the connection; Drop
        // frees c, so nothing may follow it.
        if (!in.U8(version) || !in.U64(guidValue) || !in.U64(time) || !in.U16(passwordLength) ||
            !in.Bytes(password, passwordLength) || !in.U8(hasKey) ||
            (hasKey != 0 && !in.Bytes(key, crypto_box_PUBLICKEYBYTES)) || version != kProtocolVersion)
            return Drop(c);
        c.guid.g = guidValue;
        // Compared by length and bytes, so zero bytes count, and two empty passwords match. This
        // comes before the capacity check, so a wrong password is reported as such even when the
        // peer is full.
        if (std::string(reinterpret_cast<const char*>(password), passwordLength) != incomingPassword)
            return Refuse(c, ID_INVALID_PASSWORD);
        if (IncomingCount() >= maxIncoming)
            return Refuse(c, ID_NO_FREE_INCOMING_CONNECTIONS);
        // The acceptor decides: it seals when its security is on and the connector offered a key.
        c.sealed = securityOn && key != nullptr;
        std::vector<unsigned char> welcome = {ID_INTERNAL, kWelcome};
        PutU64(welcome, guid.g);
        // Echoed unchanged, so the connector can measure the round trip on its own clock alone.
        PutU64(welcome, time);
        PutU64(welcome, Now());
        // Turned to the machine's order because PutU32 writes the most significant byte first; the
        // address bytes then go out in network order, and HandleWelcome turns them back with
        // htonl.
        PutU32(welcome, ntohl(c.address.binaryAddress));
        PutU16(welcome, c.address.port);
        welcome.push_back(c.sealed ? 1 : 0);
        if (c.sealed)
            welcome.insert(welcome.end(), publicKey, publicKey + crypto_box_PUBLICKEYBYTES);
        // Sent before the key is made ready. The other way round the welcome would be sealed, and
        // the connector could not open it because the key it needs is inside.
        SendRaw(c, welcome, true);
        if (c.sealed)
            c.keyReady = crypto_box_beforenm(c.sharedKey, key, secretKey) == 0;
        c.phase = Connection::kAwaitingConfirm;
    }

    void HandleWelcome(Connection& c, SpanReader& in)
    {
        uint64_t guidValue, echo, remoteTime;
        uint32_t seenHost;
        uint16_t seenPort;
        uint8_t sealedFlag;
        const unsigned char* key = nullptr;
        // The key is read only when the flag says it is there, so an unsealed welcome may end at
        // the flag.
        if (!in.U64(guidValue) || !in.U64(echo) || !in.U64(remoteTime) || !in.U32(seenHost) || !in.U16(seenPort) ||
            !in.U8(sealedFlag) || (sealedFlag != 0 && !in.Bytes(key, crypto_box_PUBLICKEYBYTES)))
            return Fail(c);
        c.guid.g = guidValue;
        c.seenAs = SystemAddress(htonl(seenHost), seenPort);
        RecordRoundTrip(c, echo, remoteTime);
        // The connector follows the acceptor's choice whatever its own security setting is. The
        // key must be ready before the confirm is sent, since the acceptor expects everything
        // after its welcome to be sealed.
        if (key != nullptr)
        {
            c.sealed = true;
            c.keyReady = crypto_box_beforenm(c.sharedKey, key, secretKey) == 0;
        }
        std::vector<unsigned char> confirm = {ID_INTERNAL, kConfirm};
        // The acceptor's time goes back with ours, so the acceptor gets its own first round trip
        // and clock offset from this frame.
        PutU64(confirm, remoteTime);
        PutU64(confirm, Now());
        SendRaw(c, confirm, true);
        c.phase = Connection::kConnected;
        c.nextPing = Now() + kOccasionalPingMs;
        // Zeros bring back ENet's default timeouts in place of the short patience that Connect set
        // for the attempt.
        enet_peer_timeout(c.peer, 0, 0, 0);
        QueueKind(c, ID_CONNECTION_REQUEST_ACCEPTED);
    }

    void HandleInternal(Connection& c, const std::vector<unsigned char>& bytes)
    {
        SpanReader in(bytes.data(), bytes.size());
        uint8_t id, frame;
        if (!in.U8(id) || !in.U8(frame))
            return;
        // The meaning depends on the frame: a is the echoed time, or the sender's time in a ping,
        // and b is the sender's time. A frame that arrives in the wrong phase or is cut short
        // matches no branch and is ignored.
        uint64_t a, b;
        if (frame == kHello && c.phase == Connection::kAwaitingHello)
            HandleHello(c, in);
        else if (frame == kWelcome && c.phase == Connection::kAwaitingWelcome)
            HandleWelcome(c, in);
        else if (frame == kConfirm && c.phase == Connection::kAwaitingConfirm && in.U64(a) && in.U64(b))
        {
            RecordRoundTrip(c, a, b);
            c.phase = Connection::kConnected;
            c.nextPing = Now() + kOccasionalPingMs;
            QueueKind(c, ID_NEW_INCOMING_CONNECTION);
        }
        else if (frame == kPing && c.phase == Connection::kConnected && in.U64(a))
        {
            // The ping's time goes back as it came, with this clock's time after it, which is what
            // RecordRoundTrip needs at the other end.
            std::vector<unsigned char> pong = {ID_INTERNAL, kPong};
            PutU64(pong, a);
            PutU64(pong, Now());
            SendRaw(c, pong, true);
        }
        else if (frame == kPong && c.phase == Connection::kConnected && in.U64(a) && in.U64(b))
            RecordRoundTrip(c, a, b);
    }

    // A connection attempt that came to nothing.
    void Fail(Connection& c)
    {
        // Queued first, because the report copies the address and GUID from the record that Drop
        // frees.
        QueueKind(c, ID_CONNECTION_ATTEMPT_FAILED);
        Drop(c);
    }

    void HandleReceive(Connection& c, uint8_t channel, std::vector<unsigned char> bytes)
    {
        // Once the key is ready, unsealed messages are no longer accepted. One that fails its
        // check is reported and thrown away, but the connection stays up.
        if (c.keyReady && !Open(c, channel, bytes))
        {
            QueueKind(c, ID_MODIFIED_PACKET);
            return;
        }
        if (bytes.empty())
            return;
        // Internal frames are taken before the phase check below, because the handshake runs on
        // them while the connection is not yet connected.
        if (bytes[0] == ID_INTERNAL)
            return HandleInternal(c, bytes);
        // Refuse sends its reason as a single bare byte, and it is believed only while this side
        // waits for a welcome. It is reported here in place of the general failure.
        if (c.phase == Connection::kAwaitingWelcome && bytes.size() == 1 &&
            (bytes[0] == ID_INVALID_PASSWORD || bytes[0] == ID_NO_FREE_INCOMING_CONNECTIONS))
        {
            QueueKind(c, bytes[0]);
            return Drop(c);
        }
        if (c.phase != Connection::kConnected)
            return;
        // The kinds this peer reports about its own connections never come from the wire: a
        // peer sending one would pass for the kit.
        const uint8_t kind = bytes[0] == ID_TIMESTAMP && bytes.size() > 9 ? bytes[9] : bytes[0];
        if (IsLocalNotification(kind))
            return;
        // A timestamp prefix is turned to this peer's clock on arrival.
        if (bytes[0] == ID_TIMESTAMP && bytes.size() >= 9)
        {
            uint64_t remote = 0;
            for (int i = 1; i <= 8; ++i)
                remote = remote << 8 | bytes[size_t(i)];
            // The offset is their clock minus ours, so subtracting it gives our time: with an
            // offset of 4005, a remote 5025 becomes 1020.
            uint64_t local = uint64_t(int64_t(remote) - c.clockOffset);
            // Written back over the same eight bytes, lowest byte last, so the length and the
            // message behind it do not change.
            for (int i = 8; i >= 1; --i, local >>= 8)
                bytes[size_t(i)] = uint8_t(local);
        }
        Queue(c.address, c.guid, std::move(bytes));
    }

    void HandleEvent(const ENetEvent& event)
    {
        // Null for a peer that has just connected to us and for one whose record is already gone.
        Connection* c = static_cast<Connection*>(event.peer->data);
        switch (event.type)
        {
        case ENET_EVENT_TYPE_CONNECT:
            // An incoming connection. Its record holds no GUID and gets no report until the hello
            // and the confirm have come.
            if (c == nullptr)
            {
                std::unique_ptr<Connection> accepted(new Connection);
                accepted->peer = event.peer;
                accepted->address = ToSystemAddress(event.peer->address);
                accepted->phase = Connection::kAwaitingHello;
                event.peer->data = accepted.get();
                connections.push_back(std::move(accepted));
            }
            else if (c->outgoing)
            {
                std::vector<unsigned char> hello = {ID_INTERNAL, kHello, kProtocolVersion};
                PutU64(hello, guid.g);
                PutU64(hello, Now());
                // Connect cut the password to at most 65535 bytes, so the 16-bit length loses
                // nothing.
                PutU16(hello, uint16_t(c->password.size()));
                hello.insert(hello.end(), c->password.begin(), c->password.end());
                // Says that a public key follows. It is offered on each attempt, since only the
                // acceptor knows whether it will seal.
                hello.push_back(1);
                hello.insert(hello.end(), publicKey, publicKey + crypto_box_PUBLICKEYBYTES);
                SendRaw(*c, hello, true);
            }
            break;
        case ENET_EVENT_TYPE_RECEIVE:
            if (c != nullptr && c->phase != Connection::kEnding)
                HandleReceive(
                    *c, event.channelID,
                    std::vector<unsigned char>(event.packet->data, event.packet->data + event.packet->dataLength));
            // ENet hands the packet over with the event, so it is freed here even when the message
            // was ignored.
            enet_packet_destroy(event.packet);
            break;
        case ENET_EVENT_TYPE_DISCONNECT:
            if (c != nullptr)
            {
                // An established connection reports a notification when either side ended it on
                // purpose, otherwise a loss. A waiting connector reports a failed attempt. Refused
                // connections and unfinished incoming ones go without a report.
                if (c->phase == Connection::kConnected)
                    QueueKind(*c, c->closingLocally || event.data == kDisconnectNotice ? ID_DISCONNECTION_NOTIFICATION
                                                                                       : ID_CONNECTION_LOST);
                else if (c->outgoing && c->phase == Connection::kAwaitingWelcome)
                    QueueKind(*c, ID_CONNECTION_ATTEMPT_FAILED);
                // ENet reuses its peers. A pointer left here would make the next connection on
                // this peer look like the old record.
                event.peer->data = nullptr;
                Remove(c);
            }
            break;
        case ENET_EVENT_TYPE_NONE:
            break;
        }
    }

    void Tick()
    {
        Time now = Now();
        // The index moves on only at the end of the body: Fail erases the current entry and the
        // next one slides into its place.
        for (size_t i = 0; i < connections.size();)
        {
            Connection& c = *connections[i];
            // The deadline covers the whole handshake, so an ENet connection that opens but gets
            // no welcome also fails in time.
            if (c.outgoing && c.phase == Connection::kAwaitingWelcome && now >= c.deadline)
            {
                Fail(c);
                continue;
            }
            if (occasionalPing && c.phase == Connection::kConnected && now >= c.nextPing)
            {
                std::vector<unsigned char> ping = {ID_INTERNAL, kPing};
                PutU64(ping, now);
                SendRaw(c, ping, true);
                c.nextPing = now + kOccasionalPingMs;
            }
            ++i;
        }
    }

    void Run()
    {
        // Held for the whole loop except around the sleeps, which is what lets other threads use
        // ENet and the queues in between.
        std::unique_lock<std::mutex> lock(mutex);
        t_Servicing = this;
        while (!stopping)
        {
            // A paused peer touches neither ENet nor the commands and sleeps without a limit.
            // Posting work wakes it, but it goes back to sleep and the work stays queued; Shutdown
            // still gets through, because the loop tests stopping first.
            if (paused)
            {
                NotifyUnlocked(lock);
                waker.Wait(-1, -1);
                lock.lock();
                continue;
            }
            std::vector<std::function<void(State&)>> pending;
            // Taken out as a whole, so a command that posts more would not change the list being
            // walked.
            pending.swap(commands);
            for (std::function<void(State&)>& command : pending)
                command(*this);
            ENetEvent event;
            // With a timeout of 0 ENet returns as soon as nothing is left, so the lock is not held
            // while waiting for traffic.
            while (enet_host_service(host, &event, 0) > 0)
                HandleEvent(event);
            Tick();
            enet_host_flush(host);
            if (stopping || !commands.empty())
                continue;
            // While a caller waits on the socket it takes the traffic; this thread keeps ENet's clock.
            const int socket = callersWaiting > 0 ? -1 : host->socket;
            // ENet resends and acknowledges on its own clock: a connection is looked after every 5 ms.
            const int timeoutMs = connections.empty() ? 50 : 5;
            // Work posted between this unlock and the wait is not lost: the waker stays set until
            // Wait reads it.
            NotifyUnlocked(lock);
            waker.Wait(socket, timeoutMs);
            lock.lock();
        }
        EndConnections(lock);
        t_Servicing = nullptr;
        NotifyUnlocked(lock);
    }

    void EndConnections(std::unique_lock<std::mutex>& lock)
    {
        for (const std::unique_ptr<Connection>& c : connections)
        {
            if (c->peer == nullptr)
                continue; // a connect whose start never ran
            // With time to block, an orderly disconnect is sent and waited for below. Without it,
            // the notice is sent once and ENet forgets the peer.
            if (c->phase == Connection::kConnected && stopBlockMs > 0)
                enet_peer_disconnect(c->peer, kDisconnectNotice);
            else
                enet_peer_disconnect_now(c->peer, kDisconnectNotice);
        }
        // Real time, not the kit clock, so a clock replaced by a test cannot stretch or cut the
        // shutdown.
        auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(stopBlockMs);
        while (stopBlockMs > 0 && std::chrono::steady_clock::now() < until)
        {
            bool open = false;
            // ENet's own peer states are asked, because events are not handled during shutdown and
            // the connection records no longer follow them.
            for (size_t i = 0; i < host->peerCount; ++i)
                if (host->peers[i].state != ENET_PEER_STATE_DISCONNECTED)
                    open = true;
            if (!open)
                break;
            ENetEvent event;
            // Messages that arrive this late have no reader, so they are only freed. Disconnect
            // events are not reported either.
            while (enet_host_service(host, &event, 0) > 0)
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                    enet_packet_destroy(event.packet);
            // Let go while sleeping so that the public queries are not blocked for the whole
            // shutdown.
            lock.unlock();
            waker.Wait(host->socket, 5);
            lock.lock();
        }
        // Whoever has not acknowledged in time is sent the notice once more and given up.
        for (size_t i = 0; i < host->peerCount; ++i)
            if (host->peers[i].state != ENET_PEER_STATE_DISCONNECTED)
                enet_peer_disconnect_now(&host->peers[i], kDisconnectNotice);
        enet_host_flush(host);
        enet_host_destroy(host);
        // Cleared under the lock, so Send and waiting callers see that there is no host left.
        host = nullptr;
        connections.clear();
    }

    // Unconnected datagrams, inside enet_host_service on the service thread.
    int Intercept(ENetHost* enetHost)
    {
        // Returning 0 leaves the datagram to ENet; returning 1 means it was dealt with here.
        // Anything that starts with the magic bytes is kept from ENet, even when the rest is
        // malformed.
        SpanReader in(enetHost->receivedData, enetHost->receivedDataLength);
        const unsigned char* magic;
        if (!in.Bytes(magic, sizeof(kUnconnectedMagic)) ||
            std::memcmp(magic, kUnconnectedMagic, sizeof(kUnconnectedMagic)) != 0)
            return 0;
        uint8_t frame;
        if (!in.U8(frame))
            return 1;
        uint8_t onlyIfAccepting;
        uint64_t time, guidValue;
        if (frame == kUnconnectedPing && in.U8(onlyIfAccepting) && in.U64(time))
        {
            // A full peer stays silent instead of answering that it is full.
            if (onlyIfAccepting != 0 && IncomingCount() >= maxIncoming)
                return 1;
            std::vector<unsigned char> pong(kUnconnectedMagic, kUnconnectedMagic + sizeof(kUnconnectedMagic));
            pong.push_back(kUnconnectedPong);
            PutU64(pong, time);
            PutU64(pong, guid.g);
            ENetBuffer buffer;
            buffer.data = pong.data();
            buffer.dataLength = pong.size();
            // Sent straight on the socket, since the asker has no ENet connection.
            enet_socket_send(enetHost->socket, &enetHost->receivedAddress, &buffer, 1);
        }
        else if (frame == kUnconnectedPong && in.U64(time) && in.U64(guidValue))
        {
            std::vector<unsigned char> bytes = {ID_PONG};
            PutU64(bytes, time);
            RakNetGUID from;
            from.g = guidValue;
            // Queued directly, because HandleReceive drops ID_PONG. The packet is nine bytes, the
            // kind and the echoed time; the answering peer's GUID is in the packet's guid field.
            Queue(ToSystemAddress(enetHost->receivedAddress), from, std::move(bytes));
        }
        return 1;
    }

    static int ENET_CALLBACK InterceptCallback(ENetHost* enetHost, ENetEvent*)
    {
        // ENet calls this from inside enet_host_service, so the thread has set t_Servicing before;
        // the fallback leaves the datagram to ENet.
        return t_Servicing != nullptr ? t_Servicing->Intercept(enetHost) : 0;
    }
};

RakPeerInterface::RakPeerInterface() : m_State(new State)
{
    netkit::EnsureEnetInitialised();
    // sodium_init answers 1 when it was already started, so only a negative result is a failure.
    // Without it no keys could be made.
    if (sodium_init() < 0)
        std::abort();
    m_State->owner = this;
    std::random_device random;
    // Two 32-bit draws make one 64-bit GUID, which stays the same across restarts of this object.
    m_State->guid.g = uint64_t(random()) << 32 | random();
}

RakPeerInterface::~RakPeerInterface()
{
    // The service thread uses State, so it must have ended before State is destroyed. On a peer
    // that was not started this returns at once.
    Shutdown(0);
}

bool RakPeerInterface::Startup(uint16_t maxConnections, int, const SocketDescriptor* descriptors,
                               unsigned descriptorCount, int)
{
    State& s = *m_State;
    std::lock_guard<std::mutex> lock(s.mutex);
    // A second call while running succeeds and ignores its arguments.
    if (s.active)
        return true;
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    // Only the first descriptor counts. Port 0 lets the system choose, and the real port is read
    // back below.
    address.port = descriptors != nullptr && descriptorCount > 0 ? descriptors->port : 0;
    if (descriptors != nullptr && descriptorCount > 0 && !descriptors->hostAddress.empty() &&
        enet_address_set_host_ip(&address, descriptors->hostAddress.c_str()) != 0)
        return false;
    // ENet is given at least one slot, while maxPeers keeps the number asked for, so 0 is still
    // reported as 0.
    s.host = enet_host_create(&address, maxConnections == 0 ? 1 : maxConnections, kChannelCount, 0, 0);
    if (s.host == nullptr)
        return false;
    // The spare bytes leave room for the 24 that sealing adds to a message of the largest size.
    s.host->maximumPacketSize = kMaxMessageBytes + 64;
    s.maxPeers = maxConnections;
    s.host->intercept = &State::InterceptCallback;
    ENetAddress bound;
    enet_socket_get_address(s.host->socket, &bound);
    s.internalAddress = SystemAddress(FirstInterfaceAddress(), bound.port);
    // A new key pair for each start, so connections of an earlier run do not share it.
    crypto_box_keypair(s.publicKey, s.secretKey);
    s.stopping = false;
    s.active = true;
    // Started last, when the fields it reads are set. Run first takes the mutex, so it waits until
    // Startup returns.
    s.thread = std::thread([&s] { s.Run(); });
    return true;
}

void RakPeerInterface::Shutdown(uint32_t blockDuration, uint8_t, PacketPriority)
{
    State& s = *m_State;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (!s.active)
            return;
        s.stopping = true;
        s.stopBlockMs = blockDuration;
        s.waker.Wake();
    }
    // Joined without the lock, because the service thread needs the mutex to finish; holding it
    // here would hang both.
    s.thread.join();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.active = false;
    // Connect's commands point at records that EndConnections has destroyed, so they must not
    // survive into a later start.
    s.commands.clear();
    // Frees what nobody received. Packets already handed out still belong to the caller.
    for (OwnedPacket* packet : s.incoming)
        delete packet;
    s.incoming.clear();
    // The raised count ends the waits in WaitForActivity. The service thread is gone, so the
    // waiters are notified from here.
    s.Signal();
    s.notifyPending = false;
    s.activity.notify_all();
}

uint16_t RakPeerInterface::GetMaximumNumberOfPeers() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    return m_State->maxPeers;
}

bool RakPeerInterface::IsActive() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    return m_State->active;
}

bool RakPeerInterface::Connect(const char* host, uint16_t remotePort, const char* passwordData, int passwordDataLength,
                               unsigned, unsigned sendConnectionAttemptCount,
                               unsigned timeBetweenSendConnectionAttemptsMS, Time)
{
    SystemAddress target;
    // Resolved before the lock is taken, since a name lookup can take long and would hold up the
    // service thread.
    if (!target.SetBinaryAddress(host))
        return false;
    target.port = remotePort;
    State& s = *m_State;
    std::lock_guard<std::mutex> lock(s.mutex);
    // One record per address, in whatever phase, because connections are looked up by address.
    if (!s.active || s.Find(target) != nullptr || remotePort == 0)
        return false;
    std::unique_ptr<Connection> c(new Connection);
    c->address = target;
    c->outgoing = true;
    if (passwordData != nullptr && passwordDataLength > 0)
        c->password.assign(passwordData, size_t(std::min(passwordDataLength, 0xFFFF)));
    // The time all attempts would take together is the limit for one: 6 attempts 500 ms apart give
    // 3000 ms. Zero counts as 1, and the product is 64 bits wide, so it does not overflow.
    Time patience = Time(std::max(1u, sendConnectionAttemptCount)) * std::max(1u, timeBetweenSendConnectionAttemptsMS);
    c->deadline = s.Now() + patience;
    Connection* pending = c.get();
    // Listed before the command runs, so a second Connect to the same address is refused at once.
    s.connections.push_back(std::move(c));
    s.Post(
        [pending, patience](State& state)
        {
            // The record is still there when this runs: it can be removed only by an event on the
            // peer made here, by Tick, which comes after the commands, or by a later command.
            ENetAddress address = ToEnetAddress(pending->address);
            pending->peer = enet_host_connect(state.host, &address, kChannelCount, 0);
            // ENet has no free peer slot. The caller was already told true, so the failure is
            // reported as a packet.
            if (pending->peer == nullptr)
            {
                state.QueueKind(*pending, ID_CONNECTION_ATTEMPT_FAILED);
                state.Remove(pending);
                return;
            }
            pending->peer->data = pending;
            // ENet's own giving-up time is set to the same patience, in place of its longer
            // defaults.
            enet_peer_timeout(pending->peer, 0, enet_uint32(patience), enet_uint32(patience));
        });
    return true;
}

void RakPeerInterface::CloseConnection(const SystemAddress& target, bool sendDisconnectionNotification, uint8_t,
                                       PacketPriority)
{
    State& s = *m_State;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.active)
        return;
    s.Post(
        [target, sendDisconnectionNotification](State& state)
        {
            // Looked up when the command runs, because the connection may have ended since the
            // call.
            Connection* c = state.Find(target);
            if (c == nullptr || c->peer == nullptr)
                return;
            if (sendDisconnectionNotification && c->phase == Connection::kConnected)
            {
                // The record stays until ENet's disconnect event, which reports the end and
                // removes it.
                c->closingLocally = true;
                enet_peer_disconnect(c->peer, kDisconnectNotice);
                return;
            }
            // A reset tells the other side nothing and raises no event, so the report is queued
            // and the record removed here. The other side notices only when its connection times
            // out.
            if (c->phase == Connection::kConnected)
                state.QueueKind(*c, ID_DISCONNECTION_NOTIFICATION);
            c->peer->data = nullptr;
            enet_peer_reset(c->peer);
            state.Remove(c);
        });
}

bool RakPeerInterface::IsConnected(const SystemAddress& address) const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    Connection* c = m_State->FindConnected(address);
    return c != nullptr && !c->closingLocally;
}

unsigned RakPeerInterface::NumberOfConnections() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    unsigned count = 0;
    for (const std::unique_ptr<Connection>& c : m_State->connections)
        if (c->phase == Connection::kConnected)
            ++count;
    return count;
}

void RakPeerInterface::SetMaximumIncomingConnections(uint16_t count)
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    // Applies to hellos from now on; connections above a lowered limit stay.
    m_State->maxIncoming = count;
}

uint16_t RakPeerInterface::GetMaximumIncomingConnections() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    return m_State->maxIncoming;
}

void RakPeerInterface::SetIncomingPassword(const char* passwordData, int passwordDataLength)
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    if (passwordData == nullptr || passwordDataLength <= 0)
        m_State->incomingPassword.clear();
    else
        m_State->incomingPassword.assign(passwordData, size_t(std::min(passwordDataLength, 0xFFFF)));
}

std::string RakPeerInterface::GetIncomingPassword() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    return m_State->incomingPassword;
}

void RakPeerInterface::InitializeSecurity(const char*, const char*)
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    // Read when a hello arrives, so connections already made keep the form they have. The keys
    // come from Startup, not from the arguments.
    m_State->securityOn = true;
}

void RakPeerInterface::DisableSecurity()
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    m_State->securityOn = false;
}

bool RakPeerInterface::Send(const BitStream* stream, PacketPriority priority, PacketReliability reliability,
                            char orderingChannel, const SystemAddress& address, bool broadcast)
{
    if (stream == nullptr)
        return false;
    // Only bytes are sent, so the receiver's bitSize is a multiple of eight even when the stream
    // ended inside a byte.
    return Send(reinterpret_cast<const char*>(stream->GetData()), stream->GetNumberOfBytesUsed(), priority, reliability,
                orderingChannel, address, broadcast);
}

bool RakPeerInterface::Send(const char* data, uint32_t length, PacketPriority, PacketReliability reliability, char,
                            const SystemAddress& address, bool broadcast)
{
    if (data == nullptr || length == 0 || length > kMaxMessageBytes)
        return false;
    State& s = *m_State;
    std::lock_guard<std::mutex> lock(s.mutex);
    // A single target must be connected. A broadcast is accepted even when nobody is there to get
    // it.
    if (!s.active || (!broadcast && s.FindConnected(address) == nullptr))
        return false;
    // Priority and ordering channel have no effect. Whatever is reliable shares one channel, so it
    // arrives in the order sent.
    bool reliable = reliability != UNRELIABLE && reliability != UNRELIABLE_SEQUENCED;
    auto send = [address, broadcast, reliable](State& state, const unsigned char* bytes, size_t count)
    {
        for (const std::unique_ptr<Connection>& c : state.connections)
        {
            if (c->phase != Connection::kConnected || c->closingLocally)
                continue;
            // In a broadcast the address is the one to leave out, which suits relaying a message
            // to all but its sender; otherwise it is the only one to reach.
            if (broadcast ? c->address == address : c->address != address)
                continue;
            state.SendRaw(*c, bytes, count, reliable);
        }
    };
    // With nothing queued before it the message goes out from this thread, under the lock,
    // sparing a hand-over; otherwise it keeps its place behind the queued work.
    if (s.commands.empty() && !s.stopping && !s.paused && s.host != nullptr)
    {
        send(s, reinterpret_cast<const unsigned char*>(data), length);
        enet_host_flush(s.host);
        return true;
    }
    // Copied, because the caller's buffer may be gone by the time the command runs.
    std::vector<unsigned char> bytes(data, data + length);
    s.Post([bytes = std::move(bytes), send](State& state) { send(state, bytes.data(), bytes.size()); });
    return true;
}

bool RakPeerInterface::RPC(const char* uniqueID, const BitStream* parameters, PacketPriority priority,
                           PacketReliability reliability, char orderingChannel, const SystemAddress& address,
                           bool broadcast, const Time* includedTimestamp, NetworkID, BitStream*)
{
    size_t nameLength = uniqueID != nullptr ? std::strlen(uniqueID) : 0;
    // The name's length travels in one byte, so 255 is the most it can be.
    if (nameLength == 0 || nameLength > 255)
        return false;
    std::vector<unsigned char> bytes;
    if (includedTimestamp != nullptr)
    {
        bytes.push_back(ID_TIMESTAMP);
        // The time is in the sender's clock; the receiving peer turns it to its own before the
        // handler sees it.
        PutU64(bytes, *includedTimestamp);
    }
    bytes.push_back(ID_RPC);
    bytes.push_back(uint8_t(nameLength));
    bytes.insert(bytes.end(), uniqueID, uniqueID + nameLength);
    uint32_t bits = parameters != nullptr ? parameters->GetNumberOfBitsUsed() : 0;
    // The exact bit count goes along, so padding bits are not taken for data. A 4-letter name with
    // 12 bits of parameters makes 1 + 1 + 4 + 4 + 2 = 12 bytes.
    PutU32(bytes, bits);
    if (parameters != nullptr)
        bytes.insert(bytes.end(), parameters->GetData(), parameters->GetData() + parameters->GetNumberOfBytesUsed());
    if (bytes.size() > kMaxMessageBytes)
        return false;
    return Send(reinterpret_cast<const char*>(bytes.data()), uint32_t(bytes.size()), priority, reliability,
                orderingChannel, address, broadcast);
}

void RakPeerInterface::RegisterAsRemoteProcedureCall(const char* uniqueID, RPCFunction function)
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    // Registering a name again replaces its function.
    if (uniqueID != nullptr && function != nullptr)
        m_State->rpcs[uniqueID] = function;
}

void RakPeerInterface::UnregisterAsRemoteProcedureCall(const char* uniqueID)
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    if (uniqueID != nullptr)
        m_State->rpcs.erase(uniqueID);
}

std::string RakPeerInterface::HandleRPCPacket(const unsigned char* data, uint32_t length, const SystemAddress& sender)
{
    // Null data is read as an empty packet, whatever the length says.
    SpanReader in(data, data != nullptr ? length : 0);
    uint8_t kind = 0;
    Time timestamp = 0;
    if (!in.U8(kind))
        return "Empty RPC packet";
    if (kind == ID_TIMESTAMP && (!in.U64(timestamp) || !in.U8(kind)))
        return "RPC packet cut short in its timestamp";
    uint8_t nameLength;
    const unsigned char* name;
    uint32_t bits;
    const unsigned char* input;
    if (kind != ID_RPC || !in.U8(nameLength) || nameLength == 0 || !in.Bytes(name, nameLength) || !in.U32(bits))
        return "Malformed RPC packet";
    // Rounded up to whole bytes, 12 bits to 2, and widened first so that a count near the 32-bit
    // limit does not wrap to a small one.
    size_t bytes = (size_t(bits) + 7) / 8;
    // The parameters must fill the rest exactly; bytes left over are refused just like missing
    // ones.
    if (bytes != in.Left() || !in.Bytes(input, bytes))
        return "RPC parameters do not match their length";
    std::string functionName(reinterpret_cast<const char*>(name), nameLength);
    RPCFunction function = nullptr;
    {
        // Only the lookup is locked. The handler runs without the mutex, so it may call Send and
        // the other public methods.
        std::lock_guard<std::mutex> lock(m_State->mutex);
        auto found = m_State->rpcs.find(functionName);
        if (found != m_State->rpcs.end())
            function = found->second;
    }
    if (function == nullptr)
        return "Unknown RPC " + functionName;
    RPCParameters parameters;
    // The input points into the packet and the name into a local string, so a handler must copy
    // what it wants to keep.
    parameters.input = bytes > 0 ? input : nullptr;
    parameters.numberOfBitsOfData = bits;
    parameters.sender = sender;
    parameters.recipient = this;
    parameters.remoteTimestamp = timestamp;
    parameters.functionName = functionName.c_str();
    function(&parameters);
    return "";
}

Packet* RakPeerInterface::ReceiveIgnoreRPC()
{
    for (;;)
    {
        OwnedPacket* packet;
        std::vector<PluginInterface*> plugins;
        {
            std::lock_guard<std::mutex> lock(m_State->mutex);
            if (m_State->incoming.empty())
                return nullptr;
            packet = m_State->incoming.front();
            m_State->incoming.pop_front();
            // A copy, so the plug-ins run without the lock and may send, attach or detach while
            // the list is walked.
            plugins = m_State->plugins;
        }
        bool handedOut = true;
        for (PluginInterface* plugin : plugins)
        {
            PluginReceiveResult result = plugin->OnReceive(this, packet);
            // Any result but continue ends the packet's way here, and the loop goes on to the next
            // one. The packet is freed only for this result; with another one it is left to the
            // plug-in.
            if (result == RR_STOP_PROCESSING_AND_DEALLOCATE)
                DeallocatePacket(packet);
            if (result != RR_CONTINUE_PROCESSING)
            {
                handedOut = false;
                break;
            }
        }
        if (handedOut)
            return packet;
    }
}

Packet* RakPeerInterface::Receive()
{
    for (;;)
    {
        Packet* packet = ReceiveIgnoreRPC();
        if (packet == nullptr)
            return nullptr;
        // The timestamped form needs at least ten bytes, as the kind sits behind nine others.
        bool isRpc = packet->length > 0 &&
                     (packet->data[0] == ID_RPC ||
                      (packet->data[0] == ID_TIMESTAMP && packet->length > 9 && packet->data[9] == ID_RPC));
        if (!isRpc)
            return packet;
        // Handlers run on the thread that calls Receive. The error text is not passed on; to get
        // it, take packets with ReceiveIgnoreRPC and call HandleRPCPacket directly.
        HandleRPCPacket(packet->data, packet->length, packet->systemAddress);
        DeallocatePacket(packet);
    }
}

void RakPeerInterface::DeallocatePacket(Packet* packet)
{
    // Packet has no virtual destructor, so only the cast to the real type frees the bytes as well.
    // Null is allowed.
    delete static_cast<OwnedPacket*>(packet);
}

void RakPeerInterface::WaitForActivity(uint32_t timeoutMs) const
{
    State& s = *m_State;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> lock(s.mutex);
    const uint64_t seen = s.activityCount.load();
    for (;;)
    {
        // A packet already queued ends the wait at once, and so does news that brings no packet,
        // such as a new round trip.
        if (!s.incoming.empty() || s.activityCount.load() != seen)
            return;
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return;
        // Rounded up: with 0.4 ms left the timeout would otherwise be 0 and the loop would spin
        // until the deadline.
        const int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now).count()) + 1;
        // The socket cannot be serviced from here, or posted work needs the service thread first,
        // so the wait is left to the condition variable.
        if (s.host == nullptr || s.stopping || s.paused || !s.commands.empty())
        {
            s.activity.wait_until(lock, deadline, [&] { return s.activityCount.load() != seen; });
            return;
        }
        // Wait on the socket and on the service thread's news at once; whoever wakes first
        // takes what came.
        const int socket = s.host->socket;
        // Counted under the lock, so Run sees it before it next chooses what to sleep on.
        ++s.callersWaiting;
        lock.unlock();
        s.activityWaker.Wait(socket, left);
        lock.lock();
        --s.callersWaiting;
        s.ServiceFromCaller();
        // The flag was raised by this thread's own servicing or not yet passed on, so the other
        // waiters are told here. This one returns on the next turn, when it sees the count has
        // changed.
        if (s.notifyPending)
        {
            s.notifyPending = false;
            s.activity.notify_all();
        }
    }
}

bool RakPeerInterface::Ping(const char* host, uint16_t remotePort, bool onlyReplyOnAcceptingConnections, unsigned)
{
    SystemAddress target;
    if (!target.SetBinaryAddress(host))
        return false;
    target.port = remotePort;
    State& s = *m_State;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.active)
        return false;
    std::vector<unsigned char> ping(kUnconnectedMagic, kUnconnectedMagic + sizeof(kUnconnectedMagic));
    ping.push_back(kUnconnectedPing);
    ping.push_back(onlyReplyOnAcceptingConnections ? 1 : 0);
    // Comes back unchanged in the ID_PONG packet, so the caller can subtract it from GetLocalTime
    // to get the round trip.
    PutU64(ping, s.Now());
    s.Post(
        [ping = std::move(ping), target](State& state)
        {
            ENetAddress address = ToEnetAddress(target);
            ENetBuffer buffer;
            // ENetBuffer wants a pointer that is not const, though sending only reads from it.
            buffer.data = const_cast<unsigned char*>(ping.data());
            buffer.dataLength = ping.size();
            enet_socket_send(state.host->socket, &address, &buffer, 1);
        });
    return true;
}

bool RakPeerInterface::Ping(const SystemAddress& target)
{
    State& s = *m_State;
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.active || s.FindConnected(target) == nullptr)
        return false;
    // The answer is handled inside the peer and queues no packet; the result is read with
    // GetLastPing or GetAveragePing.
    std::vector<unsigned char> ping = {ID_INTERNAL, kPing};
    PutU64(ping, s.Now());
    s.Post(
        [ping = std::move(ping), target](State& state)
        {
            // Looked up again, since the connection may have ended before the command runs.
            if (Connection* c = state.FindConnected(target))
                state.SendRaw(*c, ping, true);
        });
    return true;
}

void RakPeerInterface::SetOccasionalPing(bool doPing)
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    m_State->occasionalPing = doPing;
}

int RakPeerInterface::GetLastPing(const SystemAddress& address) const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    Connection* c = m_State->FindConnected(address);
    // -1 means not connected or nothing measured yet, which keeps it apart from a true round trip
    // of 0 ms.
    return c == nullptr || c->roundTrips.empty() ? -1 : c->roundTrips.back();
}

int RakPeerInterface::GetAveragePing(const SystemAddress& address) const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    Connection* c = m_State->FindConnected(address);
    if (c == nullptr || c->roundTrips.empty())
        return -1;
    int64_t sum = 0;
    for (int roundTrip : c->roundTrips)
        sum += roundTrip;
    // The fraction is dropped: 10, 11 and 13 average to 11.
    return int(sum / int64_t(c->roundTrips.size()));
}

SystemAddress RakPeerInterface::GetInternalID(const SystemAddress&, int) const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    return m_State->active ? m_State->internalAddress : UNASSIGNED_SYSTEM_ADDRESS;
}

SystemAddress RakPeerInterface::GetExternalID(const SystemAddress& target) const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    // Only a connector learns its outside address, from the welcome. With the unassigned address
    // as target, the first such connection answers.
    for (const std::unique_ptr<Connection>& c : m_State->connections)
        if (c->phase == Connection::kConnected && c->outgoing &&
            (target == UNASSIGNED_SYSTEM_ADDRESS || c->address == target))
            return c->seenAs;
    return UNASSIGNED_SYSTEM_ADDRESS;
}

RakNetGUID RakPeerInterface::GetGuidFromSystemAddress(const SystemAddress& address) const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    // Asking for the unassigned address gives this peer's own GUID.
    if (address == UNASSIGNED_SYSTEM_ADDRESS)
        return m_State->guid;
    Connection* c = m_State->FindConnected(address);
    return c != nullptr ? c->guid : UNASSIGNED_RAKNET_GUID;
}

void RakPeerInterface::AttachPlugin(PluginInterface* plugin)
{
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        for (PluginInterface* attached : m_State->plugins)
            if (attached == plugin)
                return;
        m_State->plugins.push_back(plugin);
    }
    // Called after the lock is released, so the plug-in may use the peer from inside; one already
    // attached is not told twice.
    plugin->OnAttach(this);
}

void RakPeerInterface::DetachPlugin(PluginInterface* plugin)
{
    bool found = false;
    {
        std::lock_guard<std::mutex> lock(m_State->mutex);
        for (size_t i = 0; i < m_State->plugins.size(); ++i)
            if (m_State->plugins[i] == plugin)
            {
                m_State->plugins.erase(m_State->plugins.begin() + long(i));
                found = true;
                break;
            }
    }
    // Only a plug-in that was really attached is told. A receive running on another thread may
    // still be using its copy of the list, so the plug-in must outlive it.
    if (found)
        plugin->OnDetach(this);
}

Time RakPeerInterface::GetLocalTime() const
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    return m_State->Now();
}

void RakPeerInterface::SetClockShiftForTests(int64_t ms)
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    m_State->clockShift = ms;
}

void RakPeerInterface::SetPausedForTests(bool paused)
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    m_State->paused = paused;
    // Needed when the pause ends, because a paused service thread sleeps without a time limit.
    m_State->waker.Wake();
}

void RakPeerInterface::CorruptNextSealedSendForTests()
{
    std::lock_guard<std::mutex> lock(m_State->mutex);
    // Used up by the next sealed send, to whichever connection that goes.
    m_State->corruptNextSealed = true;
}

RakPeerInterface* RakNetworkFactory::GetRakPeerInterface()
{
    return new RakPeerInterface;
}

void RakNetworkFactory::DestroyRakPeerInterface(RakPeerInterface* peer)
{
    // The destructor shuts the peer down without blocking time, so connected peers get the notice
    // once. Packets still held by the caller are not freed.
    delete peer;
}
} // namespace RakNet
