/*
 * Links a game peer to helpers outside the session: a relay proxy, a NAT facilitator, a master
 * server and a connection tester. The start and connect calls resolve a service's address and send
 * a connection request; the rest happens later, when HandlePacket sees the answer. HandlePacket
 * offers each packet to the master server branch first, then picks a handler by message kind and
 * sender. Addresses, passwords and results live in the NetworkManager; this class keeps only the
 * punch-through client, a pending flag and the tester. Attached has to run before anything that
 * uses the facilitator, because the punch-through client is created there.
 */
#include "Runtime/Network/NetworkServices.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/RakPeer.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstring>

// ResolveDefault gives this loopback host to the proxy, facilitator or tester endpoint when its
// binary address is still 0.
const char kDefaultServiceHost[] = "127.0.0.1";

namespace
{
// Written into both init messages to the proxy, and twice into the client's.
const int32_t kProxyProtocolVersion = 1;

// The binary address of the built-in host into an unset endpoint (binary address 0).
bool ResolveDefault(RakNet::SystemAddress& address)
{
    // An address that is already set is kept, so repeated calls cost nothing once an endpoint is
    // resolved.
    if (address.binaryAddress != 0)
        return true;
    // Resolving into a copy keeps the endpoint at 0 when it fails, so the next call tries again.
    // The copy starts with the endpoint's own port.
    RakNet::SystemAddress resolved = address;
    if (!resolved.SetBinaryAddress(kDefaultServiceHost))
        return false;
    address = resolved;
    return true;
}

// Where an engine message starts after the kit's timestamp prefix.
uint32_t MessageStart(const RakNet::Packet& packet)
{
    // The prefix is one byte of ID_TIMESTAMP and eight bytes of time. A packet of 10 bytes with
    // the prefix has its message kind at index 9; one of exactly 9 bytes has nothing behind the
    // prefix, so the offset stays 0.
    return packet.length > 9 && packet.data[0] == RakNet::ID_TIMESTAMP ? 9 : 0;
}
} // namespace

std::unique_ptr<NetworkOutsideServices> CreateNetworkOutsideServices()
{
    return std::unique_ptr<NetworkOutsideServices>(new NetworkServices());
}

// True means the manager's proxy address can be used. The address is filled in place, so
// references to it that were taken earlier see the result.
bool NetworkServices::ResolveProxyAddress(NetworkManager& manager)
{
    if (ResolveDefault(manager.GetProxyAddress()))
        return true;
    manager.NetError("Cannot resolve proxy address, make sure you are connected to the internet before connecting to "
                     "a server.");
    return false;
}

// `forNatConnect` changes only the wording of the error, not how the address is found.
bool NetworkServices::ResolveFacilitatorAddress(NetworkManager& manager, bool forNatConnect)
{
    if (ResolveDefault(manager.GetFacilitatorAddress()))
        return true;
    if (forNatConnect)
        manager.NetError("Cannot resolve facilitator address, make sure you are connected to the internet before "
                         "connecting to a server with NAT punchthrough enabled");
    else
        manager.NetError("Cannot resolve facilitator address, make sure you are connected to the internet before "
                         "attempting operations which require access to the facilitator (like connection testing) or "
                         "set the address to something accessible to you.");
    return false;
}

bool NetworkServices::ResolveConnTesterAddress(NetworkManager& manager)
{
    if (ResolveDefault(manager.GetConnTesterAddress()))
        return true;
    manager.NetError("Cannot resolve connection tester address, you must be connected to the internet before "
                     "performing this or set the address to something accessible to you.");
    return false;
}

// --- Starting ----------------------------------------------------------------------------------

