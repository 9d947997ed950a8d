// NetworkManager: start-up, the player table, the packet loop, RPCs and their buffer, view-ID
// batches. Main thread.
#include "Runtime/Network/NetworkManager.h"

#include "External/netkit/RakPeer.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

// Runs one multiplayer session over a single kit peer. NetworkUpdate pulls the frame's packets,
// offers each to the outside services and then to HandlePacket, which routes joins, state updates,
// RPCs and disconnects, and afterwards sends this peer's own view states. A server is kServer from
// InitializeServer on and adds a player record per join request; a client stays kDisconnected
// until the server's init message brings its player ID and view-ID batches. The handlers share the
// player table, the view lists, m_Stream and the RPC buffer, and judge a sender by m_ServerAddress
// or the player table. Disconnect clears the session part of that state, so InitializeServer and
// Connect run it first.
ORVIK_IMPLEMENT_CLASS(NetworkManager);
ORVIK_IMPLEMENT_TRANSFER(NetworkManager);

namespace
{
const char kManagerSource[] = "Runtime/Network/NetworkManager";
const char kRequestViewIDBatch[] = "__RPCRequestViewIDBatch";
const char kReceiveViewIDBatch[] = "__RPCReceiveViewIDBatch";
const char kNetworkInstantiate[] = "__RPCNetworkInstantiate";
const char kNetworkDestroy[] = "__RPCNetworkDestroy";
const uint32_t kAllGroups = 0xFFFFFFFFu;
const int32_t kProtocolVersion = 1;
const double kHostListPatienceSeconds = 5.0;
const uint8_t kProxyFromClient = 133;
const uint8_t kProxyFromServer = 134;

// The group's bit; false for groups that address none (32 and above, after modulo 256).
bool GroupBit(int32_t group, uint32_t& bit)
{
    // Group 3 gives bit value 8; 259 is 3 after the mask and gives the same bit; 40 stays 40 and
    // -1 becomes 255, so both address none. The range test must precede the shift, because
    // shifting a 32-bit value by 32 or more is undefined.
    const uint32_t g = uint32_t(group) & 0xFFu;
    if (g >= 32)
        return false;
    bit = 1u << g;
    return true;
}

bool HasGroup(uint32_t mask, int32_t group)
{
    // The variable has no start value: the && reads it only after GroupBit has set it. A group
    // that addresses no bit therefore counts as disabled in any mask, even kAllGroups.
    uint32_t bit;
    return GroupBit(group, bit) && (mask & bit) != 0;
}

void SetGroup(uint32_t& mask, int32_t group, bool enabled)
{
    // A group that addresses no bit leaves the mask as it was. Disabling group 1 in mask 10
    // (groups 1 and 3) gives 10 & ~2 = 8, so group 3 stays enabled.
    uint32_t bit;
    if (!GroupBit(group, bit))
        return;
    mask = enabled ? mask | bit : mask & ~bit;
}

// The manager that owns a kit peer, for the kit's RPC handlers (two managers may share a test
// process).
std::vector<std::pair<RakNet::RakPeerInterface*, NetworkManager*>>& PeerOwners()
{
    // A function-local static is built on its first use, so the list exists whenever the first
    // manager is constructed. The constructor adds a manager's pair and the destructor removes it;
    // lookups walk the list linearly.
    static std::vector<std::pair<RakNet::RakPeerInterface*, NetworkManager*>> s_Owners;
    return s_Owners;
}

NetworkManager* OwnerOf(RakNet::RakPeerInterface* peer)
{
    for (const auto& entry : PeerOwners())
        if (entry.first == peer)
            return entry.second;
    return nullptr;
}

void LogFormatted(int mode, const char* format, va_list args)
{
    // A message longer than 2047 characters is cut; vsnprintf still terminates it within the
    // buffer.
    char buffer[2048];
    vsnprintf(buffer, sizeof(buffer), format, args);
    ORVIK_LOG_FROM(buffer, mode, kManagerSource);
}
} // namespace

// The kit calls plain functions and passes no manager, so each handler finds its manager from the
// peer that received the call. A peer without an owner entry gets null from OwnerOf and the call
// is dropped.
struct NetworkManager::Handlers
{
    static void RequestViewIDBatch(RakNet::RPCParameters* parameters)
    {
        if (NetworkManager* manager = OwnerOf(parameters->recipient))
            manager->RPCRequestViewIDBatch(*parameters);
    }
    static void ReceiveViewIDBatch(RakNet::RPCParameters* parameters)
    {
        if (NetworkManager* manager = OwnerOf(parameters->recipient))
            manager->RPCReceiveViewIDBatch(*parameters);
    }
    static void NetworkInstantiate(RakNet::RPCParameters* parameters)
    {
        if (NetworkManager* manager = OwnerOf(parameters->recipient))
            manager->RPCNetworkInstantiate(*parameters);
    }
    static void NetworkDestroy(RakNet::RPCParameters* parameters)
    {
        if (NetworkManager* manager = OwnerOf(parameters->recipient))
            manager->RPCNetworkDestroy(*parameters);
    }
};

// The names are the keys of the serialized data, so renaming one loses the stored value. The
// reverse map m_PrefabToAsset is not transferred; AfterLoad derives it.
template <class TransferFunction> void NetworkManager::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_Sendrate, "m_Sendrate");
    transfer.Transfer(m_AssetToPrefab, "m_AssetToPrefab");
}

NetworkManager::NetworkManager(BaseAllocator* allocator, ObjectCreationMode mode) : Super(allocator, mode)
{
    m_Peer = RakNet::RakNetworkFactory::GetRakPeerInterface();
    // The pair must be in the list before an RPC can arrive, since the static handlers reach this
    // manager through it alone.
    PeerOwners().emplace_back(m_Peer, this);
    m_Peer->RegisterAsRemoteProcedureCall(kRequestViewIDBatch, &Handlers::RequestViewIDBatch);
    m_Peer->RegisterAsRemoteProcedureCall(kReceiveViewIDBatch, &Handlers::ReceiveViewIDBatch);
    m_Peer->RegisterAsRemoteProcedureCall(kNetworkInstantiate, &Handlers::NetworkInstantiate);
    m_Peer->RegisterAsRemoteProcedureCall(kNetworkDestroy, &Handlers::NetworkDestroy);
    // Script RPC names known so far are registered here; a name that turns up later reaches
    // existing peers through RegisterRPCWithEveryManager. Together they keep the peers' name
    // tables alike whichever came first, the manager or the name.
    for (const std::string& name : NetworkView::GetRegisteredRPCNames())
        m_Peer->RegisterAsRemoteProcedureCall(name.c_str(), &NetworkView::ReceiveRPC);
    m_Peer->SetOccasionalPing(true);
    m_OwnServices = CreateNetworkOutsideServices();
    m_OutsideServices = m_OwnServices.get();
    m_OwnServices->Attached(*this);
    // Disconnect doubles as the initializer of the session fields (player ID -1, no groups, no
    // server address). It runs last because it uses the peer and tells the services, so both must
    // be in place.
    Disconnect(0, true);
}

NetworkManager::~NetworkManager()
{
    // Views outliving their manager find no lists to leave.
    for (NetworkView* view : m_SyncViews)
        view->m_ListedIn = nullptr;
    for (NetworkView* view : m_NonSyncViews)
        view->m_ListedIn = nullptr;
    for (NetworkView* view : m_AllViews)
        view->m_AllViewsOf = nullptr;
    SetUseNat(false); // the plug-in belongs to the services
    m_OutsideServices = nullptr;
    m_OwnServices.reset();
    // The peer goes after the plug-in is detached and the services are gone, so neither is left
    // attached to a destroyed peer by this manager.
    RakNet::RakNetworkFactory::DestroyRakPeerInterface(m_Peer);
    std::vector<std::pair<RakNet::RakPeerInterface*, NetworkManager*>>& owners = PeerOwners();
    // The entry is matched by manager, not by peer, because m_Peer no longer points to a live peer
    // here.
    owners.erase(std::remove_if(owners.begin(), owners.end(), [this](const auto& e) { return e.second == this; }),
                 owners.end());
    // Each queued ping still holds the reference StartPing took. The ping being run has already
    // left the queue in StartNextPing, so this loop does not touch it; the wait below covers its
    // thread.
    for (PingTime* ping : m_PingQueue)
        ping->Release();
    m_PingQueue.clear();
    m_PingThread.WaitForExit(true);
}

void NetworkManager::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    // Instantiate looks a prefab up by instance ID, the opposite direction of the loaded map.
    // Clearing first matters on a reload, because emplace would keep entries of prefabs that are
    // gone.
    m_PrefabToAsset.clear();
    for (const auto& entry : m_AssetToPrefab)
        m_PrefabToAsset.emplace(entry.second.GetInstanceID(), entry.first); // the first GUID of a prefab stays
}

// The debug level sets what is logged: below 0 nothing, 0 errors, 1 also NetLog, 2 and above also
// NetLogFull. The level is tested before formatting, but the arguments are evaluated by the caller
// regardless.
void NetworkManager::NetError(const char* format, ...) const
{
    if (m_DebugLevel < 0)
        return;
    va_list args;
    va_start(args, format);
    LogFormatted(kLogModeError, format, args);
    va_end(args);
}

