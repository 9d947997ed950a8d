/*
 * Finds out how this machine can be reached by asking an outside tester through a RakNet peer of
 * its own. RunTest starts one of two tests; Update, called repeatedly, handles the replies and
 * returns the outcome. m_State is 0 when idle, 1 during the NAT type test and 2 during the public
 * address test. m_Status is -1 while there is no result, -2 after an error and positive for a
 * result, which stays readable until a new test or address replaces it.
 */
#include "Runtime/Network/ConnectionTester.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/NatTypeDetectionClient.h"
#include "External/netkit/RakPeer.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
// Counted from m_LastStart, not from the failure: a test started at 100 s that times out just
// after 110 s blocks new ones until 111 s.
const double kErrorBlockSeconds = 11.0;
const double kTestPatienceSeconds = 10.0;
ConnectionTester::PublicAddressProbe s_PublicAddressProbe = nullptr;

bool DeviceHasPublicAddress()
{
    return s_PublicAddressProbe != nullptr ? s_PublicAddressProbe() : HavePublicAddress();
}
} // namespace

// The probe is shared by all testers in the process; passing null restores the real check.
void ConnectionTester::SetPublicAddressProbeForTests(PublicAddressProbe probe)
{
    s_PublicAddressProbe = probe;
}

ConnectionTester::ConnectionTester(const RakNet::SystemAddress& address)
    : m_Peer(RakNet::RakNetworkFactory::GetRakPeerInterface()),
      m_NatTypeDetection(new RakNet::NatTypeDetectionClient()), m_Address(address)
{
    m_Peer->AttachPlugin(m_NatTypeDetection.get());
}

ConnectionTester::~ConnectionTester()
{
    // Detach first: the peer was given a raw pointer to the plugin, which is released only after
    // this body, when the members are destroyed.
    m_Peer->DetachPlugin(m_NatTypeDetection.get());
    RakNet::RakNetworkFactory::DestroyRakPeerInterface(m_Peer);
}

// Abandons a running test without a result. Going back to -1 also lifts the wait that follows an
// error.
void ConnectionTester::SetAddress(const RakNet::SystemAddress& address)
{
    m_Address = address;
    m_Peer->Shutdown(0);
    m_Status = -1;
    m_State = 0;
}

// Status 2 is set through this call; no packet case in Update produces it.
void ConnectionTester::ReportConnectable()
{
    m_Status = 2;
    m_State = 0;
    m_Peer->Shutdown(200);
}

void ConnectionTester::Finish(int32_t status, uint32_t blockMs)
{
    m_Status = status;
    m_State = 0;
    m_Peer->Shutdown(blockMs);
}

// Returns -1 once a test has started or while one is running, and -2 on failure. Results come only
// from Update.
int32_t ConnectionTester::RunTest(NetworkManager& manager, bool natTest)
{
    const double now = GetElapsedTimeInSeconds();
    if (m_Status == -2)
    {
        if (now - m_LastStart < kErrorBlockSeconds)
            return -2;
        // Set here as well as further down, because a failed Startup returns before the later
        // assignment and the next wait has to count from this attempt.
        m_LastStart = now;
        m_Status = -1;
    }
    if (m_State > 0)
        return -1;
    if (!m_Peer->IsActive())
    {
        // Port 0 lets the system choose a free local port.
        RakNet::SocketDescriptor descriptor(0, nullptr);
        if (!m_Peer->Startup(2, 1, &descriptor, 1, -99999))
        {
            manager.NetError("Failed to initialize network connection before NAT test.");
            m_Status = -2;
            return -2;
        }
    }
    // A new test: the old status no longer holds.
    m_LastStart = now;
    m_Status = -1;
    const std::string host = m_Address.ToString(false);
    // A device without a public address gets the NAT test even if the caller asked for the other
    // one.
    if (natTest || !DeviceHasPublicAddress())
    {
        if (!m_Peer->IsConnected(m_Address))
        {
            manager.NetLog("Connecting to connection tester at %s", m_Address.ToString().c_str());
            if (!m_Peer->Connect(host.c_str(), m_Address.port, nullptr, 0, 0, 12, 500, 0))
            {
                manager.NetError("Failed to connect to connection tester during NAT test.\n");
                m_Status = -2;
                return -2;
            }
        }
        m_State = 1;
        return -1;
    }
    manager.NetLog("Starting public address connection test\n");
    if (!manager.IsServer())
    {
        // Delivered by the next update.
        Finish(4, 200);
        return -1;
    }
    if (!m_Peer->Connect(host.c_str(), m_Address.port, nullptr, 0, 0, 12, 500, 0))
    {
        manager.NetError("Failed to connect the connection tester.\n");
        m_Status = -2;
        return -2;
    }
    m_State = 2;
    return -1;
}

