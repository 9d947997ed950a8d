// The kit's value types and its clock.
#include "External/netkit/RakNetTypes.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netdb.h>
#include <thread>

namespace RakNet
{
const SystemAddress UNASSIGNED_SYSTEM_ADDRESS;
const RakNetGUID UNASSIGNED_RAKNET_GUID;
const NetworkID UNASSIGNED_NETWORK_ID;

namespace
{
std::atomic<ClockSource> s_ClockSource{nullptr};

Time SteadyMilliseconds()
{
    // Set on the first call, so the clock starts near zero. A steady clock does not jump when the
    // system time is changed.
    static const std::chrono::steady_clock::time_point s_Start = std::chrono::steady_clock::now();
    return static_cast<Time>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s_Start).count());
}
} // namespace

Time GetTime()
{
    // Loaded once into a local, so a switch back to null on another thread cannot fall between the
    // check and the call. Acquire pairs with the release in SetClockSource, making what was
    // written before the switch visible here.
    ClockSource source = s_ClockSource.load(std::memory_order_acquire);
    return source != nullptr ? source() : SteadyMilliseconds();
}

void SetClockSource(ClockSource source)
{
    s_ClockSource.store(source, std::memory_order_release);
}

void RakSleep(uint32_t ms)
{
    if (ms == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string SystemAddress::ToString(bool writePort) const
{
    char text[INET_ADDRSTRLEN] = "";
    in_addr address;
    address.s_addr = binaryAddress;
    inet_ntop(AF_INET, &address, text, sizeof(text));
    std::string result = text;
    if (writePort)
        result += ":" + std::to_string(port);
    return result;
}

bool SystemAddress::SetBinaryAddress(const char* host)
{
    if (host == nullptr || host[0] == '\0')
        return false;
    // Dotted text is tried first, which spares it a name lookup.
    in_addr address;
    if (inet_pton(AF_INET, host, &address) == 1)
    {
        binaryAddress = address.s_addr;
        return true;
    }
    addrinfo hints = {};
    // Asking for IPv4 only is what makes the cast to sockaddr_in below valid.
    hints.ai_family = AF_INET;
    addrinfo* found = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &found) != 0 || found == nullptr)
        return false;
    // The first answer is taken, already in network byte order; the port is left as it was.
    binaryAddress = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
    freeaddrinfo(found);
    return true;
}

std::string RakNetGUID::ToString() const
{
    return std::to_string(g);
}
} // namespace RakNet