void NetworkManager::NetLog(const char* format, ...) const
{
    if (m_DebugLevel < 1)
        return;
    va_list args;
    va_start(args, format);
    LogFormatted(kLogModeLog, format, args);
    va_end(args);
}

void NetworkManager::NetLogFull(const char* format, ...) const
{
    if (m_DebugLevel < 2)
        return;
    va_list args;
    va_start(args, format);
    LogFormatted(kLogModeLog, format, args);
    va_end(args);
}

void NetworkManager::SendToAll(const MessageIdentifier& message, int argument)
{
    SendNetworkMessageToAll(message, argument);
}

void NetworkManager::SendToAllNoArgument(const MessageIdentifier& message)
{
    SendNetworkMessageToAllNoArg(message);
}

// --- Starting and stopping ---------------------------------------------------------------------

int32_t NetworkManager::InitializeServer(int32_t connections, int32_t listenPort, bool useNat)
{
    // The false keeps the peer's security and incoming password, so both can be set before the
    // server starts. Connect passes true and drops them.
    Disconnect(200, false);
    m_MaxConnections = connections;
    SetUseNat(useNat);
    // The clamp leaves room for the two extra slots added for Startup: 32 connections give 34
    // slots, while 70000 is cut to 65533 and gives 65535, the largest 16-bit value. A negative
    // count becomes 0 incoming and 2 slots.
    const uint16_t incoming = uint16_t(std::min(std::max(connections, 0), 0xFFFF - 2));
    RakNet::SocketDescriptor descriptor(uint16_t(listenPort), nullptr);
    // The descriptor above already holds the port cut to 16 bits, so the range is tested on the
    // original value: 65537 would otherwise open port 1. The test comes before Startup, so a bad
    // port opens nothing.
    if (listenPort < 0 || listenPort > 0xFFFF || !m_Peer->Startup(uint16_t(incoming + 2), 1, &descriptor, 1))
    {
        NetError("Failed to initialize network interface. Is the listen port already in use?");
        return kCreateSocketOrThreadFailure;
    }
    m_Peer->SetMaximumIncomingConnections(incoming);
    m_PlayerID = 0;
    m_SendingGroups = kAllGroups;
    m_HighestPlayerID = 0;
    // The server is player 0 and takes its first batch directly from its own allocator, with no
    // request over the network. Clear must come before the batch is allocated, as it sets the
    // batch size of 50.
    m_ViewIDAllocator.Clear(50, m_MinimumViewIDs, 0, -1);
    m_ViewIDAllocator.FeedAvailableBatchOnServer(m_ViewIDAllocator.AllocateBatch(0));
    m_PeerType = kServer;
    NetLog("Running as server. Player ID is 0.");
    // A true result means the services take over from here, and kOnServerInitialized is not sent
    // by this method. The caller still gets kNoError.
    if (m_OutsideServices != nullptr && m_OutsideServices->ServerStarted(*this))
        return kNoError;
    SendToAll(kOnServerInitialized, 0);
    return kNoError;
}

// Success means that the attempt has begun. The outcome arrives as a packet later, and the session
// counts as a client's only after ClientInitReceived.
int32_t NetworkManager::Connect(const std::string& host, int32_t port, int32_t clientPort, const std::string& password)
{
    Disconnect(200, true);
    RakNet::SocketDescriptor descriptor(uint16_t(clientPort), nullptr);
    if (clientPort < 0 || clientPort > 0xFFFF || !m_Peer->Startup(2, 1, &descriptor, 1))
    {
        NetError("Failed to initialize network connection before connecting.");
        return kCreateSocketOrThreadFailure;
    }
    return ConnectPeer(host, port, password);
}

// Shared by Connect and by the pong case of HandlePacket. The peer must be started already;
// neither Startup nor Disconnect happens here.
int32_t NetworkManager::ConnectPeer(const std::string& host, int32_t port, const std::string& password)
{
    SetUseNat(false);
    if (m_UseProxy)
    {
        if (m_OutsideServices != nullptr)
            return m_OutsideServices->ConnectThroughProxy(*this, host, port, password);
        NetError("Failed to connect to proxy server at %s\n", m_ProxyAddress.ToString(false).c_str());
        return kCreateSocketOrThreadFailure;
    }
    // Port 0 is refused here although the local client port may be 0: a remote target needs a real
    // port, while a local 0 lets the system choose one.
    if (port <= 0 || port > 0xFFFF ||
        !m_Peer->Connect(host.c_str(), uint16_t(port), password.c_str(), int(password.size()), 0, 12, 500, 0))
    {
        NetError("Failed to connect. This is caused by an incorrect parameters, internal error or too many existing "
                 "connections.");
        return kIncorrectParameters;
    }
    NetLog("Running as client. No player ID set yet.");
    return kNoError;
}

int32_t NetworkManager::ConnectToHostList(const std::vector<std::string>& hosts, int32_t port, int32_t clientPort,
                                          const std::string& password)
{
    // A single host needs no probing and goes straight to Connect. With several, each is pinged,
    // and the first pong from one of them decides the address to connect to.
    if (hosts.size() == 1)
        return Connect(hosts.front(), port, clientPort, password);
    if (hosts.empty())
    {
        NetError("Empty host IP list given in Connect\n");
        return kEmptyConnectTarget;
    }
    // Kept for the connection attempt that follows a pong, which happens in a later NetworkUpdate,
    // when this argument no longer exists.
    if (!password.empty())
        m_ServerPassword = password;
    for (const std::string& host : hosts)
    {
        if (host.empty())
            continue;
        // The first usable entry starts the peer and later ones find it active, so Startup is not
        // repeated for each host.
        if (!m_Peer->IsActive())
        {
            RakNet::SocketDescriptor descriptor(uint16_t(clientPort), nullptr);
            if (clientPort < 0 || clientPort > 0xFFFF || !m_Peer->Startup(2, 1, &descriptor, 1))
            {
                NetError("Failed to initialize network connection before connecting.");
                return kCreateSocketOrThreadFailure;
            }
        }
        RakNet::SystemAddress target;
        // The parsed address is remembered so that the pong's sender can be compared with it. A
        // host that does not parse, or a port outside 1 to 65535, is neither remembered nor
        // pinged.
        if (port > 0 && port <= 0xFFFF && target.SetBinaryAddress(host.c_str()))
        {
            target.port = uint16_t(port);
            m_HostListPinged.push_back(target);
            m_Peer->Ping(host.c_str(), uint16_t(port), false);
        }
        // Set even when this host was not pinged: if no pong comes, NetworkUpdate reports the
        // failed connection after the patience time instead of leaving the script waiting.
        m_HostListPending = true;
        m_HostListTime = GetElapsedTimeInSeconds();
    }
    return kNoError;
}

// Ends whatever runs and also serves as the reset before a new session. It may be called while
// disconnected; then the script message is skipped and the fields are simply set again.
void NetworkManager::Disconnect(uint32_t blockDurationMs, bool resetParameters)
{
    // The message goes first, while the player table, the player ID and the peer type still
    // describe the session that is ending.
    if (m_PeerType == kServer || m_PeerType == kClient)
        SendToAll(kOnDisconnectedFromServer, RakNet::ID_DISCONNECTION_NOTIFICATION);
    // The services hear of it before the peer shuts down, so what they still have to send or
    // detach finds a running peer.
    if (m_OutsideServices != nullptr)
        m_OutsideServices->Disconnecting(*this);
    m_Peer->Shutdown(blockDurationMs);
    if (resetParameters)
    {
        m_Peer->DisableSecurity();
        m_Peer->SetIncomingPassword(nullptr, 0);
    }
    m_Players.clear();
    m_PeerType = kDisconnected;
    m_MessageQueueRunning = true;
    m_SendingGroups = 0;
    m_LevelPrefix = 0;
    m_BufferedRPCs.clear();
    m_ServerAddress = RakNet::UNASSIGNED_SYSTEM_ADDRESS;
    m_ServerPassword.clear();
    m_PlayerID = -1;
    m_HighestPlayerID = 0;
    m_HostListPending = false;
    m_HostListPinged.clear();
    // With -1 the next send is due at once for rates above 1 per second: at rate 15, -1 + 0.067 is
    // below the current time, which is not negative.
    m_LastSendTime = -1.0f;
    m_UsedPlayerSlots.clear();
    // The views outlive the session. Without this a new player in a reused slot would be taken for
    // one that already has the initial state.
    for (NetworkView* view : m_AllViews)
        view->ClearInitialStateSent();
}

// Asks the peer to close the link and leaves m_Players as it is; the record goes when
// ClientConnectionDisconnected runs. An unknown player logs an error and nothing is closed.
void NetworkManager::CloseConnection(int32_t player, bool sendNotification)
{
    const RakNet::SystemAddress address = GetSystemAddress(player);
    if (address == RakNet::UNASSIGNED_SYSTEM_ADDRESS)
    {
        NetError("Couldn't close connection because the player is not connected.");
        return;
    }
    m_Peer->CloseConnection(address, sendNotification);
}

