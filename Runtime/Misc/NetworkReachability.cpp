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
    bool reachable = false;
    bool localNetwork = false;
    for (const NetworkInterfaceAddress& address : addresses)
    {
        if (!address.m_Up || address.m_Loopback)
            continue;
        reachable = true;
        localNetwork = localNetwork || !IsCarrierInterface(address.m_Name);
    }
    if (!reachable)
        return kNotReachable;
    return localNetwork ? kReachableViaLocalAreaNetwork : kReachableViaCarrierDataNetwork;
}

int GetInternetReachability()
{
    if (s_InterfacesForTests != nullptr)
        return GetReachabilityOfInterfaces(*s_InterfacesForTests);
    std::vector<NetworkInterfaceAddress> addresses;
    if (!GetPlatformNetworkInterfaceAddresses(addresses))
        return kNotReachable;
    return GetReachabilityOfInterfaces(addresses);
}

void SetNetworkInterfacesForTests(const std::vector<NetworkInterfaceAddress>* addresses)
{
    s_InterfacesForTests = addresses;
}
