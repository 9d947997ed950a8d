// NetworkReachability: whether the internet can be reached and how, from the machine's network
// interfaces. The network is reachable when an interface that is up, not the loopback, holds an
// IPv4 address; the route counts as the carrier's data network when any such interface is a
// modem's ("wwan*", "rmnet*"), as the phone's carrier flag does.
// The platform layer lists the interfaces; tests inject their own list.
//
// Threads: main thread only.
#pragma once

#include <string>
#include <vector>

enum NetworkReachability
{
    kNotReachable = 0,
    kReachableViaCarrierDataNetwork = 1,
    kReachableViaLocalAreaNetwork = 2,
};

// One IPv4 address of an interface, as the platform lists it.
struct NetworkInterfaceAddress
{
    std::string m_Name;
    bool m_Up;
    bool m_Loopback;
    std::string m_Address; // dotted
};

// A NetworkReachability for the machine's interfaces now; kNotReachable when they cannot be listed.
int GetInternetReachability();
// The rule above over a given list.
int GetReachabilityOfInterfaces(const std::vector<NetworkInterfaceAddress>& addresses);

// Tests: answer from this list in place of the platform's (null restores the platform's).
void SetNetworkInterfacesForTests(const std::vector<NetworkInterfaceAddress>* addresses);

// The interfaces' addresses now: the injected list, else the platform's; false when the platform
// cannot list them.
bool GetNetworkInterfaceAddresses(std::vector<NetworkInterfaceAddress>& addresses);

// The platform layer's part: the IPv4 addresses of every interface; false (with one error line)
// when the system cannot list them.
bool GetPlatformNetworkInterfaceAddresses(std::vector<NetworkInterfaceAddress>& addresses);