void NetworkManager::SetMaxConnections(int32_t connections)
{
    if (connections == -1)
    {
        const unsigned count = m_Peer->NumberOfConnections();
        m_Peer->SetMaximumIncomingConnections(uint16_t(count));
        m_MaxConnections = int32_t(count) - 2;
        return;
    }
    m_Peer->SetMaximumIncomingConnections(uint16_t(std::min(std::max(connections, 0) + 2, 0xFFFF)));
    m_MaxConnections = connections;
}

void NetworkManager::ResetNetworkState()
{
    // The state is reset only when the application is about to quit. Without an input manager, or
    // with no quit pending, a running session goes on untouched.
    InputManager* input = dynamic_cast<InputManager*>(GetGameManagerIfExists(ManagerContext::kInputManager));
    if (input == nullptr || !input->ShouldQuit())
        return;
    Disconnect(100, true);
    m_MinimumViewIDs = 100;
    m_ViewIDAllocator.SetMinimumFreeIDs(100);
    SetUseNat(false);
    if (m_OutsideServices != nullptr)
        m_OutsideServices->Reset(*this);
    m_FacilitatorAddress = RakNet::SystemAddress(0, 50005);
    m_ConnTesterAddress = RakNet::SystemAddress(0, 10737);
    m_TestResult = -1;
    m_MaxConnections = 0;
    StopPingThread();
    m_ProxyAddress = RakNet::SystemAddress(0, 10746);
    m_UseProxy = false;
    m_ProxyPassword.clear();
}

int32_t NetworkManager::TestConnection(bool natTest, bool force)
{
    return m_OutsideServices != nullptr ? m_OutsideServices->TestConnection(*this, natTest, force)
                                        : int32_t(kCreateSocketOrThreadFailure);
}

int32_t NetworkManager::ConnectViaNat(const RakNet::RakNetGUID& server, int32_t clientPort, const std::string& password)
{
    return m_OutsideServices != nullptr ? m_OutsideServices->ConnectViaNat(*this, server, clientPort, password)
                                        : int32_t(kCreateSocketOrThreadFailure);
}

void NetworkManager::ChangeFacilitator(const RakNet::SystemAddress& facilitator)
{
    if (m_OutsideServices != nullptr)
        m_OutsideServices->ChangeFacilitator(*this, facilitator);
}

void NetworkManager::SetConnTesterAddress(const RakNet::SystemAddress& address)
{
    m_ConnTesterAddress = address;
    // -1 is the tester's undetermined status: a result obtained from the old address says nothing
    // about the new one.
    m_TestResult = -1;
    if (m_OutsideServices != nullptr)
        m_OutsideServices->ConnTesterAddressChanged(*this);
}

// --- Players -----------------------------------------------------------------------------------

std::vector<int32_t> NetworkManager::GetConnections() const
{
    std::vector<int32_t> players;
    for (const PlayerRecord& record : m_Players)
        players.push_back(record.playerID);
    return players;
}

PlayerRecord* NetworkManager::FindPlayer(int32_t player)
{
    for (PlayerRecord& record : m_Players)
        if (record.playerID == player)
            return &record;
    return nullptr;
}

PlayerRecord* NetworkManager::FindPlayerByAddress(const RakNet::SystemAddress& address)
{
    for (PlayerRecord& record : m_Players)
        if (record.address == address)
            return &record;
    return nullptr;
}

int32_t NetworkManager::GetPlayerIndex(const RakNet::SystemAddress& address) const
{
    for (const PlayerRecord& record : m_Players)
        if (record.address == address)
            return record.playerID;
    return -1;
}

// A locally started instantiation passes the peer's own internal address as the sender. That
// address is not in the player table, so it is mapped to m_PlayerID first; an unknown address
// gives -1.
int32_t NetworkManager::GetSenderPlayerID(const RakNet::SystemAddress& sender) const
{
    return sender == m_Peer->GetInternalID() ? m_PlayerID : GetPlayerIndex(sender);
}

RakNet::SystemAddress NetworkManager::GetSystemAddress(int32_t player) const
{
    for (const PlayerRecord& record : m_Players)
        if (record.playerID == player)
            return record.address;
    return RakNet::UNASSIGNED_SYSTEM_ADDRESS;
}

std::string NetworkManager::GetPlayerAddressString(int32_t player) const
{
    // Player -2 stands for the server itself as seen through the proxy: its address is the
    // proxy's. GetPlayerPort and GetPlayerGUID treat -2 the same way and must stay in step.
    if (player == -2 && IsServer() && m_UseProxy)
        return m_ProxyAddress.ToString(false);
    const RakNet::SystemAddress address = GetSystemAddress(player);
    return address == RakNet::UNASSIGNED_SYSTEM_ADDRESS ? std::string() : address.ToString(false);
}

uint16_t NetworkManager::GetPlayerPort(int32_t player) const
{
    if (player == -2 && IsServer() && m_UseProxy)
        return m_RelayPort;
    const RakNet::SystemAddress address = GetSystemAddress(player);
    return address == RakNet::UNASSIGNED_SYSTEM_ADDRESS ? 0 : address.port;
}

std::string NetworkManager::GetPlayerGUID(int32_t player) const
{
    if (player == -2 && IsServer() && m_UseProxy)
        return m_Peer->GetGuidFromSystemAddress(m_ProxyAddress).ToString();
    for (const PlayerRecord& record : m_Players)
        if (record.playerID == player)
            return record.guid;
    return std::string();
}

std::string NetworkManager::GetLocalGUID() const
{
    return m_Peer->GetGuidFromSystemAddress(RakNet::UNASSIGNED_SYSTEM_ADDRESS).ToString();
}

RakNet::SystemAddress NetworkManager::GetLocalAddress() const
{
    return m_Peer->GetInternalID();
}

uint16_t NetworkManager::GetPort() const
{
    return m_Peer->IsActive() ? m_Peer->GetInternalID().port : 0;
}

std::string NetworkManager::GetExternalIP() const
{
    const RakNet::SystemAddress external = m_Peer->GetExternalID(RakNet::UNASSIGNED_SYSTEM_ADDRESS);
    return external == RakNet::UNASSIGNED_SYSTEM_ADDRESS ? std::string() : external.ToString(false);
}

uint16_t NetworkManager::GetExternalPort() const
{
    const RakNet::SystemAddress external = m_Peer->GetExternalID(RakNet::UNASSIGNED_SYSTEM_ADDRESS);
    return external == RakNet::UNASSIGNED_SYSTEM_ADDRESS ? 0 : external.port;
}

int32_t NetworkManager::GetLastPing(int32_t player) const
{
    return m_Peer->GetLastPing(GetSystemAddress(player));
}

int32_t NetworkManager::GetAveragePing(int32_t player) const
{
    return m_Peer->GetAveragePing(GetSystemAddress(player));
}

int32_t NetworkManager::AllocatePlayerSlot()
{
    // Takes the lowest free index, so the per-player arrays of the views stay as short as the
    // largest number of players at one time. With slots used, free, used the result is 1; with
    // none free the list grows by one. The index is separate from the player ID, which is not
    // reused within a session.
    for (size_t i = 0; i < m_UsedPlayerSlots.size(); ++i)
        if (!m_UsedPlayerSlots[i])
        {
            m_UsedPlayerSlots[i] = true;
            // The views mark the reused index in scope and clear its initial state here.
            return int32_t(i);
        }
    m_UsedPlayerSlots.push_back(true);
    return int32_t(m_UsedPlayerSlots.size() - 1);
}

// --- Groups and settings -----------------------------------------------------------------------

void NetworkManager::SetSendingGlobal(int32_t group, bool enabled)
{
    SetGroup(m_SendingGroups, group, enabled);
}

// The global mask gates this peer's state updates in SendStateUpdates. RPCs are gated by the
// sendGroups mask of each player record instead.
bool NetworkManager::GetSendingGlobal(int32_t group) const
{
    return HasGroup(m_SendingGroups, group);
}

void NetworkManager::SetSendingEnabled(int32_t player, int32_t group, bool enabled)
{
    PlayerRecord* record = FindPlayer(player);
    if (record == nullptr)
    {
        NetError("SetSendingEnabled failed because the player is not connected.");
        return;
    }
    NetLog(enabled ? "Enabling sending group %d for player %d" : "Disabling sending group %d for player %d", group,
           player);
    SetGroup(record->sendGroups, group, enabled);
}

bool NetworkManager::GetSendingEnabled(const RakNet::SystemAddress& address, int32_t group)
{
    // An address without a player record counts as disabled, so callers need not check for the
    // record first.
    PlayerRecord* record = FindPlayerByAddress(address);
    if (record == nullptr)
    {
        NetLog("NetworkPlayer instance not found for address %s, probably not connected", address.ToString().c_str());
        return false;
    }
    return HasGroup(record->sendGroups, group);
}

void NetworkManager::SetReceivingEnabled(int32_t player, int32_t group, bool enabled)
{
    PlayerRecord* record = FindPlayer(player);
    if (record == nullptr)
    {
        NetError("SetReceivingEnabled failed because the player is not connected.");
        return;
    }
    SetGroup(record->receiveGroups, group, enabled);
}

bool NetworkManager::GetReceivingEnabled(const RakNet::SystemAddress& address, int32_t group)
{
    PlayerRecord* record = FindPlayerByAddress(address);
    // Checked when a network instantiation arrives: a disabled group, or a sender without a
    // record, makes the receiver ignore it.
    return record != nullptr && HasGroup(record->receiveGroups, group);
}

