// The network kit's value types: addresses, GUIDs, packets, the message kinds the kit reports,
// send priorities and reliabilities, RPC parameters, and the kit's millisecond clock.
// Values only: safe on any thread. The clock may be read from any thread.
#pragma once

#include <cstdint>
#include <string>

namespace RakNet
{
class BitStream;
class RakPeerInterface;

// Kit time: milliseconds since the kit's first use in this process.
typedef uint64_t Time;
Time GetTime();
// Gives up the thread for at least the given milliseconds (0: a yield).
void RakSleep(uint32_t ms);
// Tests replace the clock the kit reads (null restores the steady clock); the source answers
// milliseconds and must be safe to call from any thread.
typedef Time (*ClockSource)();
void SetClockSource(ClockSource source);

// The kinds the kit reports as a packet's first byte; engine kinds start at kUserPacket.
enum MessageKind : uint8_t
{
    ID_INTERNAL = 1, // kit-internal; never handed out
    ID_RPC = 11,
    ID_CONNECTION_REQUEST_ACCEPTED = 14,
    ID_CONNECTION_ATTEMPT_FAILED = 15,
    ID_NEW_INCOMING_CONNECTION = 17,
    ID_NO_FREE_INCOMING_CONNECTIONS = 18,
    ID_DISCONNECTION_NOTIFICATION = 19,
    ID_CONNECTION_LOST = 20,
    ID_RSA_PUBLIC_KEY_MISMATCH = 21,
    ID_CONNECTION_BANNED = 22,
    ID_INVALID_PASSWORD = 23,
    ID_MODIFIED_PACKET = 26,
    ID_TIMESTAMP = 27,
    ID_PONG = 28,
    kUserPacket = 127,
};

enum PacketPriority
{
    SYSTEM_PRIORITY,
    HIGH_PRIORITY,
    MEDIUM_PRIORITY,
    LOW_PRIORITY,
};

enum PacketReliability
{
    UNRELIABLE,
    UNRELIABLE_SEQUENCED,
    RELIABLE,
    RELIABLE_ORDERED,
    RELIABLE_SEQUENCED,
};

// An IPv4 endpoint. The binary address is in network byte order as the socket layer keeps it.
struct SystemAddress
{
    uint32_t binaryAddress = 0xFFFFFFFFu;
    uint16_t port = 0xFFFF;
    uint16_t systemIndex = 0xFFFF; // not used by the engine

    SystemAddress() = default;
    SystemAddress(uint32_t binary, uint16_t p) : binaryAddress(binary), port(p) {}
    // Dotted text, with ":port" when asked.
    std::string ToString(bool writePort = true) const;
    // Dotted text or a host name; false (address unchanged) when it names no IPv4 host.
    bool SetBinaryAddress(const char* host);

    friend bool operator==(const SystemAddress& a, const SystemAddress& b)
    {
        return a.binaryAddress == b.binaryAddress && a.port == b.port;
    }
    friend bool operator!=(const SystemAddress& a, const SystemAddress& b) { return !(a == b); }
};
extern const SystemAddress UNASSIGNED_SYSTEM_ADDRESS;

struct RakNetGUID
{
    uint64_t g = ~uint64_t(0);
    uint16_t systemIndex = 0xFFFF;

    std::string ToString() const; // decimal
    friend bool operator==(const RakNetGUID& a, const RakNetGUID& b) { return a.g == b.g; }
    friend bool operator!=(const RakNetGUID& a, const RakNetGUID& b) { return !(a == b); }
};
extern const RakNetGUID UNASSIGNED_RAKNET_GUID;

struct NetworkID
{
    uint16_t localSystemAddress = 0xFFFF;
};
extern const NetworkID UNASSIGNED_NETWORK_ID;

// One received message: the sender and the bytes, first byte the kind. Owned by the peer
// until DeallocatePacket.
struct Packet
{
    SystemAddress systemAddress;
    RakNetGUID guid;
    uint32_t length = 0;
    uint32_t bitSize = 0;
    unsigned char* data = nullptr;
};

// What an RPC handler is given. The input is the caller's parameter bytes; remoteTimestamp is
// on this peer's clock (0 when the call carried none).
struct RPCParameters
{
    const unsigned char* input = nullptr;
    uint32_t numberOfBitsOfData = 0;
    SystemAddress sender;
    RakPeerInterface* recipient = nullptr;
    Time remoteTimestamp = 0;
    const char* functionName = "";
    BitStream* replyToSender = nullptr;
};
typedef void (*RPCFunction)(RPCParameters* parameters);

struct SocketDescriptor
{
    SocketDescriptor() = default;
    SocketDescriptor(uint16_t p, const char* host) : port(p)
    {
        if (host != nullptr)
            hostAddress = host;
    }
    uint16_t port = 0;
    std::string hostAddress; // empty: every interface
};
} // namespace RakNet