bool NetworkServices::ServerStarted(NetworkManager& manager)
{
    // The result tells the caller whether to wait: true when a proxy is in use, since
    // ProxyAnswered then sends the initialized event.
    RakNet::RakPeerInterface& peer = manager.GetPeer();
    // The order of the tests matters: an existing facilitator connection is reused, and the
    // address must be resolved before ConnectToFacilitator reads it. A failure is logged and does
    // not stop the server.
    if (manager.GetUseNat() && !peer.IsConnected(manager.GetFacilitatorAddress()) &&
        (!ResolveFacilitatorAddress(manager, false) || !ConnectToFacilitator(manager)))
        manager.NetError("Failed to connect to NAT facilitator\n");
    if (!manager.GetUseProxy())
        return false;
    // "OnServerInitialized" waits for the proxy's answer.
    const RakNet::SystemAddress& proxy = manager.GetProxyAddress();
    const std::string& password = manager.GetProxyPassword();
    // `proxy` is a reference to the address that ResolveProxyAddress fills in, so the resolving
    // has to come first; a copy taken above would still be unset.
    if (!ResolveProxyAddress(manager) ||
        !peer.Connect(proxy.ToString(false).c_str(), proxy.port, password.c_str(), int(password.size()), 0, 12, 500, 0))
        manager.NetError("Failed to connect to proxy server at %s.", proxy.ToString(false).c_str());
    return true;
}