void NetworkManager::SetIncomingPassword(const std::string& password)
{
    m_Peer->SetIncomingPassword(password.c_str(), int(password.size()));
}

std::string NetworkManager::GetIncomingPassword() const
{
    return m_Peer->GetIncomingPassword();
}

void NetworkManager::InitializeSecurity()
{
    // The security layer cannot be changed on a running peer, so this belongs before
    // InitializeServer, which keeps it. Connect and a full Disconnect switch it off again.
    if (m_Peer->IsActive())
    {
        NetError("You may not be connected when initializing security layer.");
        return;
    }
    m_Peer->InitializeSecurity();
}

void NetworkManager::SetUseNat(bool useNat)
{
    // Acting only on a change keeps attach and detach paired: a second true would attach the same
    // plug-in twice. Without a plug-in the flag is still stored.
    if (useNat == m_UseNat)
        return;
    m_UseNat = useNat;
    if (m_NatPunchthroughClient == nullptr)
        return;
    if (useNat)
        m_Peer->AttachPlugin(m_NatPunchthroughClient);
    else
        m_Peer->DetachPlugin(m_NatPunchthroughClient);
}

void NetworkManager::SetMinimumAllocatableViewIDs(int32_t count)
{
    // The manager keeps its own copy because the allocator is cleared with this value at each
    // session start, and because a server works out from it how many batches a joining client
    // receives.
    m_MinimumViewIDs = count;
    m_ViewIDAllocator.SetMinimumFreeIDs(count);
}

double NetworkManager::GetTime() const
{
    return double(m_Peer->GetLocalTime()) / 1000.0;
}

RakNet::Time NetworkManager::GetTimeMS() const
{
    return m_Peer->GetLocalTime();
}

// --- Engine messages ---------------------------------------------------------------------------

void NetworkManager::WriteSystemAddress(RakNet::BitStream& stream, const RakNet::SystemAddress& address)
{
    // The address goes out with its bits inverted and ReadSystemAddress inverts it back, so the
    // two must change together. The port is written as it is.
    stream.WriteTyped<uint32_t>(~address.binaryAddress);
    stream.WriteTyped<uint16_t>(address.port);
}

bool NetworkManager::ReadSystemAddress(RakNet::BitStream& stream, RakNet::SystemAddress& address)
{
    uint32_t binary;
    uint16_t port;
    // An address and port take 32 + 16 = 48 bits. On a short stream the method returns false and
    // leaves the caller's address unchanged.
    if (stream.GetNumberOfUnreadBits() < 48 || !stream.ReadTyped(binary) || !stream.ReadTyped(port))
        return false;
    address = RakNet::SystemAddress(~binary, port);
    return true;
}

// Copies the packet into the shared m_Stream and leaves the read position behind the kind byte,
// past the time stamp if there is one. The returned reference is m_Stream itself, so a second call
// overwrites what an earlier caller was reading. An unstamped packet reports time 0; read failures
// here surface in the caller's own reads.
RakNet::BitStream& NetworkManager::BeginEngineMessage(const RakNet::Packet& packet, RakNet::Time* timestamp)
{
    m_Stream.Reset();
    m_Stream.Write(reinterpret_cast<const char*>(packet.data), packet.length);
    uint8_t kind = 0;
    RakNet::Time time = 0;
    m_Stream.ReadTyped(kind);
    if (kind == RakNet::ID_TIMESTAMP && m_Stream.ReadTyped(time))
        m_Stream.ReadTyped(kind);
    if (timestamp != nullptr)
        *timestamp = time;
    return m_Stream;
}

bool NetworkManager::SendEngineMessage(RakNet::BitStream& stream, const RakNet::SystemAddress& to)
{
    // Engine messages use the same priority, reliability and ordering channel 0 as SendRPC, so
    // what is sent directly to one peer arrives in the order of the calls. The join sequence in
    // ServerClientInit depends on that.
    return m_Peer->Send(&stream, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, to, false);
}

// On false the stream may be incomplete, so the caller must drop the message instead of sending
// it. The error is logged here.
bool NetworkManager::WriteViewIDForSend(const NetworkViewID& id, RakNet::BitStream& stream)
{
    if (id.Write(stream))
        return true;
    NetError("View ID %s fits no compact form and cannot be sent", id.ToString().c_str());
    return false;
}

void NetworkManager::ReportUnhandled(const RakNet::Packet& packet, uint8_t kind) const
{
    NetError("Unhandled message %d from %s", int(kind), packet.systemAddress.ToString().c_str());
}

// --- The packet loop ---------------------------------------------------------------------------

void NetworkManager::NetworkUpdate()
{
    // While the message queue is paused nothing is taken from the peer, and packets wait there.
    // RPC packets come out like the others and are run by HandlePacket.
    m_Packet = m_MessageQueueRunning ? m_Peer->ReceiveIgnoreRPC() : nullptr;
    // The time counts from the last host handled in ConnectToHostList. Clearing the pending flag
    // before the message keeps the failure from being reported again in the next frame.
    if (m_HostListPending && GetElapsedTimeInSeconds() - m_HostListTime > kHostListPatienceSeconds)
    {
        m_HostListPending = false;
        m_HostListPinged.clear();
        NetError("Unable to connect internally to NAT target(s), no response.");
        SendToAll(kOnFailedToConnect, kInternalDirectConnectFailed);
    }
    if (m_OutsideServices != nullptr)
        m_OutsideServices->Update(*this);
    // Pings run one at a time. The next one is started here once the thread has finished the last.
    if (!m_PingQueue.empty() && !m_PingThread.IsRunning())
        StartNextPing();
    while (m_Packet != nullptr)
    {
        RakNet::Packet* packet = m_Packet;
        PacketOutcome outcome = PacketOutcome::kHandled;
        uint8_t kind = packet->length > 0 ? packet->data[0] : 0;
        // A stamped packet starts with one kind byte and eight time bytes, so the real kind is
        // byte 9. One of 9 bytes or fewer has no such byte and is reported instead of read past
        // its end. An empty packet counts as kind 0.
        if (kind == RakNet::ID_TIMESTAMP && packet->length <= 9)
            ReportUnhandled(*packet, kind);
        else
        {
            if (kind == RakNet::ID_TIMESTAMP)
                kind = packet->data[9];
            outcome = HandlePacket(*packet, kind);
        }
        m_Peer->DeallocatePacket(packet);
        m_Packet = nullptr;
        // The packet has been freed by now. Packets still queued wait for the next frame, and this
        // frame sends no state updates.
        if (outcome == PacketOutcome::kEndFrameWork)
            return;
        // Tested again after each packet because a handler or a script it called may have paused
        // the queue, for instance to load a level before the next messages run.
        if (m_MessageQueueRunning)
            m_Packet = m_Peer->ReceiveIgnoreRPC();
    }
    // A handler may have shut the peer down during the loop, so it is asked again before states
    // are sent.
    if (!m_Peer->IsActive())
        return;
    SendStateUpdates();
    RakNet::RakSleep(0);
}

