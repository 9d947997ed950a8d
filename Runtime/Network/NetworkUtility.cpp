// The network utilities. Reports of the ping job go to the error output, as the system's
// errors do; the rest logs under this file's source.
#include "Runtime/Network/NetworkUtility.h"

#include "External/netkit/RakNetTypes.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Misc/NetworkReachability.h"
#include "Runtime/Utilities/LogAssert.h"

#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace
{
const char kUtilitySource[] = "Runtime/Network/NetworkUtility";
// Atomic because a test sets the factory on its own thread while the ping job reads it on the
// utility thread. The message sink below is a plain pointer, since broadcasts and its setter stay
// on the main thread.
std::atomic<PingSocketFactory> s_PingSocketFactory{nullptr};
std::atomic<int32_t> s_LivePings{0};
NetworkMessageSink s_MessageSink = nullptr;
// Any routable public address: only the local end of the route to it is read.
const char kRouteProbeAddress[] = "198.51.100.1";

int OpenPingSocket()
{
    // Loaded once, so the null test and the call see the same pointer even if the factory is
    // swapped in between. The caller owns the returned descriptor and closes it.
    PingSocketFactory factory = s_PingSocketFactory.load();
    return factory != nullptr ? factory() : socket(AF_INET, SOCK_DGRAM, IPPROTO_ICMP);
}
} // namespace

PingTime::PingTime(const std::string& ip) : m_IP(ip)
{
    ++s_LivePings;
}

PingTime::~PingTime()
{
    --s_LivePings;
}

int32_t PingTime::GetLiveCount()
{
    return s_LivePings.load();
}

void PingTime::Retain()
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    ++m_ReferenceCount;
}

// The count starts at 1 for the creator, and each Retain needs one matching Release. After its own
// Release a caller must not touch the record, which may already be freed.
void PingTime::Release()
{
    bool last;
    {
        // The inner scope unlocks before the delete: the mutex is a member, and destroying it
        // while the guard still held it would be undefined.
        std::lock_guard<std::recursive_mutex> lock(m_Mutex);
        last = --m_ReferenceCount == 0;
    }
    if (last)
        delete this;
}

int32_t PingTime::GetTime() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_Time;
}

bool PingTime::GetIsDone() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_Done;
}

std::string PingTime::GetIP() const
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    return m_IP;
}

// Time and flag change under one lock. A reader that sees GetIsDone return true and then calls
// GetTime therefore gets the time stored with that flag.
void PingTime::SetResult(int32_t time, bool done)
{
    std::lock_guard<std::recursive_mutex> lock(m_Mutex);
    m_Time = time;
    m_Done = done;
}

uint16_t InternetChecksum(const unsigned char* data, size_t length)
{
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 1 < length; i += 2)
    {
        uint16_t word;
        // Copied rather than read through a cast pointer, so the data may start at any alignment.
        std::memcpy(&word, data + i, 2);
        sum += word;
    }
    if (i < length)
        sum += data[i];
    // Folds the carries back in until 16 bits remain: 0x951A8 becomes 0x51A8 + 9 = 0x51B1, whose
    // complement is 0xAE4E.
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return uint16_t(~sum);
}

void BuildEchoRequest(unsigned char (&packet)[kPingPacketBytes])
{
    std::memset(packet, 0, sizeof(packet));
    packet[0] = 8;
    std::memset(packet + 8, 'X', 55);
    packet[63] = 0;
    // Summed while the checksum field is still zero, as the algorithm requires, so it must come
    // after every other byte is set. InternetChecksum adds words in memory order, so the result is
    // copied in without a byte swap.
    const uint16_t checksum = InternetChecksum(packet, sizeof(packet));
    std::memcpy(packet + 2, &checksum, 2);
}

// Takes over one reference, which the starter must have retained for it. Every path reaches the
// single SetResult and Release at the end, so new failure branches must not return early.
void* PingJob(void* record)
{
    PingTime& ping = *static_cast<PingTime*>(record);
    ping.SetResult(-1, false);
    const std::string ip = ping.GetIP();
    int32_t result = -1;
    bool done = false;
    int fd = -1;
    if (ip.empty())
    {
        ORVIK_LOG_FROM("No IP present in PingTime structure.", kLogModeError, kUtilitySource);
        // A ping that cannot even start is over: done, -1.
        done = true;
    }
    else if ((fd = OpenPingSocket()) < 0)
    {
        perror("Ping: Error creating socket");
        done = true;
    }
    else
    {
        sockaddr_in destination = {};
        destination.sin_family = AF_INET;
        destination.sin_addr.s_addr = inet_addr(ip.c_str());
        timeval timeout = {1, 0};
        unsigned char packet[kPingPacketBytes];
        // Without the one-second receive timeout a lost reply would block recv, and the utility
        // thread with it, indefinitely.
        if (setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout)) != 0)
            perror("Ping: Error setting socket options");
        else if (connect(fd, reinterpret_cast<sockaddr*>(&destination), sizeof(destination)) != 0)
            perror("Ping: Error during connect");
        else
        {
            // Built before the clock is read, so the measured time covers only sending and
            // waiting.
            BuildEchoRequest(packet);
            const RakNet::Time sent = RakNet::GetTime();
            if (send(fd, packet, sizeof(packet), 0) != ssize_t(sizeof(packet)))
                perror("Ping: Error sending ICMP packet");
            else
            {
                ssize_t received = recv(fd, packet, sizeof(packet), 0);
                if (received < 0)
                    perror("Ping: Error receiving ICMP packet response. Possibly a timeout.");
                else if (received == 0)
                    printf("Ping: Nothing to receive\n");
                else
                    result = int32_t(RakNet::GetTime() - sent);
            }
        }
        // Every failure ends the ping too, with -1: a script waiting on it would wait for ever.
        done = true;
        if (close(fd) != 0)
            perror("Ping: Error closing socket");
    }
    // The result is published before the reference is given up, because Release may free the
    // record.
    ping.SetResult(result, done);
    ping.Release();
    return nullptr;
}

