// The network kit's peer: one UDP port with connections to other peers, over ENet. Reliable
// messages travel ordered on channel 0, unreliable ones sequenced on channel 1; ENet adds
// connections, fragmentation, resends and time-outs. The kit's own framing rides on ENet's
// packets: after ENet connects, a handshake carries each side's GUID, the password and a public
// key, and measures a first round trip so that timestamps can be turned to the receiver's clock.
// Kinds 18 and 23 refuse a handshake. Unconnected pings share the port (ENet's intercept hook).
//
// Security: while a peer's security is on, connections it accepts are sealed (libsodium's
// authenticated encryption with key pairs made per start, exchanged in the handshake); a message
// that fails its check is dropped and reported as kind 26. The keys are not authenticated: the
// sealing keeps out tampering on the way, not a peer that stands in the middle from the start.
//
// Threads: every public function may be called from any thread. One service thread per started
// peer owns its ENet host, does all socket work and fills the packet queue; Receive hands the
// queue over. Plug-ins see packets on the thread that calls Receive.
#pragma once

#include "External/netkit/RakNetTypes.h"

#include <cstdint>
#include <memory>
#include <string>

namespace RakNet
{
class BitStream;
class RakPeerInterface;

enum PluginReceiveResult
{
    RR_STOP_PROCESSING_AND_DEALLOCATE,
    RR_CONTINUE_PROCESSING,
    RR_STOP_PROCESSING, // the plug-in keeps the packet and deallocates it later
};

// An attach point: an attached plug-in sees every packet before it is handed out.
class PluginInterface
{
public:
    virtual ~PluginInterface() {}
    virtual void OnAttach(RakPeerInterface* peer) {}
    virtual void OnDetach(RakPeerInterface* peer) {}
    virtual PluginReceiveResult OnReceive(RakPeerInterface* peer, Packet* packet) { return RR_CONTINUE_PROCESSING; }
};

class RakPeerInterface
{
public:
    // Longest message the kit sends or accepts.
    static const uint32_t kMaxMessageBytes = 1024 * 1024;

    RakPeerInterface();
    ~RakPeerInterface();
    RakPeerInterface(const RakPeerInterface&) = delete;
    RakPeerInterface& operator=(const RakPeerInterface&) = delete;

    // Opens the port and starts the service thread; maxConnections counts both directions.
    // True when already started. threadSleepTimer and threadPriority are accepted and ignored.
    bool Startup(uint16_t maxConnections, int threadSleepTimer, const SocketDescriptor* descriptors,
                 unsigned descriptorCount, int threadPriority = -99999);
    // Sends disconnection notices, waits up to blockDuration ms for them to be taken, closes the
    // port, joins the thread and drops every queued packet.
    void Shutdown(uint32_t blockDuration, uint8_t orderingChannel = 0, PacketPriority priority = LOW_PRIORITY);
    bool IsActive() const;
    // The connections asked for at start-up.
    uint16_t GetMaximumNumberOfPeers() const;

    // Starts a connection; the outcome arrives as a packet (14, 15, 18, 23). False when the peer
    // is not active, the host names nothing or a connection to it exists or is under way.
    bool Connect(const char* host, uint16_t remotePort, const char* passwordData, int passwordDataLength,
                 unsigned connectionSocketIndex = 0, unsigned sendConnectionAttemptCount = 12,
                 unsigned timeBetweenSendConnectionAttemptsMS = 500, Time timeoutTime = 0);
    // Ends one connection; this peer reports 19 once it has ended.
    void CloseConnection(const SystemAddress& target, bool sendDisconnectionNotification, uint8_t orderingChannel = 0,
                         PacketPriority priority = LOW_PRIORITY);
    // Connected and handshaken (attempts and closing connections do not count).
    bool IsConnected(const SystemAddress& address) const;
    unsigned NumberOfConnections() const;
    void SetMaximumIncomingConnections(uint16_t count);
    uint16_t GetMaximumIncomingConnections() const;
    void SetIncomingPassword(const char* passwordData, int passwordDataLength);
    std::string GetIncomingPassword() const;
    // Connections accepted from now on are sealed (the accepting side decides).
    void InitializeSecurity(const char* publicKey = nullptr, const char* privateKey = nullptr);
    void DisableSecurity();