PacketOutcome NetworkManager::HandlePacket(RakNet::Packet& packet, uint8_t kind)
{
    // The services see each packet first and may claim it; only kNotMine lets the switch below
    // run. Kinds they use therefore need no case here, and a claimed packet may also end the
    // frame's work through its outcome.
    if (m_OutsideServices != nullptr)
    {
        const PacketOutcome outcome = m_OutsideServices->HandlePacket(*this, packet, kind);
        if (outcome != PacketOutcome::kNotMine)
            return outcome;
    }
    const std::string sender = packet.systemAddress.ToString();
    switch (kind)
    {
    case RakNet::ID_INTERNAL:
        break;
    case RakNet::ID_RPC:
    {
        // An empty result means the call was handled. The error text goes through "%s" because it
        // may contain percent signs, which would otherwise be taken as format directives.
        const std::string error = m_Peer->HandleRPCPacket(packet.data, packet.length, packet.systemAddress);
        if (!error.empty())
            NetError("%s", error.c_str());
        break;
    }
    case RakNet::ID_CONNECTION_REQUEST_ACCEPTED:
        return ConnectionAccepted(packet);
    case RakNet::ID_CONNECTION_ATTEMPT_FAILED:
        NetError("The connection request to %s failed. Are you sure the server can be connected to?", sender.c_str());
        SendToAll(kOnFailedToConnect, kind);
        break;
    case RakNet::ID_NEW_INCOMING_CONNECTION:
        return NewIncomingConnection(packet);
    case RakNet::ID_NO_FREE_INCOMING_CONNECTIONS:
        NetError("The system we attempted to connect to is not accepting new connections.");
        SendToAll(kOnFailedToConnect, kind);
        break;
    case RakNet::ID_DISCONNECTION_NOTIFICATION:
    case RakNet::ID_CONNECTION_LOST:
        ConnectionEnded(packet);
        break;
    case RakNet::ID_RSA_PUBLIC_KEY_MISMATCH:
        NetError("We preset an RSA public key which does not match what the system we connected to is using.");
        SendToAll(kOnFailedToConnect, kind);
        break;
    case RakNet::ID_CONNECTION_BANNED:
        NetError("We are banned from the system we attempted to connect to.");
        SendToAll(kOnFailedToConnect, kind);
        break;
    case RakNet::ID_INVALID_PASSWORD:
        if (m_UseProxy && packet.systemAddress == m_ProxyAddress)
            NetError("The proxy server is using a password and has refused our connection because we did not set it "
                     "correctly.");
        else
            NetError("The remote system is using a password and has refused our connection because we did not set "
                     "the correct password.");
        SendToAll(kOnFailedToConnect, kind);
        break;
    case RakNet::ID_MODIFIED_PACKET:
        NetError("A packet has been tampered with in transit.");
        break;
    case RakNet::ID_PONG:
        LogString("Received pong from " + sender);
        // Clearing the flag makes the first pong win: later pongs from the other hosts are logged
        // and start no second connection. A pong from an address that was not pinged is also only
        // logged.
        if (m_HostListPending &&
            std::find(m_HostListPinged.begin(), m_HostListPinged.end(), packet.systemAddress) != m_HostListPinged.end())
        {
            m_HostListPending = false;
            m_HostListPinged.clear();
            ConnectPeer(packet.systemAddress.ToString(false), packet.systemAddress.port, m_ServerPassword);
        }
        break;
    case kStateUpdate:
    case kInitialStateUpdate:
        BeginEngineMessage(packet);
        // BeginEngineMessage leaves the position behind the kind, but ReceiveStateUpdate reads the
        // optional stamp and the kind itself, so the stream goes back to its start.
        m_Stream.ResetReadPointer();
        ReceiveStateUpdate(packet.systemAddress);
        break;
    case kClientInit:
        ClientInitReceived(packet);
        break;
    case kRemoveRPCs:
        ReceiveRemoveRPCs(packet);
        break;
    case kRequestClientInit:
        // The unassigned address marks a direct client, whose own address is the packet's sender.
        // A real address there would mean a client joining through the proxy.
        ServerClientInit(packet, RakNet::UNASSIGNED_SYSTEM_ADDRESS);
        break;
    default:
        ReportUnhandled(packet, kind);
        break;
    }
    return PacketOutcome::kHandled;
}

PacketOutcome NetworkManager::ConnectionAccepted(RakNet::Packet& packet)
{
    // Must be known before the join request goes out, because ClientInitReceived accepts an answer
    // from this address. The peer type stays kDisconnected until that answer, so IsClient is still
    // false here.
    m_ServerAddress = packet.systemAddress;
    RakNet::BitStream request;
    request.WriteTyped<uint8_t>(kRequestClientInit);
    request.WriteTyped<int32_t>(kProtocolVersion);
    if (!SendEngineMessage(request, m_ServerAddress))
        NetError("Failed to send client init to server.");
    NetLog("Connected to %s\n", m_ServerAddress.ToString().c_str());
    return PacketOutcome::kHandled;
}

PacketOutcome NetworkManager::NewIncomingConnection(RakNet::Packet& packet)
{
    if (IsServer())
    {
        // The player record is made when the join request arrives.
        NetLog("New connection established (%s)", packet.systemAddress.ToString().c_str());
        return PacketOutcome::kHandled;
    }
    // A peer that is not a server accepts nobody. The connection is closed with a notification and
    // the frame's network work stops.
    m_Peer->CloseConnection(packet.systemAddress, true);
    NetError("New incoming connection but not a server.");
    return PacketOutcome::kEndFrameWork;
}

void NetworkManager::ConnectionEnded(RakNet::Packet& packet)
{
    if (IsServer())
    {
        NetLog("A client has disconnected from this server. Player ID %d, IP %s", GetPlayerIndex(packet.systemAddress),
               packet.systemAddress.ToString().c_str());
        ClientConnectionDisconnected(packet.systemAddress);
        return;
    }
    LogString("The server has disconnected from the client. Most likely the server has shut down.");
    // The script receives the disconnect kind as the reason. In a stamped packet it sits behind
    // the stamp at byte 9, just as in NetworkUpdate.
    ServerDisconnected(packet.data[0] == RakNet::ID_TIMESTAMP ? packet.data[9] : packet.data[0]);
}

// Turns a join request into a player: checks, record, init message, buffered RPCs, then the script
// message. For a relayed client the answer still goes to the packet's sender, which passes it on,
// while the record holds the client's own address.
void NetworkManager::ServerClientInit(RakNet::Packet& packet, const RakNet::SystemAddress& relayedClient)
{
    const bool relayed = relayedClient != RakNet::UNASSIGNED_SYSTEM_ADDRESS;
    const RakNet::SystemAddress client = relayed ? relayedClient : packet.systemAddress;
    if (!IsServer())
    {
        ReportUnhandled(packet, kRequestClientInit);
        return;
    }
    // A repeated join from a player already here would make a second player of the same peer.
    if (FindPlayerByAddress(client) != nullptr)
    {
        NetError("Ignored a repeated join request from %s", client.ToString().c_str());
        return;
    }
    // For a relayed client m_Stream must already stand at the protocol version behind the relay
    // header. Starting the message again would put the position back to the outer packet's
    // beginning.
    if (!relayed)
        BeginEngineMessage(packet);
    int32_t version = 0;
    if (!m_Stream.ReadTyped(version))
    {
        NetError("Join request from %s is cut short", client.ToString().c_str());
        return;
    }
    // Counts up and is not lowered when a player leaves, so a departed player's ID is not given to
    // someone else in the same session. With the server as 0, the first client gets 1.
    const int32_t player = ++m_HighestPlayerID;
    NetLogFull("Network protocol version %d connected", version);

    PlayerRecord record;
    record.playerID = player;
    record.initIndex = AllocatePlayerSlot();
    record.guid = packet.guid.ToString();
    record.address = client;
    record.relayed = relayed;
    if (relayed)
        NetLog("Registering new proxied client %s", client.ToString().c_str());
    // The table receives a copy. The local record stays usable below even if the vector moves its
    // elements later.
    m_Players.push_back(record);

    RakNet::BitStream reply;
    if (relayed)
    {
        // The relay header comes before the normal message: the proxy kind, then the client the
        // message is for. Everything after it matches what a direct client receives.
        reply.WriteTyped<uint8_t>(kProxyFromServer);
        WriteSystemAddress(reply, client);
    }
    reply.WriteTyped<uint8_t>(kClientInit);
    // From here the order and sizes must match the reads in ClientInitReceived, which reads this
    // first value and ignores it: then the server's player ID, the client's ID, batch size, batch
    // count and the batches.
    reply.WriteTyped<int32_t>(1);
    reply.WriteTyped<int32_t>(m_PlayerID);
    reply.WriteTyped<int32_t>(player);
    const int32_t batchSize = m_ViewIDAllocator.GetBatchSize();
    // Rounds up to whole batches: with batches of 50, a minimum of 100 gives 99 / 50 + 1 = 2 and
    // 101 gives 3. A minimum of 0 still gives one batch, because -1 / 50 truncates to 0.
    const int32_t batches = std::max((m_MinimumViewIDs - 1) / batchSize + 1, 0);
    reply.WriteTyped<uint32_t>(uint32_t(batchSize));
    reply.WriteTyped<uint32_t>(uint32_t(batches));
    // The batches are allocated in the new player's name. Ownership checks on states,
    // instantiation and destruction later compare a view ID's owner with the sender, so the player
    // passed here matters.
    for (int32_t i = 0; i < batches; ++i)
        reply.WriteTyped<uint32_t>(m_ViewIDAllocator.AllocateBatch(player));
    NetLogFull("Allocated %d batches of size %d for player %d", batches, batchSize, player);
    if (SendEngineMessage(reply, packet.systemAddress))
        NetLog("Sent initalization to player %d", player);
    else
        NetError("Failed to send initialization message to new client");

    // Must follow the init message. On the ordered channel a direct client then knows its player
    // ID and is kClient before the first buffered call arrives; a network instantiation arriving
    // earlier would be ignored because m_PeerType is not kClient.
    SendBufferedRPCs(record);
    SendToAll(kOnPlayerConnected, player);
}