int32_t ConnectionTester::Update(NetworkManager& manager)
{
    if (m_State > 0 && GetElapsedTimeInSeconds() - m_LastStart > kTestPatienceSeconds)
    {
        LogString("Timeout during connection test");
        m_State = 0;
        m_Status = -2;
        return -2;
    }
    if (!m_Peer->IsActive() || m_State == 0)
        return m_Status;
    const RakNet::SystemAddress& facilitator = manager.GetFacilitatorAddress();
    // Finish sets m_State to 0, which ends the loop before Receive is called on a peer that has
    // been shut down.
    while (m_State > 0)
    {
        RakNet::Packet* packet = m_Peer->Receive();
        if (packet == nullptr)
            break;
        const uint8_t kind = packet->length > 0 ? packet->data[0] : 0;
        const RakNet::SystemAddress sender = packet->systemAddress;
        // Only the tester endpoint (and the kit about it) may move the test on.
        const bool fromTester = sender == m_Address;
        bool finished = false;
        // An empty packet, or one from another sender, is handled as kind 0 whatever its first
        // byte says.
        switch (fromTester ? kind : 0)
        {
        case RakNet::ID_CONNECTION_REQUEST_ACCEPTED:
            // Both tests connect in the same way, and m_State decides what is asked once the
            // connection stands.
            if (m_State == 1)
            {
                manager.NetLog("Starting NAT connection test\n");
                if (!m_NatTypeDetection->DetectNATType(m_Address))
                {
                    manager.NetError("Failed to ask the connection tester for the NAT type.");
                    m_Status = -2;
                    finished = true;
                }
            }
            else
            {
                RakNet::BitStream request;
                request.WriteTyped<uint8_t>(kConnectionTestRequest);
                // The port to be probed is the manager's, not the one this peer uses.
                request.WriteTyped<int32_t>(int32_t(manager.GetPort()));
                m_Peer->Send(&request, RakNet::HIGH_PRIORITY, RakNet::RELIABLE, 0, m_Address, false);
                manager.NetLog("Connection Tester requesting test on external IP and port %d", int(manager.GetPort()));
            }
            break;
        case RakNet::ID_CONNECTION_ATTEMPT_FAILED:
            // Only packets from m_Address get here, so the first message appears just when the
            // facilitator has that same address.
            if (sender == facilitator)
                manager.NetError("ConnectionTester is unable to connect to the facilitator, test finished.");
            else
                manager.NetLog("Connection tester failed to connect to %s", sender.ToString().c_str());
            m_Status = -2;
            finished = true;
            break;
        case RakNet::ID_NO_FREE_INCOMING_CONNECTIONS:
            manager.NetError("The facilitator is not accepting new connections, test finished.");
            m_Status = -2;
            finished = true;
            break;
        case RakNet::ID_DISCONNECTION_NOTIFICATION:
        case RakNet::ID_CONNECTION_BANNED:
            m_Status = -2;
            finished = true;
            break;
        case RakNet::ID_CONNECTION_LOST:
            manager.NetError("Connection Tester lost connection with facilitator.");
            m_Status = -2;
            finished = true;
            break;
        case kNatTypeDetectionResult:
        {
            static const int32_t kStatusOfType[] = {-2, 7, 8, 5, 6};
            // The type counts only in a 2-byte packet during the NAT test; otherwise it becomes 0
            // and the test ends with -2. A type byte of 3 gives status 5.
            const uint8_t type = packet->length == 2 && m_State == 1 ? packet->data[1] : 0;
            m_Status = type >= 1 && type <= 4 ? kStatusOfType[type] : -2;
            if (m_Status == -2)
                manager.NetError("Connection Tester returned invalid NAT type.");
            finished = true;
            break;
        }
        case kConnectionTestUnreachable:
            if (m_State == 2)
            {
                // Freed here because the return skips the common release below, and before Finish
                // shuts down the peer that supplied it.
                m_Peer->DeallocatePacket(packet);
                Finish(3, 200);
                return m_Status;
            }
            manager.NetLog("ConnectionTester received invalid message type %d from %s", int(kind),
                           sender.ToString().c_str());
            break;
        default:
            manager.NetLog("ConnectionTester received invalid message type %d from %s", int(kind),
                           sender.ToString().c_str());
            break;
        }
        m_Peer->DeallocatePacket(packet);
        if (finished)
            Finish(m_Status, 0);
    }
    return m_Status;
}
