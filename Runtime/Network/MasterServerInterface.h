// MasterServerInterface: the global client of the master server (slot 16). A game server
// registers a row in the master server's table for its game type through the network manager's
// peer (so that the master server sees the game's own address) and keeps it up to date; clients
// fetch the table as a host list through a query peer of their own, shut once unused for 20 s.
//
// Replies are checked before use: a table, row or cell that runs past its packet, a count or
// length the packet cannot hold, gives one log line and leaves the host list and the state as
// they were. A redirect is taken only from the master server in use. Main thread.
#pragma once

#include "External/netkit/LightweightDatabaseClient.h"
#include "External/netkit/RakNetTypes.h"
#include "Runtime/BaseClasses/GameManager.h"

#include <memory>
#include <string>
#include <vector>

class NetworkManager;

// One announced game as the host list gives it.
struct HostData
{
    int32_t useNat = 0;
    std::string gameType;
    std::string gameName;
    int32_t connectedPlayers = 0;
    int32_t playerLimit = 0;
    std::vector<std::string> IP;
    int32_t port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid;
};

enum MasterServerEvent
{
    kRegistrationFailedGameType = 0,
    kRegistrationFailedGameName = 1,
    kRegistrationFailedNoServer = 2,
    kRegistrationSucceeded = 3,
    kHostListReceived = 4,
};

class MasterServerInterface : public GlobalGameManager
{
    ORVIK_DECLARE_OBJECT(MasterServerInterface, GlobalGameManager)

public:
    static const uint16_t kDefaultPort = 23466;
    static const int kRowCellCount = 8;

    MasterServerInterface(BaseAllocator* allocator, ObjectCreationMode mode);

    void NetworkUpdate() override;
    void ResetNetworkState() override;

    void QueryHostList(const std::string& gameType);
    std::vector<HostData> PollHostList() const { return m_HostList; }
    void ClearHostList() { m_HostList.clear(); }
    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void UnregisterHost();
    void SendHostUpdate();
    void ClearFlags();
    // The network manager is about to shut its peer: the host entry goes, and the query peer.
    void ManagerDisconnecting();
    // A packet from the master server: the query peer's, or one the network manager hands over.
    void ProcessPacket(const RakNet::Packet& packet);
    // The network manager's redirect (201 on the game peer): host updates move to the new address.
    void RedirectHostUpdates(const RakNet::Packet& packet);

    // The master server's address: dotted text or host name (false when it names nothing).
    bool SetIPAddress(const std::string& address);
    std::string GetIPAddress() const;
    void SetPort(int32_t port) { m_Address.port = uint16_t(port); }
    int32_t GetPort() const { return m_Address.port; }
    const RakNet::SystemAddress& GetAddress() const { return m_Address; }
    void SetUpdateRate(int32_t seconds) { m_UpdateRate = seconds; }
    int32_t GetUpdateRate() const { return m_UpdateRate; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }
    bool GetDedicatedServer() const { return m_DedicatedServer; }

    int32_t GetRowID() const { return m_RowID; }
    bool IsRegistered() const { return m_Registered; }
    bool IsConnecting() const { return m_Connecting; }
    bool IsQueryPending() const { return m_QueryPending; }
    bool IsQueryPeerActive() const;
    const RakNet::DatabaseCellUpdate* GetRowCells() const { return m_RowCells; }
    const RakNet::RakPeerInterface& GetQueryPeer() const { return *m_QueryPeer; }

protected:
    ~MasterServerInterface() override;

private:
    NetworkManager* GetManager() const;
    bool ResolveAddress();
    bool FillRowCells();
    void SendRowUpdate(bool withRowID);
    void ReceiveHostList(const RakNet::Packet& packet);
    void ReceiveRowID(const RakNet::Packet& packet);
    void ReceiveUserMessage(const RakNet::Packet& packet);
    void RedirectQueries(const RakNet::Packet& packet);
    void AttachRegistrationClient(NetworkManager& manager);
    void DetachRegistrationClient();
    void ShutQueryPeer(uint32_t blockMs);

    std::unique_ptr<RakNet::RakPeerInterface> m_QueryPeer;
    std::unique_ptr<RakNet::LightweightDatabaseClient> m_QueryClient;
    std::unique_ptr<RakNet::LightweightDatabaseClient> m_RegistrationClient;
    RakNet::RakPeerInterface* m_RegistrationPeer = nullptr; // where the registration client is attached
    bool m_QueryClientAttached = false;
    bool m_Connecting = false;
    bool m_QueryPending = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostData> m_HostList;
    int32_t m_RowID = -1;
    bool m_Registered = false;
    double m_LastUpdateTime;
    RakNet::SystemAddress m_Address = RakNet::SystemAddress(0, kDefaultPort);
    int32_t m_UpdateRate = 10;
    RakNet::DatabaseCellUpdate m_RowCells[kRowCellCount];
    bool m_DedicatedServer = false;
    double m_LastQueryTime;
};

MasterServerInterface* GetMasterServerInterfacePtr(); // null while the slot is empty
// Tests: the local addresses a registration announces (null: the device's own).
void SetInterfaceAddressesForTests(std::vector<std::string> (*source)());