// Completes the client's side of the join. It sets the player ID and view IDs, adds the server as
// the single player record and only then tells the scripts, which can allocate view IDs and send
// RPCs from that message on.
void NetworkManager::ClientInitReceived(RakNet::Packet& packet)
{
    // Only the server this client is joining may answer, and only once.
    if (m_PeerType != kDisconnected || !m_Peer->IsActive() ||
        (packet.systemAddress != m_ServerAddress && !(m_UseProxy && packet.systemAddress == m_ProxyAddress)))
    {
        NetError("Ignored an initialization message from %s", packet.systemAddress.ToString().c_str());
        return;
    }
    RakNet::BitStream& in = BeginEngineMessage(packet);
    int32_t ignored, serverPlayer, ownPlayer;
    uint32_t batchSize, batchCount;
    // The reads stop at the first failure, so the values below are used only if all five
    // succeeded. The batch count must fill the rest exactly: 2 batches need 64 bits. The product
    // is taken in 64 bits, since 134217728 * 32 would wrap to 0 in 32 bits and match an empty
    // remainder.
    const bool header = in.ReadTyped(ignored) && in.ReadTyped(serverPlayer) && in.ReadTyped(ownPlayer) &&
                        in.ReadTyped(batchSize) && in.ReadTyped(batchCount);
    // The count is checked against what is left before anything is read or kept.
    if (!header || batchSize == 0 || batchSize > (1u << 29) || uint64_t(batchCount) * 32 != in.GetNumberOfUnreadBits())
    {
        NetError("Initialization message from %s is malformed", packet.systemAddress.ToString().c_str());
        return;
    }
    m_PlayerID = ownPlayer;
    // Clears what an earlier session left, so it must come before the batches are added.
    m_ViewIDAllocator.Clear(int32_t(batchSize), m_MinimumViewIDs, serverPlayer, ownPlayer);
    for (uint32_t i = 0; i < batchCount; ++i)
    {
        uint32_t batch = 0;
        in.ReadTyped(batch);
        m_ViewIDAllocator.AddBatch(batch);
    }
    PlayerRecord server;
    server.playerID = serverPlayer;
    // A client has one remote player, the server, so index 0 is fixed and AllocatePlayerSlot is
    // not used.
    server.initIndex = 0;
    server.address = packet.systemAddress;
    m_Players.push_back(server);
    m_PeerType = kClient;
    m_SendingGroups = kAllGroups;
    // With a proxy, later sender checks compare against the proxy's address, because the server's
    // messages arrive from there.
    if (m_UseProxy)
        m_ServerAddress = m_ProxyAddress;
    SendToAllNoArgument(kOnConnectedToServer);
    NetLog("Set player ID to %d\n", ownPlayer);
}

void NetworkManager::ReceiveRemoveRPCs(RakNet::Packet& packet)
{
    // The server's half of RemoveRPCs. The reads follow the order in which the client branch of
    // that method writes: player, view ID, group mask.
    RakNet::BitStream& in = BeginEngineMessage(packet);
    int32_t player;
    NetworkViewID viewID;
    uint32_t groupMask;
    if (!in.ReadTyped(player) || !viewID.Read(in) || !in.ReadTyped(groupMask))
    {
        NetError("Remove RPCs message from %s is malformed", packet.systemAddress.ToString().c_str());
        return;
    }
    const int32_t asking = GetPlayerIndex(packet.systemAddress);
    if (!IsServer() || asking == -1)
    {
        NetError("Ignored a remove RPCs message from %s", packet.systemAddress.ToString().c_str());
        return;
    }
    // A client may remove its own calls only.
    if (player != -1 && player != asking)
    {
        NetError("Player %d asked to remove buffered RPCs of player %d; nothing was removed", asking, player);
        return;
    }
    // The sender's ID is passed, not the one from the message: -1 means any player in RemoveRPCs,
    // so handing it on would delete everybody's calls.
    RemoveRPCs(asking, viewID, groupMask);
}

// Expects m_Stream at the very start of the message. It reads the header, checks that the sender
// may speak for the view, and leaves the rest to the view.
void NetworkManager::ReceiveStateUpdate(const RakNet::SystemAddress& sender)
{
    uint8_t kind = 0;
    RakNet::Time time = 0;
    bool stamped = false;
    NetworkViewID viewID;
    bool ok = m_Stream.ReadTyped(kind);
    // The stamp counts only if both the time and the kind behind it could be read; ok and stamped
    // get the same result. The check below then sees the inner kind.
    if (ok && kind == RakNet::ID_TIMESTAMP)
        ok = stamped = m_Stream.ReadTyped(time) && m_Stream.ReadTyped(kind);
    if (!ok || (kind != kStateUpdate && kind != kInitialStateUpdate) || !viewID.Read(m_Stream))
    {
        NetError("State update from %s is cut short", sender.ToString().c_str());
        return;
    }
    // A client hears states from its server only; a server from its players.
    const int32_t senderPlayer = GetPlayerIndex(sender);
    if (IsClient() ? sender != m_ServerAddress : (!IsServer() || senderPlayer == -1))
    {
        NetError("Ignored a state update from %s, which is not a peer that sends states here",
                 sender.ToString().c_str());
        return;
    }
    NetworkView* view = FindView(viewID);
    if (view == nullptr)
    {
        NetError("Received state update for view id' %s' but the NetworkView doesn't exist", viewID.ToString().c_str());
        return;
    }
    // The owner's state is the truth: a server takes a view's state from its owner only; a client
    // takes none for its own views.
    if (IsServer() ? GetViewIDOwner(viewID) != senderPlayer : IsViewIDMine(viewID))
    {
        NetError("Ignored a state update from %s for view ID %s, which it does not own", sender.ToString().c_str(),
                 viewID.ToString().c_str());
        return;
    }
    NetworkMessageInfo info;
    // Scripts get seconds: a stamp of 1500 ms becomes 1.5. An unstamped update gives -1, which no
    // real stamp can equal.
    info.timestamp = stamped ? double(time) / 1000.0 : -1.0;
    info.sender = senderPlayer;
    info.viewID = viewID;
    // The stream now stands right behind the view ID, at the view's own data. The kind tells the
    // view whether this is an initial state.
    view->Unpack(m_Stream, info, kind);
}

NetworkView* NetworkManager::FindView(const NetworkViewID& id) const
{
    // Looks through both lists, since RPCs and destruction also address views that are not
    // synchronized. A view in neither list is not found, even if it is in m_AllViews. No error is
    // logged here; ViewIDFind adds that.
    for (NetworkView* view : m_SyncViews)
        if (view->GetViewID() == id)
            return view;
    for (NetworkView* view : m_NonSyncViews)
        if (view->GetViewID() == id)
            return view;
    return nullptr;
}

NetworkView* NetworkManager::ViewIDFind(const NetworkViewID& id)
{
    if (NetworkView* view = FindView(id))
        return view;
    NetError("View ID %s not found during lookup. Strange behaviour may occur", id.ToString().c_str());
    return nullptr;
}

// The public way to OwnerOf for RPC receivers outside this unit. It gives null for a peer that no
// manager owns.
NetworkManager* NetworkManager::FromPeer(RakNet::RakPeerInterface* peer)
{
    return OwnerOf(peer);
}

void NetworkManager::RegisterRPCWithEveryManager(const char* name, RakNet::RPCFunction function)
{
    for (const auto& entry : PeerOwners())
        entry.first->RegisterAsRemoteProcedureCall(name, function);
}

namespace
{
void EraseView(std::vector<NetworkView*>& views, NetworkView* view)
{
    // std::remove only moves the kept entries forward; the erase cuts off the rest. The order of
    // the remaining views is kept, and a view that is not in the list changes nothing.
    views.erase(std::remove(views.begin(), views.end(), view), views.end());
}
} // namespace

void NetworkManager::AddSyncView(NetworkView& view, bool synchronized)
{
    // Leaving the old place first, even when it is this manager, keeps a view in one list at a
    // time. Switching synchronization is therefore just another call with the other flag, and
    // m_ListedIn names the one manager to leave.
    if (view.m_ListedIn != nullptr)
        view.m_ListedIn->RemoveSyncView(view);
    (synchronized ? m_SyncViews : m_NonSyncViews).push_back(&view);
    view.m_ListedIn = this;
}

void NetworkManager::RemoveSyncView(NetworkView& view)
{
    if (view.m_ListedIn != this)
        return;
    // The view does not record which of the two lists holds it, so both are searched. The early
    // return above makes a second removal, or one from another manager, harmless.
    EraseView(m_SyncViews, &view);
    EraseView(m_NonSyncViews, &view);
    view.m_ListedIn = nullptr;
}

// Membership here is separate from the sync lists: these views get their initial-state and scope
// flags reset, and count for scene view IDs. Adding a view again does nothing, so it is listed
// once.
void NetworkManager::AddToAllViews(NetworkView& view)
{
    if (view.m_AllViewsOf == this)
        return;
    if (view.m_AllViewsOf != nullptr)
        view.m_AllViewsOf->RemoveFromAllViews(view);
    m_AllViews.push_back(&view);
    view.m_AllViewsOf = this;
}

void NetworkManager::RemoveFromAllViews(NetworkView& view)
{
    if (view.m_AllViewsOf != this)
        return;
    EraseView(m_AllViews, &view);
    view.m_AllViewsOf = nullptr;
}

NetworkViewID NetworkManager::GetNewSceneViewID()
{
    // Takes one more than the highest scene ID (type 1) among the known views: IDs 1, 2 and 7 give
    // 8, leaving the gap unused. With no scene view the result is 1, so 0 is not handed out.
    uint32_t highest = 0;
    for (const NetworkView* view : m_AllViews)
        if (view->GetViewID().m_Type == 1)
            highest = std::max(highest, view->GetViewID().m_ID);
    NetworkViewID id;
    id.m_ID = highest + 1;
    id.m_Type = 1;
    return id;
}

NetworkViewID NetworkManager::ValidateSceneViewID(NetworkView& view, const NetworkViewID& id)
{
    // An ID counts as used when a different listed view holds it. The view itself is skipped,
    // because it may already be listed with this very ID and should then keep it.
    bool used = false;
    for (const std::vector<NetworkView*>* list : {&m_SyncViews, &m_NonSyncViews})
        for (const NetworkView* other : *list)
            used = used || (other != &view && other->GetViewID() == id);
    // Valid means type 1, a nonzero number and no other holder. Anything else is replaced by a
    // fresh scene ID, and the caller has to store the result, as the view is not changed here.
    if (id.m_Type == 1 && id.m_ID != 0 && !used)
        return id;
    LogString(FormatString("Fixing invalid scene view ID %s", id.ToString().c_str()));
    return GetNewSceneViewID();
}