    // Sends the stream's bytes (its first byte the kind) to one address, or to every connected
    // one but it when broadcast. False when nothing could be queued.
    bool Send(const BitStream* stream, PacketPriority priority, PacketReliability reliability, char orderingChannel,
              const SystemAddress& address, bool broadcast);
    bool Send(const char* data, uint32_t length, PacketPriority priority, PacketReliability reliability,
              char orderingChannel, const SystemAddress& address, bool broadcast);
    // Calls the function registered under the name on the other side, with the parameters and,
    // when given, a timestamp that the receiver sees on its own clock.
    bool RPC(const char* uniqueID, const BitStream* parameters, PacketPriority priority, PacketReliability reliability,
             char orderingChannel, const SystemAddress& address, bool broadcast, const Time* includedTimestamp,
             NetworkID networkID, BitStream* replyFromTarget);
    void RegisterAsRemoteProcedureCall(const char* uniqueID, RPCFunction function);
    void UnregisterAsRemoteProcedureCall(const char* uniqueID);
    // Runs the RPC in a kind-11 packet (with or without a timestamp prefix); "" when it ran,
    // else why not.
    std::string HandleRPCPacket(const unsigned char* data, uint32_t length, const SystemAddress& sender);

    // The next packet, RPCs run on the way (Receive) or handed out as kind 11 (ReceiveIgnoreRPC);
    // null when none is queued.
    Packet* Receive();
    Packet* ReceiveIgnoreRPC();
    void DeallocatePacket(Packet* packet);
    // Waits until a packet is queued or a round trip measured, or the time has passed. The
    // waiting thread reads the socket itself meanwhile (one waiter at a time gets the fast path).
    void WaitForActivity(uint32_t timeoutMs) const;

    // Unconnected ping: the host answers with a pong (kind 28) on the same port.
    bool Ping(const char* host, uint16_t remotePort, bool onlyReplyOnAcceptingConnections,
              unsigned connectionSocketIndex = 0);
    // Pings one connected system now.
    bool Ping(const SystemAddress& target);
    // Pings every connection now and then (about once a second), measuring round trips.
    void SetOccasionalPing(bool doPing);
    // Round trips in ms: the last one, and the mean of the last five; -1 when none was measured.
    int GetLastPing(const SystemAddress& address) const;
    int GetAveragePing(const SystemAddress& address) const;

    // This peer's own address (first interface address, else loopback, with the bound port).
    SystemAddress GetInternalID(const SystemAddress& address = UNASSIGNED_SYSTEM_ADDRESS, int index = 0) const;
    // The address a connected system sees this peer at (the first connection's when unassigned).
    SystemAddress GetExternalID(const SystemAddress& target) const;
    // The GUID of a connected system; this peer's own for the unassigned address.
    RakNetGUID GetGuidFromSystemAddress(const SystemAddress& address) const;

    void AttachPlugin(PluginInterface* plugin);
    void DetachPlugin(PluginInterface* plugin);

    // The kit's clock as this peer reads it (the kit's own unless shifted for a test).
    Time GetLocalTime() const;

    // Tests: this peer's clock runs the given milliseconds ahead of the kit's; the next sealed
    // message this peer sends has one byte flipped after sealing; a paused peer leaves its socket
    // and its queued work alone until resumed.
    void SetClockShiftForTests(int64_t ms);
    void CorruptNextSealedSendForTests();
    void SetPausedForTests(bool paused);

    struct State;

private:
    std::unique_ptr<State> m_State;
};

class RakNetworkFactory
{
public:
    static RakPeerInterface* GetRakPeerInterface();
    static void DestroyRakPeerInterface(RakPeerInterface* peer);
};
} // namespace RakNet
