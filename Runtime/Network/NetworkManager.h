// NetworkManager: the engine's one endpoint for game networking (slot 15). It owns one peer of
// the network kit, starts it as a server or a client, keeps the player table, the RPC buffer and
// the view-ID allocator, and runs the packet loop once per frame. The NAT punch-through, proxy,
// connection-tester and master-server work plugs in through one hook of the packet loop
// (NetworkOutsideServices); network views plug in through the view lists and the state hooks.
//
// Nothing a peer sends is trusted: every field of a received engine message is checked against
// what is left of the packet before it is used, and a hostile or cut-short message gives one log
// line and changes nothing.
//
// Main thread, except the ping jobs on the utility thread (NetworkUtility.h).
#pragma once

#include "External/netkit/BitStream.h"
#include "External/netkit/RakNetTypes.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkViewIDAllocator.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/GUID.h"

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace RakNet
{
class RakPeerInterface;
class PluginInterface;
} // namespace RakNet
class GameObject;
class MessageIdentifier;
class Object;
struct Quaternionf;
struct Vector3f;
class NetworkView;
class NetworkManager;
class PingTime;

// An asset's GUID as the manager serializes it: type "GUID", words "data[0]" to "data[3]".
struct NetworkAssetGUID
{
    GUID m_GUID;

    static const char* GetTypeString() { return "GUID"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_GUID.m_Data[0], "data[0]");
        transfer.Transfer(m_GUID.m_Data[1], "data[1]");
        transfer.Transfer(m_GUID.m_Data[2], "data[2]");
        transfer.Transfer(m_GUID.m_Data[3], "data[3]");
    }
    friend bool operator<(const NetworkAssetGUID& a, const NetworkAssetGUID& b)
    {
        for (int i = 0; i < 4; ++i)
            if (a.m_GUID.m_Data[i] != b.m_GUID.m_Data[i])
                return a.m_GUID.m_Data[i] < b.m_GUID.m_Data[i];
        return false;
    }
};

// The engine's message kinds (the kit's own are in RakNetTypes.h).
enum NetworkMessageKind : uint8_t
{
    kStateUpdate = 127,
    kInitialStateUpdate = 128,
    kClientInit = 129,        // server to a joining client: player IDs and view-ID batches
    kRemoveRPCs = 130,        // client to server
    kRequestClientInit = 131, // client to server: join
    kProxyClientInit = 132,   // client to proxy: join the server behind it
    kProxyToServer = 133,     // client to proxy: for the server
    kProxyToClient = 134,     // server to proxy: for a relayed client
    kProxyRelayed = 135,      // proxy to server: a relayed client's message
    kProxyServerInit = 136,   // server to proxy: registration; proxy to server: the answer
    kMasterServerRowID = 200, // master server: the row a registration got
    kMasterServerRedirect = 201,
    kMasterServerHostList = 202,
};

// Kinds the kit's plug-ins hand out.
enum NetworkPluginMessageKind : uint8_t
{
    kNatTargetNotConnected = 69,
    kNatTargetUnresponsive = 71,
    kNatPunchthroughFailed = 73,
    kNatPunchthroughSucceeded = 74,
    kDatabaseQueryReply = 78,
    kDatabaseUnknownTable = 79,
    kDatabaseIncorrectPassword = 80,
    kNatTypeDetectionRequest = 107,
    kNatTypeDetectionResult = 108,
    kConnectionTestRequest = 253, // to the tester: probe this port back
    kConnectionTestUnreachable = 254,
};

// The values scripts see as NetworkConnectionError besides the kit's kinds.
enum NetworkConnectionError
{
    kNoError = 0,
    kCreateSocketOrThreadFailure = -2,
    kIncorrectParameters = -3,
    kEmptyConnectTarget = -4,
    kInternalDirectConnectFailed = -5,
};

enum NetworkPeerType
{
    kDisconnected = 0,
    kServer = 1,
    kClient = 2,
};

