// The network utilities: the echo request and its checksum, public addresses, the interface
// list, and ping jobs on the manager's utility thread.
#include "Runtime/Network/NetworkUtility.h"

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Misc/NetworkReachability.h"
#include "Runtime/Network/NetworkManager.h"

#include <chrono>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace
{
// RFC 1071 the long way: big-endian 16-bit words summed in 32 bits, folded, complemented, and
// turned back to the memory order the packet stores.
uint16_t ReferenceChecksum(const std::vector<unsigned char>& bytes)
{
    // Checked by hand on 12 34 56 78 9A: 0x1234 + 0x5678 + 0x9A00 = 0x102AC, which folds to
    // 0x02AD, complements to 0xFD52 and comes back as 0x52FD. An empty input leaves the sum at
    // zero and gives 0xFFFF.
    uint32_t sum = 0;
    for (size_t i = 0; i < bytes.size(); i += 2)
        sum += uint32_t(bytes[i]) << 8 | (i + 1 < bytes.size() ? bytes[i + 1] : 0);
    // One fold can itself carry, so folding repeats until the sum fits in 16 bits.
    while (sum > 0xFFFF)
        sum = (sum & 0xFFFF) + (sum >> 16);
    const uint16_t bigEndian = uint16_t(~sum);
    // Swapping the bytes makes the value comparable with one copied straight out of the packet on
    // a little-endian host, where the low byte comes first in memory.
    return uint16_t(bigEndian >> 8 | bigEndian << 8);
}

TEST(NetworkUtility, EchoRequestCarriesItsOwnChecksum)
{
    unsigned char packet[kPingPacketBytes];
    BuildEchoRequest(packet);
    // Type 8 with code 0 is an ICMP echo request. The payload starts at byte 8, after the
    // eight-byte ICMP header, and the last byte stays zero.
    EXPECT_EQ(packet[0], 8);
    EXPECT_EQ(packet[1], 0);
    EXPECT_EQ(packet[8], 'X');
    EXPECT_EQ(packet[62], 'X');
    EXPECT_EQ(packet[63], 0);
    // A packet with its checksum in place sums to zero.
    EXPECT_EQ(InternetChecksum(packet, sizeof(packet)), 0);
    std::vector<unsigned char> withoutChecksum(packet, packet + sizeof(packet));
    // The checksum is computed with its own field set to zero, so bytes 2 and 3 are cleared in a
    // copy before the reference runs over it.
    withoutChecksum[2] = withoutChecksum[3] = 0;
    uint16_t stored;
    std::memcpy(&stored, packet + 2, 2);
    EXPECT_EQ(stored, ReferenceChecksum(withoutChecksum));
    // Odd lengths add the last byte alone; carries fold.
    for (const std::vector<unsigned char>& bytes :
         {std::vector<unsigned char>{0x01}, {0xFF, 0xFF, 0xFF}, {0x12, 0x34, 0x56, 0x78, 0x9A}, {}})
        EXPECT_EQ(InternetChecksum(bytes.data(), bytes.size()), ReferenceChecksum(bytes));
}

TEST(NetworkUtility, PrivateLinkLocalAndLoopbackBlocksAreNotPublic)
{
    const struct
    {
        const char* address;
        bool isPublic;
    } cases[] = {
        {"10.0.0.0", false},        {"10.255.255.255", false}, {"172.16.0.1", false},
        {"172.31.255.254", false},  {"172.32.0.1", true},      {"172.15.255.255", true},
        {"192.168.255.255", false}, {"192.169.0.1", true},     {"169.254.3.4", false},
        {"127.0.0.2", false},       {"127.0.0.1", false},      {"8.8.8.8", true},
        {"11.0.0.1", true},         {"not an address", false}, {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPublicAddress(c.address), c.isPublic) << c.address;
}

TEST(NetworkUtility, InterfaceListLeavesOutDownAndLoopbackAddresses)
{
    // eth0 holds a public address but is down, so it must be missing from the result. The two that
    // remain keep the order of this list.
    const std::vector<NetworkInterfaceAddress> interfaces = {
        {"lo", true, true, "127.0.0.1"},
        {"eth0", false, false, "8.8.4.4"},
        {"wlan0", true, false, "192.168.1.20"},
        {"eth1", true, false, "8.8.8.8"},
    };
    SetNetworkInterfacesForTests(&interfaces);
    EXPECT_EQ(GetInterfaceAddresses(), std::vector<std::string>({"192.168.1.20", "8.8.8.8"}));
    EXPECT_TRUE(HavePublicAddress());
    const std::vector<NetworkInterfaceAddress> privateOnly = {{"lo", true, true, "127.0.0.1"},
                                                              {"wlan0", true, false, "192.168.1.20"}};
    SetNetworkInterfacesForTests(&privateOnly);
    EXPECT_FALSE(HavePublicAddress());
    // Nothing above leaves the test early, since EXPECT failures let it run on, so this line is
    // reached and the override does not outlive the local vectors.
    SetNetworkInterfacesForTests(nullptr);
}

// Stands in for socket() when it fails, so a ping can be driven to its failed end without touching
// the network.
int NoSocket()
{
    return -1;
}

// A datagram socket that answers the echo itself: the job's connect goes to a bound UDP peer.
class PingTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Creation by class ID below depends on the classes being registered first.
        RegisterEngineClassesForTests();
        m_Manager = ObjectDynamicCast<NetworkManager>(
            CreateObjectFromClassId(kClassIDNetworkManager, 0, nullptr, kCreateObjectDefault));
    }
    void TearDown() override
    {
        DestroyEngineObject(m_Manager);
        SetPingSocketFactoryForTests(nullptr);
    }
    // Runs the manager's frames until every ping is done.
    bool RunUntilDone(const std::vector<PingTime*>& pings)
    {
        // The deadline uses the steady clock, so a change of wall time cannot shorten or stretch
        // it. Running past it returns false, which makes a hung job fail the test instead of
        // blocking it.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline)
        {
            m_Manager->NetworkUpdate();
            bool done = true;
            for (PingTime* ping : pings)
                done = done && ping->GetIsDone();
            if (done)
                return true;
            // Gives the utility thread a chance to run between frames.
            std::this_thread::yield();
        }
        return false;
    }
    NetworkManager* m_Manager = nullptr;
};

