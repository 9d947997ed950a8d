// NetworkReachability: the reachability rule over the platform's interface list.
#include "Runtime/Misc/NetworkReachability.h"

namespace
{
const std::vector<NetworkInterfaceAddress>* s_InterfacesForTests = nullptr;

bool IsCarrierInterface(const std::string& name)
{
    return name.compare(0, 4, "wwan") == 0 || name.compare(0, 5, "rmnet") == 0;
}
} // namespace

int GetReachabilityOfInterfaces(const std::vector<NetworkInterfaceAddress>& addresses)
{
    // Like the phone's flags: any up interface makes the network reachable, and an up modem sets
    // the carrier flag, which decides the answer even beside a local network.
    bool reachable = false;
    bool carrier = false;
    for (const NetworkInterfaceAddress& address : addresses)
    {
        if (!address.m_Up || address.m_Loopback)
            continue;
        reachable = true;
        carrier = carrier || IsCarrierInterface(address.m_Name);
    }
    if (!reachable)
        return kNotReachable;
    return carrier ? kReachableViaCarrierDataNetwork : kReachableViaLocalAreaNetwork;
}

bool GetNetworkInterfaceAddresses(std::vector<NetworkInterfaceAddress>& addresses)
{
    if (s_InterfacesForTests != nullptr)
    {
        addresses = *s_InterfacesForTests;
        return true;
    }
    return GetPlatformNetworkInterfaceAddresses(addresses);
}

int GetInternetReachability()
{
    std::vector<NetworkInterfaceAddress> addresses;
    if (!GetNetworkInterfaceAddresses(addresses))
        return kNotReachable;
    return GetReachabilityOfInterfaces(addresses);
}

void SetNetworkInterfacesForTests(const std::vector<NetworkInterfaceAddress>* addresses)
{
    s_InterfacesForTests = addresses;
}