struct PlayerRecord
{
    int32_t playerID = -1;
    int32_t initIndex = 0;
    RakNet::SystemAddress address;
    uint32_t receiveGroups = 0xFFFFFFFFu;
    uint32_t sendGroups = 0xFFFFFFFFu;
    bool disconnected = false;
    bool relayed = false;
    std::string guid;
};

struct BufferedRPC
{
    std::string name;
    NetworkViewID viewID;
    int32_t playerID = 0;
    int32_t group = 0;
    std::vector<unsigned char> parameters; // whole bytes
    uint32_t bitCount = 0;
};

// What the packet loop does after a handler.
enum class PacketOutcome
{
    kNotMine,      // the hook leaves the packet to the manager
    kHandled,      // done; the loop goes on
    kEndFrameWork, // done; the rest of the queue waits for the next frame, no state is sent
};

// The one hook through which NAT punch-through, the proxy, the connection tester and the master
// server join the manager's work: every packet goes to it first (with its kind, the timestamp
// prefix looked through), and the start, connect, send and disconnect paths ask it where those
// services take part. Without it their kinds are unhandled messages and their paths fail.
class NetworkOutsideServices
{
public:
    virtual ~NetworkOutsideServices() {}
    virtual PacketOutcome HandlePacket(NetworkManager& manager, RakNet::Packet& packet, uint8_t kind) = 0;
    // Once per frame before the packets (the connection tester's step).
    virtual void Update(NetworkManager& manager) {}
    // A server has started: the facilitator and the proxy. True when the services send
    // "OnServerInitialized" themselves later.
    virtual bool ServerStarted(NetworkManager& manager) { return false; }
    // A client connection through the proxy; the connect result.
    virtual int32_t ConnectThroughProxy(NetworkManager& manager, const std::string& host, int32_t port,
                                        const std::string& password)
    {
        return kCreateSocketOrThreadFailure;
    }
    // An RPC through the proxy with its message kind (133 from a client, 134 from a server).
    virtual bool SendRPCThroughProxy(NetworkManager& manager, const char* name, RakNet::BitStream& parameters,
                                     uint8_t proxyKind, const RakNet::SystemAddress& destination,
                                     const RakNet::Time* timestamp)
    {
        return false;
    }
    // Before the peer shuts down (the master server's host entry).
    virtual void Disconnecting(NetworkManager& manager) {}
    // The connection test (status values as scripts see them) and its endpoint.
    virtual int32_t TestConnection(NetworkManager& manager, bool natTest, bool force) { return -2; }
    virtual void ConnTesterAddressChanged(NetworkManager& manager) {}
    // The quit reset: the tester goes.
    virtual void Reset(NetworkManager& manager) {}
    // The manager made these services its own (the NAT plug-in goes to it).
    virtual void Attached(NetworkManager& manager) {}
    // A client connection through the facilitator to a server behind a NAT; the connect result.
    virtual int32_t ConnectViaNat(NetworkManager& manager, const RakNet::RakNetGUID& server, int32_t clientPort,
                                  const std::string& password)
    {
        return kCreateSocketOrThreadFailure;
    }
    virtual void ChangeFacilitator(NetworkManager& manager, const RakNet::SystemAddress& facilitator) {}
};

class NetworkManager : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(NetworkManager, GlobalGameManager)
    ORVIK_DECLARE_TRANSFER(NetworkManager)

    int32_t m_DebugLevel = 0;
    float m_Sendrate = 15.0f;
    std::map<NetworkAssetGUID, PPtr<GameObject>> m_AssetToPrefab;

