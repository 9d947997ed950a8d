// Reachability from the interface list: a table of machines, and the machine's own list.
#include "Runtime/Misc/NetworkReachability.h"

#include <gtest/gtest.h>

// Checks the reachability rule along two paths that must agree. The table test passes each list
// straight to the rule, then injects the same list and asks for the machine's own reachability,
// expecting one answer from both. The second test skips injection and queries the platform layer,
// so it can check only what holds on whatever host runs it.
TEST(NetworkReachability, AnUpModemMeansTheCarrierNetworkAndDownOrLoopbackInterfacesDoNotCount)
{
    const NetworkInterfaceAddress lo = {"lo", true, true, "127.0.0.1"};
    const NetworkInterfaceAddress wlan = {"wlan0", true, false, "192.168.1.20"};
    const NetworkInterfaceAddress eth = {"eth0", true, false, "10.0.0.7"};
    const NetworkInterfaceAddress ethDown = {"eth0", false, false, "10.0.0.7"};
    const NetworkInterfaceAddress wwan = {"wwan0", true, false, "100.64.0.9"};
    const NetworkInterfaceAddress rmnet = {"rmnet_data0", true, false, "100.64.0.10"};
    const NetworkInterfaceAddress wwanDown = {"wwan0", false, false, "100.64.0.9"};
    const struct
    {
        std::vector<NetworkInterfaceAddress> m_Addresses;
        int m_Reachability;
    } kCases[] = {
        {{}, kNotReachable},
        {{lo}, kNotReachable},
        {{lo, ethDown, wwanDown}, kNotReachable},
        {{lo, wlan}, kReachableViaLocalAreaNetwork},
        {{lo, eth}, kReachableViaLocalAreaNetwork},
        {{lo, wwan}, kReachableViaCarrierDataNetwork},
        {{rmnet}, kReachableViaCarrierDataNetwork},
        {{wwan, wlan}, kReachableViaCarrierDataNetwork},
        {{wwan, ethDown}, kReachableViaCarrierDataNetwork},
        {{wwanDown, eth}, kReachableViaLocalAreaNetwork},
    };
    for (size_t i = 0; i < sizeof(kCases) / sizeof(kCases[0]); ++i)
    {
        EXPECT_EQ(kCases[i].m_Reachability, GetReachabilityOfInterfaces(kCases[i].m_Addresses)) << "case " << i;
        // The hook keeps this pointer rather than a copy, so the table entry has to stay alive
        // through the call below.
        SetNetworkInterfacesForTests(&kCases[i].m_Addresses);
        EXPECT_EQ(kCases[i].m_Reachability, GetInternetReachability()) << "case " << i;
    }
    // The pointer is process-wide; left set, it would point into kCases after the test returns.
    SetNetworkInterfacesForTests(nullptr);
}

TEST(NetworkReachability, TheMachinesInterfacesAreListedWithTheirFlags)
{
    std::vector<NetworkInterfaceAddress> addresses;
    ASSERT_TRUE(GetPlatformNetworkInterfaceAddresses(addresses));
    for (const NetworkInterfaceAddress& address : addresses)
    {
        EXPECT_FALSE(address.m_Name.empty());
        // The flag is checked only for an interface with exactly this name; hosts without one pass
        // this step.
        if (address.m_Name == "lo")
        {
            EXPECT_TRUE(address.m_Loopback);
        }
    }
}