void SetPingSocketFactoryForTests(PingSocketFactory factory)
{
    s_PingSocketFactory.store(factory);
}

std::vector<std::string> GetInterfaceAddresses()
{
    std::vector<std::string> result;
    std::vector<NetworkInterfaceAddress> addresses;
    if (!GetNetworkInterfaceAddresses(addresses))
        return result;
    for (const NetworkInterfaceAddress& address : addresses)
    {
        if (!address.m_Up || address.m_Address.empty() || address.m_Address == "127.0.0.1")
            continue;
        result.push_back(address.m_Address);
        // Only kept addresses count towards the limit; skipped ones do not use it up.
        if (result.size() == 10)
            break;
    }
    return result;
}

bool IsPublicAddress(const std::string& text)
{
    in_addr parsed;
    // inet_pton accepts only four-part dotted text, so shortened forms such as "10.1", IPv6 text
    // and the empty string all end here as not public.
    if (inet_pton(AF_INET, text.c_str(), &parsed) != 1)
        return false;
    const uint32_t address = ntohl(parsed.s_addr);
    const struct
    {
        uint32_t network, mask;
    } privateBlocks[] = {
        {0x0A000000u, 0xFF000000u}, // 10/8
        {0xAC100000u, 0xFFF00000u}, // 172.16/12
        {0xC0A80000u, 0xFFFF0000u}, // 192.168/16
        {0xA9FE0000u, 0xFFFF0000u}, // 169.254/16
        {0x7F000000u, 0xFF000000u}, // 127/8
    };
    for (const auto& block : privateBlocks)
        if ((address & block.mask) == block.network)
            return false;
    return true;
}

bool HavePublicAddress()
{
    // The device can be reached publicly when any of its addresses is public.
    for (const std::string& address : GetInterfaceAddresses())
        if (IsPublicAddress(address))
            return true;
    return false;
}

std::string GetLocalIP()
{
    std::string result = "0.0.0.0";
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        perror("GetLocalIP: Error setting socket");
    else
    {
        sockaddr_in remote = {};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(80);
        inet_pton(AF_INET, kRouteProbeAddress, &remote.sin_addr);
        sockaddr_in local = {};
        socklen_t length = sizeof(local);
        bool found = false;
        // Connecting a datagram socket sends nothing: it only makes the system choose a route and
        // bind the local end, which getsockname then reads. The port is therefore arbitrary, and
        // the remote host need not answer.
        if (connect(fd, reinterpret_cast<sockaddr*>(&remote), sizeof(remote)) != 0)
            perror("GetLocalIP: Error during connect");
        else if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length) != 0)
            perror("GetLocalIP: Error using getsockname");
        else
        {
            char dotted[INET_ADDRSTRLEN] = "";
            inet_ntop(AF_INET, &local.sin_addr, dotted, sizeof(dotted));
            result = dotted;
            found = true;
        }
        close(fd);
        if (found)
            return result;
    }
    std::vector<std::string> addresses = GetInterfaceAddresses();
    return addresses.empty() ? result : addresses.front();
}

void SendNetworkMessageToAll(const MessageIdentifier& message, int argument)
{
    // An installed sink replaces the broadcast, so no game object receives the message.
    if (s_MessageSink != nullptr)
        return s_MessageSink(message.m_Name, true, argument);
    SendMessageToAllActiveGameObjects(message, MessageData::FromInt(argument));
}

void SendNetworkMessageToAllNoArg(const MessageIdentifier& message)
{
    // The false flag lets a sink tell this call from a message whose argument is really 0.
    if (s_MessageSink != nullptr)
        return s_MessageSink(message.m_Name, false, 0);
    SendMessageToAllActiveGameObjects(message, MessageData());
}

void SetNetworkMessageSinkForTests(NetworkMessageSink sink)
{
    s_MessageSink = sink;
}
