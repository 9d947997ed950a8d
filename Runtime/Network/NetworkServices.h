// NetworkServices: the network manager's outside services behind its one hook: the relaying
// proxy (both sides), the connection tester, the facilitator connection and the NAT plug-in's
// failure reports. Each manager owns one. Messages that claim to come from a service are taken
// only from the service in use; every field is checked against what is left of the packet.
// Main thread.
#pragma once

#include "External/netkit/NatPunchthroughClient.h"
#include "Runtime/Network/ConnectionTester.h"
#include "Runtime/Network/NetworkManager.h"

#include <memory>

// The built-in host of every outside service: none ships, so they default to this machine.
extern const char kDefaultServiceHost[];

class NetworkServices : public NetworkOutsideServices
{
public:
    PacketOutcome HandlePacket(NetworkManager& manager, RakNet::Packet& packet, uint8_t kind) override;
    void Update(NetworkManager& manager) override;
    bool ServerStarted(NetworkManager& manager) override;
    int32_t ConnectThroughProxy(NetworkManager& manager, const std::string& host, int32_t port,
                                const std::string& password) override;
    bool SendRPCThroughProxy(NetworkManager& manager, const char* name, RakNet::BitStream& parameters,
                             uint8_t proxyKind, const RakNet::SystemAddress& destination,
                             const RakNet::Time* timestamp) override;
    int32_t TestConnection(NetworkManager& manager, bool natTest, bool force) override;
    void ConnTesterAddressChanged(NetworkManager& manager) override;
    void Reset(NetworkManager& manager) override;
    void Attached(NetworkManager& manager) override;
    int32_t ConnectViaNat(NetworkManager& manager, const RakNet::RakNetGUID& server, int32_t clientPort,
                          const std::string& password) override;
    void ChangeFacilitator(NetworkManager& manager, const RakNet::SystemAddress& facilitator) override;
    void Disconnecting(NetworkManager& manager) override;

    ConnectionTester* GetConnectionTester() { return m_Tester.get(); }

    // The endpoints, resolved from the built-in host when unset; false (with the error) when
    // the name gives no address.
    static bool ResolveProxyAddress(NetworkManager& manager);
    static bool ResolveFacilitatorAddress(NetworkManager& manager, bool forNatConnect);
    static bool ResolveConnTesterAddress(NetworkManager& manager);

private:
    PacketOutcome MasterServerPacket(NetworkManager& manager, RakNet::Packet& packet, uint8_t kind);
    void ProxyAccepted(NetworkManager& manager);
    void ProxyAnswered(NetworkManager& manager, RakNet::Packet& packet);
    void RelayedMessage(NetworkManager& manager, RakNet::Packet& packet);
    void NatFailure(NetworkManager& manager, RakNet::Packet& packet, uint8_t kind);
    void NatSucceeded(NetworkManager& manager, RakNet::Packet& packet);
    bool ConnectToFacilitator(NetworkManager& manager);

    std::unique_ptr<ConnectionTester> m_Tester;
    std::unique_ptr<RakNet::NatPunchthroughClient> m_Nat;
    bool m_NatPending = false; // a NAT connect waits for its punch-through
};
