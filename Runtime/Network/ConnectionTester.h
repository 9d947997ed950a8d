// ConnectionTester: tells a script whether this device can host. It owns a second kit peer that
// talks only to the tester endpoint: either it asks which kind of NAT the device sits behind, or
// (a server with a public address) it asks the tester to connect back to the server's port.
// Status values as scripts see them: -2 error, -1 undetermined, 2 connectable, 3 port blocked,
// 4 no server started, 5 port-restricted cone, 6 symmetric, 7 full cone, 8 address-restricted.
// Main thread; the peer runs its own kit thread.
#pragma once

#include "External/netkit/RakNetTypes.h"

#include <cstdint>
#include <memory>

namespace RakNet
{
class RakPeerInterface;
class NatTypeDetectionClient;
} // namespace RakNet
class NetworkManager;

class ConnectionTester
{
public:
    explicit ConnectionTester(const RakNet::SystemAddress& address);
    ~ConnectionTester();
    ConnectionTester(const ConnectionTester&) = delete;
    ConnectionTester& operator=(const ConnectionTester&) = delete;

    // Starts a test (or reports the one running, or the error that still blocks a new one).
    int32_t RunTest(NetworkManager& manager, bool natTest);
    // Each frame: the time-out and the tester's packets; the status.
    int32_t Update(NetworkManager& manager);
    // Re-targets: whatever ran is dropped.
    void SetAddress(const RakNet::SystemAddress& address);
    // The tester reached the server's own port.
    void ReportConnectable();

    int32_t GetStatus() const { return m_Status; }
    int32_t GetState() const { return m_State; }
    RakNet::RakPeerInterface& GetPeer() { return *m_Peer; }

    // Tests: whether the device has a public address (null: the interfaces decide).
    typedef bool (*PublicAddressProbe)();
    static void SetPublicAddressProbeForTests(PublicAddressProbe probe);

private:
    void Finish(int32_t status, uint32_t blockMs);

    int32_t m_Status = -1;
    int32_t m_State = 0; // 0 idle, 1 NAT-type test, 2 public-address test
    RakNet::RakPeerInterface* m_Peer = nullptr;
    std::unique_ptr<RakNet::NatTypeDetectionClient> m_NatTypeDetection;
    RakNet::SystemAddress m_Address;
    double m_LastStart = 0.0;
};