public:
    NetworkManager(BaseAllocator* allocator, ObjectCreationMode mode);

    void AfterLoad(AfterLoadMode mode) override;
    bool IsLeafForUnusedAssetScan() const override { return true; }
    void ResetNetworkState() override;
    void NetworkUpdate() override;

    // Starting and stopping. Results are NetworkConnectionError values (0 or negative).
    int32_t InitializeServer(int32_t connections, int32_t listenPort, bool useNat);
    int32_t Connect(const std::string& host, int32_t port, int32_t clientPort, const std::string& password);
    int32_t ConnectToHostList(const std::vector<std::string>& hosts, int32_t port, int32_t clientPort,
                              const std::string& password);
    // Every client connection ends here (a host list's pong, the proxy's and NAT's paths too).
    int32_t ConnectPeer(const std::string& host, int32_t port, const std::string& password);
    void Disconnect(uint32_t blockDurationMs, bool resetParameters);
    void CloseConnection(int32_t player, bool sendNotification);
    void SetMaxConnections(int32_t connections);
    int32_t GetMaxConnections() const { return m_MaxConnections; }

    // Players.
    int32_t GetPeerType() const { return m_PeerType; }
    bool IsServer() const { return m_PeerType == kServer; }
    bool IsClient() const { return m_PeerType == kClient; }
    int32_t GetPlayerID() const { return m_PlayerID; }
    std::vector<int32_t> GetConnections() const;
    int32_t GetConnectionCount() const { return int32_t(m_Players.size()); }
    PlayerRecord* FindPlayer(int32_t player);
    PlayerRecord* FindPlayerByAddress(const RakNet::SystemAddress& address);
    int32_t GetPlayerIndex(const RakNet::SystemAddress& address) const; // the player ID, -1 unknown
    // As GetPlayerIndex, and this peer's own ID for its own address: what it runs itself (a call to
    // all, its own instantiation) comes from there, which its player table lacks.
    int32_t GetSenderPlayerID(const RakNet::SystemAddress& sender) const;
    RakNet::SystemAddress GetSystemAddress(int32_t player) const;
    std::string GetPlayerAddressString(int32_t player) const;
    uint16_t GetPlayerPort(int32_t player) const;
    std::string GetPlayerGUID(int32_t player) const;
    std::string GetLocalGUID() const;
    RakNet::SystemAddress GetLocalAddress() const;
    uint16_t GetPort() const;
    std::string GetExternalIP() const;
    uint16_t GetExternalPort() const;
    int32_t GetLastPing(int32_t player) const;
    int32_t GetAveragePing(int32_t player) const;
    const std::vector<PlayerRecord>& GetPlayerTable() const { return m_Players; }

    // Groups (0..31 address a bit; the value is taken modulo 256).
    void SetSendingGlobal(int32_t group, bool enabled);
    bool GetSendingGlobal(int32_t group) const;
    void SetSendingEnabled(int32_t player, int32_t group, bool enabled);
    bool GetSendingEnabled(const RakNet::SystemAddress& address, int32_t group);
    void SetReceivingEnabled(int32_t player, int32_t group, bool enabled);
    bool GetReceivingEnabled(const RakNet::SystemAddress& address, int32_t group);

    // Settings.
    void SetIncomingPassword(const std::string& password);
    std::string GetIncomingPassword() const;
    bool IsPasswordProtected() const { return !GetIncomingPassword().empty(); }
    void InitializeSecurity();
    void SetUseNat(bool useNat);
    bool GetUseNat() const { return m_UseNat; }
    void SetMessageQueueRunning(bool running) { m_MessageQueueRunning = running; }
    bool GetMessageQueueRunning() const { return m_MessageQueueRunning; }
    void SetSendrate(float rate) { m_Sendrate = rate; }
    float GetSendrate() const { return m_Sendrate; }
    void SetDebugLevel(int32_t level) { m_DebugLevel = level; }
    int32_t GetDebugLevel() const { return m_DebugLevel; }
    void SetMinimumAllocatableViewIDs(int32_t count);
    int32_t GetMinimumAllocatableViewIDs() const { return m_MinimumViewIDs; }
    void SetLevelPrefix(int32_t prefix) { m_LevelPrefix = prefix; }
    int32_t GetLevelPrefix() const { return m_LevelPrefix; }

    // The outside services' endpoints and settings (their work is the hook's).
    RakNet::SystemAddress& GetFacilitatorAddress() { return m_FacilitatorAddress; }
    RakNet::SystemAddress& GetConnTesterAddress() { return m_ConnTesterAddress; }
    RakNet::SystemAddress& GetProxyAddress() { return m_ProxyAddress; }
    RakNet::SystemAddress& GetOldMasterServerAddress() { return m_OldMasterServerAddress; }
    RakNet::SystemAddress& GetOldFacilitatorAddress() { return m_OldFacilitatorAddress; }
    RakNet::RakNetGUID& GetNatServerGUID() { return m_NatServerGUID; }
    void SetUseProxy(bool useProxy) { m_UseProxy = useProxy; }
    bool GetUseProxy() const { return m_UseProxy; }
    void SetProxyPassword(const std::string& password) { m_ProxyPassword = password; }
    const std::string& GetProxyPassword() const { return m_ProxyPassword; }
    void SetRelayPort(uint16_t port) { m_RelayPort = port; }
    uint16_t GetRelayPort() const { return m_RelayPort; }
    void SetTestResult(int32_t result) { m_TestResult = result; }
    int32_t GetTestResult() const { return m_TestResult; }
    const RakNet::SystemAddress& GetServerAddress() const { return m_ServerAddress; }
    void SetServerAddress(const RakNet::SystemAddress& address) { m_ServerAddress = address; }
    const std::string& GetServerPassword() const { return m_ServerPassword; }
    void SetServerPassword(const std::string& password) { m_ServerPassword = password; }
    // The manager makes its own services; a test may put others in their place (null: none).
    void SetOutsideServices(NetworkOutsideServices* services) { m_OutsideServices = services; }
    NetworkOutsideServices* GetOutsideServices() const { return m_OutsideServices; }
    int32_t TestConnection(bool natTest, bool force);
    int32_t ConnectViaNat(const RakNet::RakNetGUID& server, int32_t clientPort, const std::string& password);
    void ChangeFacilitator(const RakNet::SystemAddress& facilitator);
    void SetConnTesterAddress(const RakNet::SystemAddress& address);
    // The NAT punch-through client: attached to the peer exactly while NAT is in use.
    void SetNatPunchthroughPlugin(RakNet::PluginInterface* plugin) { m_NatPunchthroughClient = plugin; }

    // Time.
    double GetTime() const; // seconds of the kit's clock
    RakNet::Time GetTimeMS() const;
    RakNet::RakPeerInterface& GetPeer() { return *m_Peer; }

    // RPCs and the buffer.
    void PerformRPC(const std::string& name, int32_t mode, RakNet::BitStream& parameters, const NetworkViewID& viewID,
                    uint32_t group);
    void PerformRPCSpecificTarget(const char* name, const PlayerRecord& target, RakNet::BitStream& parameters,
                                  uint32_t group);
    int32_t SendRPCToPlayers(const char* name, RakNet::BitStream& parameters, const RakNet::SystemAddress& excluded,
                             RakNet::Time timestamp, uint32_t group);
    void ForwardAndBufferRPC(const char* name, int32_t mode, const NetworkViewID& viewID, uint32_t group,
                             RakNet::Time timestamp, const RakNet::SystemAddress& sender,
                             RakNet::BitStream& parameters);
    void RelayRPCToTarget(const char* name, RakNet::BitStream& parameters, int32_t target);
    void AddRPCToBuffer(const std::string& name, int32_t player, const NetworkViewID& viewID, uint32_t group,
                        RakNet::BitStream& parameters);
    void SendBufferedRPCs(const PlayerRecord& record);
    void RemoveRPCs(int32_t player, const NetworkViewID& viewID, uint32_t groupMask);
    const std::vector<BufferedRPC>& GetBufferedRPCs() const { return m_BufferedRPCs; }
    void RegisterRPC(const char* name, RakNet::RPCFunction function);

    // View IDs.
    NetworkViewID AllocateViewID();
    int32_t GetViewIDOwner(const NetworkViewID& id) const { return m_ViewIDAllocator.FindOwner(id); }
    bool IsViewIDMine(const NetworkViewID& id) const { return GetViewIDOwner(id) == m_PlayerID; }
    const NetworkViewIDAllocator& GetViewIDAllocator() const { return m_ViewIDAllocator; }
    // The view with the ID among the enabled views, null when none (FindView says nothing).
    NetworkView* FindView(const NetworkViewID& id) const;
    // The manager that owns a kit peer (the kit's RPC handlers get the peer).
    static NetworkManager* FromPeer(RakNet::RakPeerInterface* peer);
    // A script RPC name for the kit of every manager, now and made later.
    static void RegisterRPCWithEveryManager(const char* name, RakNet::RPCFunction function);
    // The view with the ID, searching the enabled views; null (with an error) when none.
    NetworkView* ViewIDFind(const NetworkViewID& id);
    // Packs a view ID for a send; false, with one error, when it fits no compact form.
    bool WriteViewIDForSend(const NetworkViewID& id, RakNet::BitStream& stream);

    // Network views. An enabled view is in the synchronized or the non-synchronized list, every
    // loaded view in the all-views list; only the first two are searched by ViewIDFind.
    void AddSyncView(NetworkView& view, bool synchronized);
    void RemoveSyncView(NetworkView& view);
    void AddToAllViews(NetworkView& view);
    void RemoveFromAllViews(NetworkView& view);
    const std::vector<NetworkView*>& GetSyncViews() const { return m_SyncViews; }
    const std::vector<NetworkView*>& GetNonSyncViews() const { return m_NonSyncViews; }
    const std::vector<NetworkView*>& GetAllViews() const { return m_AllViews; }
    // The number of player initialization indices in use (the views' per-player tables).
    int32_t GetInitIndexCount() const { return int32_t(m_UsedPlayerSlots.size()); }
    // One above the highest scene ID of the loaded views; an ID kept when it is a scene ID no
    // other enabled view uses, else a new one.
    NetworkViewID GetNewSceneViewID();
    NetworkViewID ValidateSceneViewID(NetworkView& view, const NetworkViewID& id);

    // Network instantiation: the prefab (a game object or one of its components) on every peer,
    // with the same view IDs in hierarchy order. The clone (or the cloned component); null, with
    // one line, when refused.
    Object* Instantiate(Object& prefab, const Vector3f& position, const Quaternionf& rotation, int32_t group);
    Object* InstantiateFromStream(RakNet::BitStream& stream, const RakNet::SystemAddress& sender,
                                  RakNet::Time timestamp);
    // Destroys the view's game object here and on every peer.
    void DestroyViewID(const NetworkViewID& id);
    // Every view the player owns; a client may name only itself.
    void DestroyPlayerObjects(int32_t player);
    // The prefab a GUID names on every peer (both directions of the asset map).
    void SetPrefabForAsset(const NetworkAssetGUID& guid, GameObject* prefab);

    // Pings (NetworkUtility.h): queued to the utility thread, run one at a time in order.
    void StartPing(PingTime* ping);

    // Log levels: errors whenever the level is not negative, information from 1, everything from 2.
    void NetError(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void NetLog(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    void NetLogFull(const char* format, ...) const __attribute__((format(printf, 2, 3)));

    // Engine messages in the order of their fields; addresses as the complemented binary address
    // then the port.
    static void WriteSystemAddress(RakNet::BitStream& stream, const RakNet::SystemAddress& address);
    static bool ReadSystemAddress(RakNet::BitStream& stream, RakNet::SystemAddress& address);
    // The packet loop's scratch stream holding the packet, read past its kind (and a timestamp
    // prefix); the kit time of the prefix, 0 without one.
    RakNet::BitStream& BeginEngineMessage(const RakNet::Packet& packet, RakNet::Time* timestamp = nullptr);

    // Handlers the outside services reach too: a join request (relayed: the client's address,
    // else unassigned) and a state update in the scratch stream from the sender.
    void ServerClientInit(RakNet::Packet& packet, const RakNet::SystemAddress& relayedClient);
    void ReceiveStateUpdate(const RakNet::SystemAddress& sender);
    void ClientConnectionDisconnected(const RakNet::SystemAddress& address);
    void ServerDisconnected(uint8_t reason);
    void SendToAll(const MessageIdentifier& message, int argument);
    void SendToAllNoArgument(const MessageIdentifier& message);

    struct Handlers;

protected:
    ~NetworkManager() override;

private:
    int32_t AllocatePlayerSlot();
    bool SendEngineMessage(RakNet::BitStream& stream, const RakNet::SystemAddress& to);
    bool SendRPC(const char* name, RakNet::BitStream& parameters, const RakNet::SystemAddress& to,
                 const RakNet::Time* timestamp);
    PacketOutcome HandlePacket(RakNet::Packet& packet, uint8_t kind);
    PacketOutcome ConnectionAccepted(RakNet::Packet& packet);
    PacketOutcome NewIncomingConnection(RakNet::Packet& packet);
    void ConnectionEnded(RakNet::Packet& packet);
    void ClientInitReceived(RakNet::Packet& packet);
    void RPCNetworkInstantiate(const RakNet::RPCParameters& parameters);
    void RPCNetworkDestroy(const RakNet::RPCParameters& parameters);
    void RPCRequestViewIDBatch(const RakNet::RPCParameters& parameters);
    void RPCReceiveViewIDBatch(const RakNet::RPCParameters& parameters);
    void ReceiveRemoveRPCs(RakNet::Packet& packet);
    void ReportUnhandled(const RakNet::Packet& packet, uint8_t kind) const;
    void SendStateUpdates();
    void StartNextPing();
    void StopPingThread();

    // Run-time state, in the order the manager's reset names it.
    bool m_MessageQueueRunning = true;
    float m_LastSendTime = -1.0f;
    int32_t m_PeerType = kDisconnected;
    int32_t m_PlayerID = -1;
    int32_t m_HighestPlayerID = 0;
    int32_t m_MinimumViewIDs = 100;
    RakNet::RakPeerInterface* m_Peer = nullptr;
    RakNet::Packet* m_Packet = nullptr;
    int32_t m_LevelPrefix = 0;
    RakNet::BitStream m_Stream;
    RakNet::SystemAddress m_ServerAddress;
    std::string m_ServerPassword;
    RakNet::RakNetGUID m_NatServerGUID;
    std::vector<BufferedRPC> m_BufferedRPCs;
    std::vector<NetworkView*> m_SyncViews;
    std::vector<NetworkView*> m_NonSyncViews;
    std::vector<NetworkView*> m_AllViews;
    std::vector<PlayerRecord> m_Players;
    NetworkViewIDAllocator m_ViewIDAllocator;
    uint32_t m_SendingGroups = 0;
    bool m_UseNat = false;
    RakNet::PluginInterface* m_NatPunchthroughClient = nullptr;
    RakNet::SystemAddress m_FacilitatorAddress = RakNet::SystemAddress(0, 50005);
    bool m_HostListPending = false;
    double m_HostListTime = 0.0;
    std::vector<RakNet::SystemAddress> m_HostListPinged; // only their pongs may connect
    RakNet::SystemAddress m_OldMasterServerAddress;
    RakNet::SystemAddress m_OldFacilitatorAddress;
    std::vector<bool> m_UsedPlayerSlots;
    int32_t m_TestResult = -1;
    RakNet::SystemAddress m_ConnTesterAddress = RakNet::SystemAddress(0, 10737);
    int32_t m_MaxConnections = 0;
    Thread m_PingThread;
    std::deque<PingTime*> m_PingQueue;
    RakNet::SystemAddress m_ProxyAddress = RakNet::SystemAddress(0, 10746);
    bool m_UseProxy = false;
    std::string m_ProxyPassword;
    uint16_t m_RelayPort = 0;
    std::map<int32_t, NetworkAssetGUID> m_PrefabToAsset;
    NetworkOutsideServices* m_OutsideServices = nullptr;
    std::unique_ptr<NetworkOutsideServices> m_OwnServices;
};

// Made by every manager for itself (NetworkServices.cpp).
std::unique_ptr<NetworkOutsideServices> CreateNetworkOutsideServices();

NetworkManager& GetNetworkManager();
NetworkManager* GetNetworkManagerPtr(); // null while the slot is empty
