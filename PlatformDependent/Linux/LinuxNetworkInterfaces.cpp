// The platform's interface list for the reachability answer on Linux: every IPv4 address that
// getifaddrs(3) reports, with its interface's name and its up and loopback flags.
//
// Threads: any (no shared state); the engine asks from the main thread.
#include "Runtime/Misc/NetworkReachability.h"

#include "Runtime/Utilities/LogAssert.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

bool GetPlatformNetworkInterfaceAddresses(std::vector<NetworkInterfaceAddress>& addresses)
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        ErrorString(std::string("Network reachability: cannot list the network interfaces: ") + std::strerror(errno));
        return false;
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET || entry->ifa_name == nullptr)
            continue;
        NetworkInterfaceAddress address;
        address.m_Name = entry->ifa_name;
        address.m_Up = (entry->ifa_flags & IFF_UP) != 0;
        address.m_Loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        char dotted[INET_ADDRSTRLEN] = "";
        inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr, dotted, sizeof(dotted));
        address.m_Address = dotted;
        addresses.push_back(address);
    }
    freeifaddrs(list);
    return true;
}