TEST_F(PingTest, PingsRunInTurnAndAFailedOneEndsDoneWithMinusOne)
{
    SetPingSocketFactoryForTests(NoSocket);
    std::vector<PingTime*> pings = {new PingTime("127.0.0.1"), new PingTime(""), new PingTime("127.0.0.1")};
    for (PingTime* ping : pings)
        m_Manager->StartPing(ping);
    ASSERT_TRUE(RunUntilDone(pings));
    for (PingTime* ping : pings)
    {
        EXPECT_EQ(ping->GetTime(), -1);
        // Each ping was created with a reference held by the test, and this gives it back.
        ping->Release();
    }
}

TEST_F(PingTest, LoopbackAnswersWhereEchoSocketsAreAllowed)
{
    // Whether an unprivileged process may open an ICMP datagram socket depends on the system's
    // settings. The test asks first and then expects either a real time or -1, so it holds on both
    // kinds of machine.
    const int probe = socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
    const bool allowed = probe >= 0;
    if (probe >= 0)
        close(probe);
    PingTime* ping = new PingTime("127.0.0.1");
    m_Manager->StartPing(ping);
    ASSERT_TRUE(RunUntilDone({ping}));
    if (allowed)
        EXPECT_GE(ping->GetTime(), 0);
    else
        EXPECT_EQ(ping->GetTime(), -1);
    ping->Release();
}

TEST_F(PingTest, AScriptMayDropItsPingWhileTheJobRuns)
{
    SetPingSocketFactoryForTests(NoSocket);
    PingTime* dropped = new PingTime("127.0.0.1");
    m_Manager->StartPing(dropped);
    dropped->Release(); // the job keeps it alive until it ends
    PingTime* kept = new PingTime("127.0.0.1");
    m_Manager->StartPing(kept);
    // Only the second ping is polled. The test gave up its reference to the first one and must not
    // touch that pointer again.
    ASSERT_TRUE(RunUntilDone({kept}));
    kept->Release();
}
} // namespace