void NetworkManager::ClientConnectionDisconnected(const RakNet::SystemAddress& address)
{
    PlayerRecord* record = FindPlayerByAddress(address);
    if (record == nullptr)
    {
        NetError("A client which was not in the connected player list disconnected. ???");
        return;
    }
    // Set before the script message, so RPCs sent to all players from its receivers skip this
    // player. The ID is copied for the same reason the table is searched again: the record pointer
    // may not survive the message.
    record->disconnected = true;
    const int32_t player = record->playerID;
    SendToAll(kOnPlayerDisconnected, player);
    // The message's receivers may have changed the table: find the record again.
    for (size_t i = 0; i < m_Players.size(); ++i)
        if (m_Players[i].address == address)
        {
            const int32_t index = m_Players[i].initIndex;
            // Frees the index for the next join. The bounds test covers a table the receivers have
            // cleared or shortened, for example through Disconnect.
            if (index >= 0 && size_t(index) < m_UsedPlayerSlots.size())
                m_UsedPlayerSlots[size_t(index)] = false;
            // The next player with this index has no state yet and is in scope.
            for (NetworkView* view : m_AllViews)
            {
                if (index >= 0 && size_t(index) < view->m_InitialStateSent.size())
                    view->m_InitialStateSent[size_t(index)] = false;
                if (index >= 0 && size_t(index) < view->m_Scope.size())
                    view->m_Scope[size_t(index)] = true;
            }
            // The break is needed: the erase shifts the later records, and an address has one
            // record because ServerClientInit refuses repeated joins.
            m_Players.erase(m_Players.begin() + long(i));
            break;
        }
}

void NetworkManager::ServerDisconnected(uint8_t reason)
{
    // The scripts are told while the player table and client state still exist; both are cleared
    // right after.
    SendToAll(kOnDisconnectedFromServer, reason);
    m_PeerType = kDisconnected;
    m_Players.clear();
}

void NetworkManager::SendStateUpdates()
{
    const float now = float(GetElapsedTimeInSeconds());
    // At rate 15 a send is due about 0.067 s after the last one. A rate of 0 makes the interval
    // infinite, so nothing is ever due. With no players the time stamp is not renewed, so the
    // first player gets states without waiting.
    if (!(1.0f / m_Sendrate + m_LastSendTime < now) || m_Players.empty())
        return;
    m_LastSendTime = now;
    const RakNet::SystemAddress own = m_Peer->GetInternalID();
    // A script's OnSerializeNetworkView may change the list: each view is checked again.
    const std::vector<NetworkView*> views = m_SyncViews;
    for (NetworkView* view : views)
    {
        // The search compares pointers only and runs before the view is used, because a view
        // removed by an earlier script call may no longer exist.
        if (std::find(m_SyncViews.begin(), m_SyncViews.end(), view) == m_SyncViews.end() ||
            !HasGroup(m_SendingGroups, view->GetGroup()))
            continue;
        // The server passes states to everybody but the view's owner, from whom they came. A
        // client sends just the views it owns, and to the server alone.
        if (IsServer())
            view->SendStateToAllButOwner();
        else if (IsClient() && view->GetOwnerAddress() == own)
            view->SendState(m_ServerAddress, false);
    }
}

// --- RPCs and the buffer -----------------------------------------------------------------------

void NetworkManager::RegisterRPC(const char* name, RakNet::RPCFunction function)
{
    m_Peer->RegisterAsRemoteProcedureCall(name, function);
}

bool NetworkManager::SendRPC(const char* name, RakNet::BitStream& parameters, const RakNet::SystemAddress& to,
                             const RakNet::Time* timestamp)
{
    return m_Peer->RPC(name, &parameters, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, to, false, timestamp,
                       RakNet::UNASSIGNED_NETWORK_ID, nullptr);
}

// A client hands the call to its server, which later forwards and buffers it according to its
// mode. A server sends it to the players itself and buffers it when bit 4 of the mode is set. The
// call is not run locally here.
void NetworkManager::PerformRPC(const std::string& name, int32_t mode, RakNet::BitStream& parameters,
                                const NetworkViewID& viewID, uint32_t group)
{
    const RakNet::Time now = GetTimeMS();
    if (IsClient())
    {
        if (m_UseProxy && GetSendingEnabled(m_ServerAddress, int32_t(group)))
        {
            NetLogFull("Performing proxied RPC '%s' to server %s", name.c_str(), m_ServerAddress.ToString().c_str());
            if (m_OutsideServices == nullptr ||
                !m_OutsideServices->SendRPCThroughProxy(*this, name.c_str(), parameters, kProxyFromClient,
                                                        m_ServerAddress, &now))
                NetError("Couldn't send proxied RPC function '%s' to proxy server\n", name.c_str());
        }
        else if (!SendRPC(name.c_str(), parameters, m_ServerAddress, &now))
            NetError("Couldn't send RPC function '%s' to server\n", name.c_str());
    }
    else if (IsServer())
    {
        SendRPCToPlayers(name.c_str(), parameters, RakNet::UNASSIGNED_SYSTEM_ADDRESS, now, group);
        NetLog("Sent RPC call '%s' to all connected clients\n", name.c_str());
        // Buffered under the server's own player ID, so that RemoveRPCs for that player finds it.
        // Mode 6 has bit 4 set (6 & 4 = 4); mode 2 does not.
        if ((mode & 4) != 0)
            AddRPCToBuffer(name, m_PlayerID, viewID, group, parameters);
    }
}

int32_t NetworkManager::SendRPCToPlayers(const char* name, RakNet::BitStream& parameters,
                                         const RakNet::SystemAddress& excluded, RakNet::Time timestamp, uint32_t group)
{
    for (const PlayerRecord& record : m_Players)
    {
        // The excluded address is usually the call's origin, which has already run it; the
        // unassigned address excludes nobody. Players in the middle of leaving are skipped too.
        if (record.address == excluded || !HasGroup(record.sendGroups, int32_t(group)) || record.disconnected)
            continue;
        if (record.relayed)
        {
            if (m_OutsideServices == nullptr ||
                !m_OutsideServices->SendRPCThroughProxy(*this, name, parameters, kProxyFromServer, record.address,
                                                        &timestamp))
                NetError("Couldn't send RPC function '%s' through proxy\n", name);
        }
        else if (!SendRPC(name, parameters, record.address, &timestamp))
            NetError("Couldn't send RPC function '%s'\n", name);
    }
    // The size of the player table, skipped players and failed sends included.
    return int32_t(m_Players.size());
}

void NetworkManager::PerformRPCSpecificTarget(const char* name, const PlayerRecord& target,
                                              RakNet::BitStream& parameters, uint32_t group)
{
    const RakNet::Time now = GetTimeMS();
    // A target whose group is disabled is skipped without a log line, as in SendRPCToPlayers.
    if (!HasGroup(target.sendGroups, int32_t(group)))
        return;
    const bool viaProxy = (IsClient() && m_UseProxy) || (IsServer() && target.relayed);
    if (viaProxy)
    {
        NetLogFull(IsClient() ? "Client sending specific target RPC '%s' to %s"
                              : "Server sending specific target RPC '%s' to %s",
                   name, target.address.ToString().c_str());
        if (m_OutsideServices == nullptr ||
            !m_OutsideServices->SendRPCThroughProxy(
                *this, name, parameters, IsClient() ? kProxyFromClient : kProxyFromServer, target.address, &now))
            NetError("Couldn't send RPC function '%s'\n", name);
        return;
    }
    if (!SendRPC(name, parameters, target.address, &now))
        NetError("Couldn't send RPC function '%s'\n", name);
}

// The server's part of a client's RPC: passes it to the other players and keeps it for later
// joiners. A client returns without doing anything, so receivers may call it without checking
// their role.
void NetworkManager::ForwardAndBufferRPC(const char* name, int32_t mode, const NetworkViewID& viewID, uint32_t group,
                                         RakNet::Time timestamp, const RakNet::SystemAddress& sender,
                                         RakNet::BitStream& parameters)
{
    // The low two bits are the target and bit 4 asks for buffering: mode 6 splits into target 2
    // and buffered. Targets 1 and 2 go to the other players; 0 and 3 are not forwarded here.
    const int32_t target = mode & 3;
    NetLogFull("Relay RPC - name: %s - mode %d - sender %s", name, target, sender.ToString().c_str());
    if (!IsServer())
        return;
    if (target == 1 || target == 2)
        SendRPCToPlayers(name, parameters, sender, timestamp, group);
    // Stored under the player who made the call, not the server, so that this player may remove it
    // later through ReceiveRemoveRPCs.
    if ((mode & 4) != 0)
        AddRPCToBuffer(name, GetPlayerIndex(sender), viewID, group, parameters);
}