// Connects to the proxy, not to `host`. The host is only remembered, and ProxyAccepted names it to
// the proxy later. kNoError therefore means that the request went out, not that the server was
// reached.
int32_t NetworkServices::ConnectThroughProxy(NetworkManager& manager, const std::string& host, int32_t port,
                                             const std::string& password)
{
    RakNet::SystemAddress server;
    // The range check must precede the narrowing to 16 bits below: port 70000 would otherwise
    // become 4464.
    if (port <= 0 || port > 0xFFFF || !server.SetBinaryAddress(host.c_str()))
    {
        manager.NetError("Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                         "existing connections.");
        return kIncorrectParameters;
    }
    server.port = uint16_t(port);
    if (!ResolveProxyAddress(manager))
        return kCreateSocketOrThreadFailure;
    const RakNet::SystemAddress& proxy = manager.GetProxyAddress();
    const std::string& proxyPassword = manager.GetProxyPassword();
    if (!manager.GetPeer().Connect(proxy.ToString(false).c_str(), proxy.port, proxyPassword.c_str(),
                                   int(proxyPassword.size()), 0, 12, 500, 0))
    {
        manager.NetError("Failed to connect to proxy server at %s\n", proxy.ToString(false).c_str());
        return kIncorrectParameters;
    }
    // ProxyAccepted reads the server address and password when the proxy accepts the connection,
    // so both have to be stored before that packet is handled.
    manager.SetServerAddress(server);
    manager.SetServerPassword(password);
    manager.NetLog("Running as client. No player ID set yet.");
    return kNoError;
}

// --- The packet hook ---------------------------------------------------------------------------

PacketOutcome NetworkServices::HandlePacket(NetworkManager& manager, RakNet::Packet& packet, uint8_t kind)
{
    const RakNet::SystemAddress& sender = packet.systemAddress;
    // An address match is not enough here: the proxy must also be switched on. The facilitator
    // cases test GetUseNat separately.
    const bool fromProxy = manager.GetUseProxy() && sender == manager.GetProxyAddress();
    const bool fromFacilitator = sender == manager.GetFacilitatorAddress();
    // Connection kinds are shared by all the services, so the master server's are taken out first.
    // Only kNotMine lets the packet go on to the switch below.
    const PacketOutcome masterOutcome = MasterServerPacket(manager, packet, kind);
    if (masterOutcome != PacketOutcome::kNotMine)
        return masterOutcome;
    switch (kind)
    {
    // The same kind reports every accepted connection; the sender decides which service it belongs
    // to. An acceptance from none of them goes back as kNotMine.
    case RakNet::ID_CONNECTION_REQUEST_ACCEPTED:
        if (fromProxy)
        {
            ProxyAccepted(manager);
            return PacketOutcome::kHandled;
        }
        // Reached only with the proxy switched off, because `fromProxy` has already returned
        // otherwise.
        if (sender == manager.GetProxyAddress() && manager.IsServer())
        {
            manager.NetError("Connected to proxy server but proxy support not enabled.");
            return PacketOutcome::kHandled;
        }
        if (fromFacilitator && manager.GetUseNat())
        {
            // The facilitator is no server to join; a NAT connect asks it for its server now.
            manager.NetLog("Connected to facilitator at %s\n", sender.ToString().c_str());
            // ConnectViaNat sets the flag. A server also connects to the facilitator, but it has
            // no target to ask for and only logs the connection.
            if (m_NatPending && !manager.IsServer())
            {
                manager.NetLog("Doing NAT punch through to %s using %s\n",
                               manager.GetNatServerGUID().ToString().c_str(), sender.ToString().c_str());
                // This only asks. The outcome arrives later as one of the NAT kinds below, and the
                // flag stays set until NatSucceeded accepts a report.
                if (!m_Nat->OpenNAT(manager.GetNatServerGUID(), sender))
                    manager.NetError("Failed to ask the facilitator at %s for the server", sender.ToString().c_str());
            }
            return PacketOutcome::kHandled;
        }
        return PacketOutcome::kNotMine;
    case RakNet::ID_NEW_INCOMING_CONNECTION:
        if (sender == manager.GetConnTesterAddress() && manager.IsServer())
        {
            // The tester reached this server's own port: it can host.
            if (m_Tester != nullptr)
            {
                // Update overwrites the manager's result with whatever the tester returns, so the
                // tester has to be told as well as the manager.
                manager.SetTestResult(2);
                m_Tester->ReportConnectable();
            }
            // Returned with or without a tester, so the tester's connection is not handed back as
            // kNotMine like an ordinary client's.
            return PacketOutcome::kEndFrameWork;
        }
        return PacketOutcome::kNotMine;
    case RakNet::ID_DISCONNECTION_NOTIFICATION:
    case RakNet::ID_CONNECTION_LOST:
        // Only a server using NAT reconnects. For a client the loss goes back as kNotMine.
        if (fromFacilitator && manager.GetUseNat() && manager.IsServer())
        {
            manager.NetLog("Lost connection to facilitator, reconnecting");
            if (!ConnectToFacilitator(manager))
                manager.NetError("Failed to connect to NAT facilitator\n");
            return PacketOutcome::kHandled;
        }
        // This only adds a log line; kNotMine still leaves the handling of the lost connection to
        // the caller.
        if (fromProxy && !manager.IsServer())
            manager.NetLogFull("Lost connection to proxy server at %s", sender.ToString().c_str());
        return PacketOutcome::kNotMine;
    case kNatTargetNotConnected:
    case kNatTargetUnresponsive:
    case kNatPunchthroughFailed:
        NatFailure(manager, packet, kind);
        return PacketOutcome::kHandled;
    case kNatPunchthroughSucceeded:
        NatSucceeded(manager, packet);
        return PacketOutcome::kHandled;
    case kProxyRelayed:
        RelayedMessage(manager, packet);
        return PacketOutcome::kHandled;
    case kProxyServerInit:
        ProxyAnswered(manager, packet);
        return PacketOutcome::kHandled;
    default:
        return PacketOutcome::kNotMine;
    }
}

// The master server's traffic on the game peer; its replies are taken only from it.
PacketOutcome NetworkServices::MasterServerPacket(NetworkManager& manager, RakNet::Packet& packet, uint8_t kind)
{
    MasterServerInterface* master = GetMasterServerInterfacePtr();
    const RakNet::SystemAddress& sender = packet.systemAddress;
    // False when no master server interface exists, so the branches that require `fromMaster` may
    // use `master` without another null check.
    const bool fromMaster = master != nullptr && sender == master->GetAddress();
    switch (kind)
    {
    case RakNet::ID_CONNECTION_REQUEST_ACCEPTED:
        if (!fromMaster)
            return PacketOutcome::kNotMine;
        master->ProcessPacket(packet);
        return PacketOutcome::kHandled;
    case RakNet::ID_CONNECTION_ATTEMPT_FAILED:
        // Only a server reports this failure here; on a client the packet is passed on.
        if (!fromMaster || !manager.IsServer())
            return PacketOutcome::kNotMine;
        manager.NetError("The connection request to master server at %s failed. Are you sure it can be connected to?",
                         sender.ToString().c_str());
        master->ClearFlags();
        manager.SendToAll(kOnFailedToConnectToMasterServer, RakNet::ID_CONNECTION_ATTEMPT_FAILED);
        return PacketOutcome::kHandled;
    case RakNet::ID_DISCONNECTION_NOTIFICATION:
    case RakNet::ID_CONNECTION_LOST:
        if (fromMaster)
        {
            manager.NetLog("Lost connection to master server, reconnecting and resending host info");
            // The flags are cleared before the host update is sent again, so the update does not
            // start from the state of the lost connection.
            master->ClearFlags();
            master->SendHostUpdate();
            return PacketOutcome::kHandled;
        }
        // The connections a redirect closed.
        if (manager.IsServer() &&
            (sender == manager.GetOldMasterServerAddress() || sender == manager.GetOldFacilitatorAddress()))
            return PacketOutcome::kHandled;
        return PacketOutcome::kNotMine;
    case kDatabaseQueryReply:
    case kDatabaseUnknownTable:
    case kDatabaseIncorrectPassword:
    case kMasterServerRowID:
    case kMasterServerHostList:
    case kMasterServerRedirect:
        // These kinds have no other use here, so a wrong sender ends in an error and kHandled
        // rather than kNotMine. That keeps a reply from another peer out of ProcessPacket and
        // RedirectHostUpdates.
        if (master == nullptr)
            return PacketOutcome::kNotMine;
        if (!fromMaster)
        {
            manager.NetError("Ignored master server message %d from %s, which is not the master server", kind,
                             sender.ToString().c_str());
            return PacketOutcome::kHandled;
        }
        if (kind == kMasterServerRedirect)
            master->RedirectHostUpdates(packet);
        else
            master->ProcessPacket(packet);
        return PacketOutcome::kHandled;
    default:
        return PacketOutcome::kNotMine;
    }
}

void NetworkServices::Disconnecting(NetworkManager& manager)
{
    if (MasterServerInterface* master = GetMasterServerInterfacePtr())
        master->ManagerDisconnecting();
}

// The second step of the proxy handshake, run once the proxy accepts the connection. A server asks
// for a relay port and gets its reply in ProxyAnswered; a client names the server it wants to
// reach.
void NetworkServices::ProxyAccepted(NetworkManager& manager)
{
    const RakNet::SystemAddress& proxy = manager.GetProxyAddress();
    RakNet::BitStream message;
    if (manager.IsServer())
    {
        message.WriteTyped<uint8_t>(kProxyServerInit);
        message.WriteTyped<int32_t>(kProxyProtocolVersion);
        if (!manager.GetPeer().Send(&message, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, proxy, false))
            manager.NetError("Failed to send server init to proxy server.");
        else
            manager.NetLog("Sending init req. to proxy server at %s", proxy.ToString().c_str());
        return;
    }
    const std::string& password = manager.GetServerPassword();
    // The order of the writes is the message format: kind, version, server address, password flag,
    // optional length and password, NAT flag, and the version once more. The reader has to follow
    // the same order.
    message.WriteTyped<uint8_t>(kProxyClientInit);
    message.WriteTyped<int32_t>(kProxyProtocolVersion);
    NetworkManager::WriteSystemAddress(message, manager.GetServerAddress());
    // The flag tells the reader whether a length and password follow. An empty password takes this
    // one bit and nothing else.
    message.WriteBit(!password.empty());
    if (!password.empty())
    {
        message.WriteTyped<uint32_t>(uint32_t(password.size()));
        message.Write(password.data(), uint32_t(password.size()));
    }
    message.WriteBit(manager.GetUseNat());
    message.WriteTyped<int32_t>(kProxyProtocolVersion);
    if (!manager.GetPeer().Send(&message, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, proxy, false))
        manager.NetError("Failed to send client init to server.");
    manager.NetLog("Sending init req. to %s, relayed through proxy", manager.GetServerAddress().ToString().c_str());
}

void NetworkServices::ProxyAnswered(NetworkManager& manager, RakNet::Packet& packet)
{
    const RakNet::SystemAddress& sender = packet.systemAddress;
    // The answer changes the relay port and raises an event, so it counts only on a server with
    // the proxy on, and only from the proxy's address.
    if (!manager.IsServer() || !manager.GetUseProxy() || sender != manager.GetProxyAddress())
    {
        manager.NetError("Ignored a proxy answer from %s, which is not the proxy in use", sender.ToString().c_str());
        return;
    }
    RakNet::BitStream& in = manager.BeginEngineMessage(packet);
    int32_t version = 0;
    uint16_t relayPort = 0;
    // 48 bits are the 32 of the version plus the 16 of the port. The test is exact, so a longer
    // answer is refused as well as a shorter one.
    if (in.GetNumberOfUnreadBits() != 48 || !in.ReadTyped(version) || !in.ReadTyped(relayPort))
    {
        manager.NetError("Proxy answer from %s is malformed", sender.ToString().c_str());
        return;
    }
    manager.NetLogFull("Proxy version %d", version);
    // Port 0 means that the proxy had no port to give. The initialized event is sent either way,
    // with -2 when there is a relay port and -1 when there is none.
    if (relayPort != 0)
    {
        manager.SetRelayPort(relayPort);
        manager.NetLogFull("Successfully initialized relay service from proxy server. Using port %u.",
                           unsigned(relayPort));
        manager.SendToAll(kOnServerInitialized, -2);
        return;
    }
    manager.NetLogFull("Failed to initialize relay service from proxy server. No available ports reported.");
    manager.SendToAll(kOnServerInitialized, -1);
}

// Unwraps a client's message that came through the proxy and handles it as if the client had sent
// it directly, using the client's address in place of the proxy's.
void NetworkServices::RelayedMessage(NetworkManager& manager, RakNet::Packet& packet)
{
    const RakNet::SystemAddress& sender = packet.systemAddress;
    if (!manager.IsServer() || !manager.GetUseProxy() || sender != manager.GetProxyAddress())
    {
        manager.NetError("Ignored a relayed message from %s, which is not the proxy in use", sender.ToString().c_str());
        return;
    }
    RakNet::BitStream& in = manager.BeginEngineMessage(packet);
    RakNet::SystemAddress client;
    // Seven bytes are the kind plus the six of the client address. Without a timestamp the inner
    // message starts at byte 7, so a 20-byte packet carries 13 inner bytes; with the outer
    // timestamp it starts at 16.
    const uint32_t inner = MessageStart(packet) + 7;
    // The `<=` demands at least one inner byte, which makes reading data[0] below valid.
    if (!NetworkManager::ReadSystemAddress(in, client) || packet.length <= inner)
    {
        manager.NetError("Relayed message from %s is cut short", sender.ToString().c_str());
        return;
    }
    const unsigned char* data = packet.data + inner;
    const uint32_t length = packet.length - inner;
    // The inner message can have a timestamp prefix of its own, and its kind then stands at index
    // 9. The length test keeps that read inside the packet.
    const uint8_t innerKind = data[0] == RakNet::ID_TIMESTAMP && length > 9 ? data[9] : data[0];
    // A join request has to be handled before the player lookup, because a client that is still
    // joining has no record to find.
    if (data[0] == kRequestClientInit)
    {
        uint8_t skipped = 0;
        in.ReadTyped(skipped); // the stream now stands at the join request's fields
        manager.ServerClientInit(packet, client);
        return;
    }
    // The player must have joined through the proxy. An address that belongs to a directly
    // connected player is refused, so relayed traffic cannot act for that player.
    const PlayerRecord* record = manager.FindPlayerByAddress(client);
    if (record == nullptr || !record->relayed)
    {
        manager.NetError("Relayed message %d for %s, which is no relayed player", int(innerKind),
                         client.ToString().c_str());
        return;
    }
    switch (innerKind)
    {
    case RakNet::ID_DISCONNECTION_NOTIFICATION:
    case RakNet::ID_CONNECTION_LOST:
        // The player ID is logged first, because the disconnect call below may change the player
        // records that `record` points into.
        manager.NetLog("A client has disconnected from this server. Player ID %d, IP %s", record->playerID,
                       client.ToString().c_str());
        manager.ClientConnectionDisconnected(client);
        break;
    case RakNet::ID_RPC:
    {
        // `data` still includes any inner timestamp, so the kit sees the whole RPC message, with
        // the client as its sender.
        const std::string error = manager.GetPeer().HandleRPCPacket(data, length, client);
        if (!error.empty())
            manager.NetError("%s", error.c_str());
        break;
    }
    case kStateUpdate:
    case kInitialStateUpdate:
    {
        // ReceiveStateUpdate takes no stream, so the manager's engine stream is emptied and
        // refilled with the inner message alone. Otherwise it would still hold the proxy kind and
        // client address in front.
        RakNet::BitStream& state = manager.BeginEngineMessage(packet);
        state.Reset();
        state.Write(reinterpret_cast<const char*>(data), length);
        manager.ReceiveStateUpdate(client);
        break;
    }
    default:
        manager.NetError("Unhandled relayed message %d from %s", int(innerKind), client.ToString().c_str());
        break;
    }
}

// Builds by hand the RPC message that the kit would otherwise send itself. True means only that
// the peer accepted it for sending.
bool NetworkServices::SendRPCThroughProxy(NetworkManager& manager, const char* name, RakNet::BitStream& parameters,
                                          uint8_t proxyKind, const RakNet::SystemAddress& destination,
                                          const RakNet::Time* timestamp)
{
    // The length is written as one byte, so 255 characters is the limit. A null, empty or longer
    // name returns false without a log line.
    const size_t nameLength = name != nullptr ? std::strlen(name) : 0;
    if (nameLength == 0 || nameLength > 255)
        return false;
    // The kit's RPC message behind the proxy prefix, as the far side's kit reads it.
    RakNet::BitStream message;
    message.WriteTyped<uint8_t>(proxyKind);
    NetworkManager::WriteSystemAddress(message, destination);
    if (timestamp != nullptr)
    {
        // The timestamp goes behind the proxy prefix and in front of ID_RPC, which makes it part
        // of the inner message.
        message.WriteTyped<uint8_t>(RakNet::ID_TIMESTAMP);
        message.WriteTyped<uint64_t>(uint64_t(*timestamp));
    }
    message.WriteTyped<uint8_t>(RakNet::ID_RPC);
    message.WriteTyped<uint8_t>(uint8_t(nameLength));
    message.Write(name, uint32_t(nameLength));
    // The count is in bits, while the data is written as whole bytes. For a four-letter name, no
    // timestamp and 10 bits of arguments, the message is 7 + 1 + 1 + 4 + 4 + 2 = 19 bytes.
    message.WriteTyped<uint32_t>(parameters.GetNumberOfBitsUsed());
    message.Write(reinterpret_cast<const char*>(parameters.GetData()), parameters.GetNumberOfBytesUsed());
    return manager.GetPeer().Send(&message, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0,
                                  manager.GetProxyAddress(), false);
}

void NetworkServices::NatFailure(NetworkManager& manager, RakNet::Packet& packet, uint8_t kind)
{
    const uint32_t start = MessageStart(packet);
    const std::string facilitator = manager.GetFacilitatorAddress().ToString();
    // The punch-through's reports come from the facilitator in use, and only while NAT is on.
    if (!manager.GetUseNat() || packet.systemAddress != manager.GetFacilitatorAddress())
    {
        manager.NetError("Ignored NAT message %d from %s, which is not the facilitator in use", int(kind),
                         packet.systemAddress.ToString().c_str());
        return;
    }
    // This kind carries one byte after the message kind: nonzero on the side that started the
    // attempt. Only that side raises the failed-to-connect event; the receiving side just logs.
    if (kind == kNatPunchthroughFailed)
    {
        // Two bytes are needed from `start`: the message kind and the flag read below.
        if (packet.length < start + 2)
        {
            manager.NetError("NAT message %d from %s is cut short", int(kind), packet.systemAddress.ToString().c_str());
            return;
        }
        const std::string target = packet.guid.ToString();
        if (packet.data[start + 1] != 0)
        {
            manager.NetError("Initiating NAT punchthrough attempt to target %s failed\n", target.c_str());
            manager.SendToAll(kOnFailedToConnect, kind);
        }
        else
            manager.NetError("Receiving NAT punchthrough attempt from target %s failed\n", target.c_str());
        return;
    }
    RakNet::BitStream& in = manager.BeginEngineMessage(packet);
    uint64_t guid = 0;
    // The other two kinds name their target in the message body as a 64-bit GUID, whereas the
    // failed kind uses the packet's own GUID. Extra bytes after it are tolerated.
    if (in.GetNumberOfUnreadBits() < 64 || !in.ReadTyped(guid))
    {
        manager.NetError("NAT message %d from %s is cut short", int(kind), packet.systemAddress.ToString().c_str());
        return;
    }
    RakNet::RakNetGUID target;
    target.g = guid;
    if (kind == kNatTargetNotConnected)
        manager.NetError("NAT target %s not connected to NAT facilitator %s\n", target.ToString().c_str(),
                         facilitator.c_str());
    else
        manager.NetError("Connection to target %s lost\n", target.ToString().c_str());
    manager.SendToAll(kOnFailedToConnect, kind);
}

// --- NAT punch-through -------------------------------------------------------------------------

void NetworkServices::Attached(NetworkManager& manager)
{
    // This class owns the client and the manager receives only a plain pointer, so the client has
    // to live as long as it is registered there.
    m_Nat.reset(new RakNet::NatPunchthroughClient());
    manager.SetNatPunchthroughPlugin(m_Nat.get());
}

// Expects a facilitator address that is already resolved. True means that the request was started;
// the acceptance arrives in HandlePacket.
bool NetworkServices::ConnectToFacilitator(NetworkManager& manager)
{
    const RakNet::SystemAddress& facilitator = manager.GetFacilitatorAddress();
    m_Nat->SetFacilitator(facilitator);
    return manager.GetPeer().Connect(facilitator.ToString(false).c_str(), facilitator.port, nullptr, 0, 0, 12, 500, 0);
}

// The first half of a NAT connect: it restarts the peer and calls the facilitator. HandlePacket
// then asks for the server, and NatSucceeded makes the real connection.
int32_t NetworkServices::ConnectViaNat(NetworkManager& manager, const RakNet::RakNetGUID& server, int32_t clientPort,
                                       const std::string& password)
{
    manager.SetUseNat(true);
    manager.Disconnect(200, true);
    // Cleared early, so that a failure further down does not leave an older attempt pending.
    m_NatPending = false;
    RakNet::SocketDescriptor descriptor(uint16_t(clientPort), nullptr);
    // The descriptor above was built from a narrowed port, but the range test comes first and
    // keeps Startup from using it when the port does not fit in 16 bits.
    if (clientPort < 0 || clientPort > 0xFFFF || !manager.GetPeer().Startup(2, 1, &descriptor, 1))
    {
        manager.NetError("Failed to initialize network connection before connecting.");
        return kCreateSocketOrThreadFailure;
    }
    // Used for the connection to the server once the way is open.
    manager.SetServerPassword(password);
    if (!ResolveFacilitatorAddress(manager, true))
        return kCreateSocketOrThreadFailure;
    const std::string facilitator = manager.GetFacilitatorAddress().ToString();
    if (!ConnectToFacilitator(manager))
    {
        manager.NetError("Failed to connect to NAT facilitator at %s\n", facilitator.c_str());
        return kCreateSocketOrThreadFailure;
    }
    manager.NetLog("Sent connect request to facilitator at %s\n", facilitator.c_str());
    // The target and the flag are set only after the request has gone out. HandlePacket needs both
    // when the facilitator accepts.
    manager.GetNatServerGUID() = server;
    m_NatPending = true;
    return kNoError;
}

void NetworkServices::NatSucceeded(NetworkManager& manager, RakNet::Packet& packet)
{
    const uint32_t start = MessageStart(packet);
    const std::string sender = packet.systemAddress.ToString();
    if (packet.length < start + 2)
    {
        manager.NetError("NAT message 74 from %s is cut short", sender.c_str());
        return;
    }
    // A zero flag marks the side that was contacted. A server has nothing to open there and waits
    // for the client, which gets the nonzero flag and connects below.
    if (packet.data[start + 1] == 0)
    {
        if (!manager.GetUseNat() || !manager.IsServer())
        {
            manager.NetError("Ignored a NAT punch-through report from %s", sender.c_str());
            return;
        }
        manager.NetLog("Successfully accepted NAT punchthrough connection from %s\n", sender.c_str());
        return;
    }
    // Only the server this peer asked for opens the way; a connected peer cannot pose as it (the
    // kit fixes each connection's GUID in its handshake).
    if (!manager.GetUseNat() || !m_NatPending || packet.guid != manager.GetNatServerGUID())
    {
        manager.NetError("Ignored a NAT punch-through report from %s", sender.c_str());
        return;
    }
    // Cleared before connecting, so a repeated report is ignored and one attempt leads to one
    // connection.
    m_NatPending = false;
    manager.NetLog("Successfully performed NAT punchthrough to %s\n", sender.c_str());
    // The report's sender address is the one the punch-through opened, so it becomes the server
    // address. The password is the one ConnectViaNat stored.
    manager.SetServerAddress(packet.systemAddress);
    const std::string& password = manager.GetServerPassword();
    if (!manager.GetPeer().Connect(packet.systemAddress.ToString(false).c_str(), packet.systemAddress.port,
                                   password.c_str(), int(password.size()), 0, 12, 500, 0))
        manager.NetError("Failed to connect. This is caused by an incorrect parameters, internal error or too many "
                         "existing connections.");
}

void NetworkServices::ChangeFacilitator(NetworkManager& manager, const RakNet::SystemAddress& facilitator)
{
    RakNet::SystemAddress& current = manager.GetFacilitatorAddress();
    RakNet::RakPeerInterface& peer = manager.GetPeer();
    // Has to be read before the connection is closed, because afterwards it no longer tells
    // whether there was one to replace.
    const bool connected = peer.IsConnected(current);
    peer.CloseConnection(current, true);
    // MasterServerPacket uses the old address to swallow the closed connection's notification on a
    // server. `current` refers to the manager's own field, so it must be saved before the next
    // line overwrites it.
    manager.GetOldFacilitatorAddress() = current;
    current = facilitator;
    m_Nat->SetFacilitator(facilitator);
    // A new connection is made only if the old facilitator was connected; otherwise just the
    // address changes.
    if (connected && !peer.Connect(facilitator.ToString(false).c_str(), facilitator.port, nullptr, 0, 0, 12, 500, 0))
        manager.NetError("Internal problem connecting to new facilitator address");
}

// --- The connection tester ---------------------------------------------------------------------

int32_t NetworkServices::TestConnection(NetworkManager& manager, bool natTest, bool force)
{
    // -1 stands for no result yet. Any other value is returned as it is unless the caller forces a
    // new test.
    if (manager.GetTestResult() != -1 && !force)
        return manager.GetTestResult();
    if (m_Tester == nullptr)
    {
        if (!ResolveConnTesterAddress(manager))
        {
            // The failure is stored as a result, so later calls return -2 without trying to
            // resolve again until `force` is set.
            manager.SetTestResult(-2);
            return -2;
        }
        m_Tester.reset(new ConnectionTester(manager.GetConnTesterAddress()));
    }
    manager.SetTestResult(m_Tester->RunTest(manager, natTest));
    return manager.GetTestResult();
}

void NetworkServices::Update(NetworkManager& manager)
{
    // Takes over the tester's current result on each call. Without a tester, the manager's result
    // is left alone.
    if (m_Tester != nullptr)
        manager.SetTestResult(m_Tester->Update(manager));
}

void NetworkServices::ConnTesterAddressChanged(NetworkManager& manager)
{
    // Creating the tester here means that TestConnection will skip its own resolving step and use
    // the address as it was given.
    if (m_Tester == nullptr)
        m_Tester.reset(new ConnectionTester(manager.GetConnTesterAddress()));
    else
        m_Tester->SetAddress(manager.GetConnTesterAddress());
}

void NetworkServices::Reset(NetworkManager& manager)
{
    // The next test builds a new tester from the manager's address. The punch-through client
    // stays, since the manager was given a pointer to it.
    m_Tester.reset();
}