void NetworkManager::RelayRPCToTarget(const char* name, RakNet::BitStream& parameters, int32_t target)
{
    // The player may have left since the sender named it, so a missing record is an expected case
    // and ends in one error line.
    PlayerRecord* record = FindPlayer(target);
    if (record == nullptr)
    {
        NetError("Couldn't relay RPC call '%s' because the player %d is not connected", name, target);
        return;
    }
    const RakNet::Time now = GetTimeMS();
    bool sent;
    if (record->relayed)
    {
        NetLogFull("Server sending proxied relay specific target RPC '%s' to %s", name,
                   record->address.ToString().c_str());
        sent = m_OutsideServices != nullptr &&
               m_OutsideServices->SendRPCThroughProxy(*this, name, parameters, kProxyFromServer, record->address, &now);
    }
    else
        sent = SendRPC(name, parameters, record->address, &now);
    if (!sent)
        NetError("Couldn't relay RPC call '%s'", name);
}

void NetworkManager::AddRPCToBuffer(const std::string& name, int32_t player, const NetworkViewID& viewID,
                                    uint32_t group, RakNet::BitStream& parameters)
{
    BufferedRPC entry;
    entry.name = name;
    entry.viewID = viewID;
    entry.playerID = player;
    entry.group = int32_t(group);
    // The bytes are copied, so the entry does not depend on the caller's stream, which is often a
    // local.
    entry.parameters.assign(parameters.GetData(), parameters.GetData() + parameters.GetNumberOfBytesUsed());
    // Counted in whole bytes: 13 written bits take 2 bytes and are stored as 16. Receivers must
    // therefore tolerate padding bits behind the last argument.
    entry.bitCount = parameters.GetNumberOfBytesUsed() * 8;
    m_BufferedRPCs.push_back(std::move(entry));
    NetLog("Added RPC '%s' to buffer.", name.c_str());
}

// Replays the calls in the order they were buffered, so an instantiation comes before the calls on
// the views it created. Each goes out with the current time, not that of the original call.
void NetworkManager::SendBufferedRPCs(const PlayerRecord& record)
{
    const RakNet::Time now = GetTimeMS();
    for (const BufferedRPC& entry : m_BufferedRPCs)
    {
        RakNet::BitStream parameters(entry.parameters.data(), uint32_t(entry.parameters.size()));
        if (record.relayed)
        {
            if (m_OutsideServices == nullptr ||
                !m_OutsideServices->SendRPCThroughProxy(*this, entry.name.c_str(), parameters, kProxyFromServer,
                                                        record.address, &now))
                NetError("Couldn't send buffered RPCs to proxied client");
        }
        else if (!SendRPC(entry.name.c_str(), parameters, record.address, &now))
            NetError("Couldn't send buffered RPCs to client");
    }
}

void NetworkManager::RemoveRPCs(int32_t player, const NetworkViewID& viewID, uint32_t groupMask)
{
    // A client has no buffer of its own to clean, so it asks the server and returns.
    // ReceiveRemoveRPCs then runs the same method on the server with the client's ID.
    if (IsClient())
    {
        RakNet::BitStream message;
        message.WriteTyped<uint8_t>(kRemoveRPCs);
        message.WriteTyped<int32_t>(player);
        if (!WriteViewIDForSend(viewID, message))
            return;
        message.WriteTyped<uint32_t>(groupMask);
        if (SendEngineMessage(message, m_ServerAddress))
            NetLog("Sent remove RPCs player command to server");
        else
            NetError("Failed to send remove RPCs command to network");
        return;
    }
    int32_t removed = 0;
    for (size_t i = 0; i < m_BufferedRPCs.size();)
    {
        const BufferedRPC& entry = m_BufferedRPCs[i];
        // All three conditions must hold; an unassigned view ID and player -1 each match
        // everything. The extra group test is needed because HasGroup works modulo 256: group 257
        // would match the bit of group 1.
        const bool matches = HasGroup(groupMask, entry.group) && entry.group < 32 &&
                             (viewID == NetworkViewID::Unassigned() || entry.viewID == viewID) &&
                             (player == -1 || player == entry.playerID);
        if (!matches)
        {
            ++i;
            continue;
        }
        NetLog("RPC %s with %s, player ID %d and group %d, removed from RPC buffer.", entry.name.c_str(),
               entry.viewID.ToString().c_str(), entry.playerID, entry.group);
        // The reference to the entry ends here, so the log line comes first. The index is not
        // advanced, because the next entry has moved into this place.
        m_BufferedRPCs.erase(m_BufferedRPCs.begin() + long(i));
        ++removed;
    }
    NetLog("%d RPC function were removed with RemoveRPC", removed);
}

// --- View IDs ----------------------------------------------------------------------------------

NetworkViewID NetworkManager::AllocateViewID()
{
    // Refills first, then allocates. On a server the new batch is usable at once; on a client the
    // answer comes in a later packet, so the ID must come from batches already held. That is why
    // the minimum count has to cover what a script allocates in one go.
    const int32_t batches = m_ViewIDAllocator.GetBatchesToRequest();
    for (int32_t i = 0; i < batches; ++i)
    {
        if (IsServer())
            m_ViewIDAllocator.FeedAvailableBatchOnServer(m_ViewIDAllocator.AllocateBatch(m_PlayerID));
        else
        {
            RakNet::BitStream empty;
            // Only a request that went out counts as pending: one that did not would hold back
            // every later request for good.
            if (SendRPC(kRequestViewIDBatch, empty, m_ServerAddress, nullptr))
                m_ViewIDAllocator.AddPendingBatches(1);
            else
                NetError("Failed to request view id batch");
        }
    }
    // Unassigned means that nothing was left. Callers must test for it, as Instantiate does before
    // it sends anything.
    const NetworkViewID id = m_ViewIDAllocator.AllocateViewID();
    if (id == NetworkViewID::Unassigned())
        NetError("Failed to allocate view id because no NetworkView's were available to allocate from. You should "
                 "increase the minimum client NetworkViewID count.");
    NetLog("Allocating view ID %s.\n", id.ToString().c_str());
    return id;
}

void NetworkManager::RPCRequestViewIDBatch(const RakNet::RPCParameters& parameters)
{
    // Only a joined player can get a batch: without a record there is no player ID to allocate it
    // for.
    const int32_t player = GetPlayerIndex(parameters.sender);
    if (!IsServer() || player == -1)
    {
        NetError("Failed to send RPC batch to because he is not in the player list!");
        return;
    }
    const uint32_t batch = m_ViewIDAllocator.AllocateBatch(player);
    RakNet::BitStream reply;
    reply.WriteTyped<uint32_t>(batch);
    if (SendRPC(kReceiveViewIDBatch, reply, parameters.sender, nullptr))
        NetLogFull("Sent batch %d of size %d to %d\n", int(batch), m_ViewIDAllocator.GetBatchSize(), player);
    else
        NetError("Failed to send RPC batch to client!");
}

void NetworkManager::RPCReceiveViewIDBatch(const RakNet::RPCParameters& parameters)
{
    RakNet::BitStream in(parameters.input, (parameters.numberOfBitsOfData + 7) / 8);
    uint32_t batch = 0;
    // The answer is exactly one 32-bit batch number; a longer or shorter one is refused, not read
    // in part.
    const bool read = parameters.numberOfBitsOfData == 32 && in.ReadTyped(batch);
    // Only the server answers, and only requests this client made.
    if (!read || !IsClient() || parameters.sender != m_ServerAddress || m_ViewIDAllocator.GetPendingBatches() == 0)
    {
        NetError("Failed receiving RPC batch index");
        return;
    }
    // The batch is added and one pending request is ticked off. The pair must stay together: an
    // answer is accepted only while a request is pending, so each request admits one batch.
    m_ViewIDAllocator.AddBatch(batch);
    m_ViewIDAllocator.ReceivedPendingBatch();
}

// --- Pings -------------------------------------------------------------------------------------

void NetworkManager::StartPing(PingTime* ping)
{
    // The queue holds its own reference, so the caller may release the ping at once. If the thread
    // is busy, the ping waits until NetworkUpdate finds the thread idle.
    ping->Retain();
    m_PingQueue.push_back(ping);
    if (!m_PingThread.IsRunning())
        StartNextPing();
}

void NetworkManager::StartNextPing()
{
    if (m_PingQueue.empty())
        return;
    // The front entry leaves the queue but keeps its reference, which passes on to the job.
    PingTime* ping = m_PingQueue.front();
    m_PingQueue.pop_front();
    m_PingThread.WaitForExit(false); // the finished job's thread
    // If the thread cannot start, no job will ever take over the reference, so it is dropped here
    // and the ping is given up.
    if (!m_PingThread.Run(&PingJob, ping))
        ping->Release();
}

void NetworkManager::StopPingThread()
{
    m_PingThread.WaitForExit(true);
}

NetworkManager& GetNetworkManager()
{
    // Needs a filled manager slot, because the pointer is dereferenced unchecked. Code that may
    // run without a network manager uses GetNetworkManagerPtr and tests for null.
    return *static_cast<NetworkManager*>(GetManagerFromContext(ManagerContext::kNetworkManager));
}

NetworkManager* GetNetworkManagerPtr()
{
    return static_cast<NetworkManager*>(GetGameManagerIfExists(ManagerContext::kNetworkManager));
}
