// The network services that talk to the system directly rather than through the kit: the script
// Ping's ICMP echo (run on the network manager's utility thread), the device's own interface
// addresses and whether one is public, the local IP a script sees, and the two functions through
// which the network code broadcasts its script messages.
//
// Threads: PingTime's accessors and Retain/Release from any thread; PingJob on the utility
// thread; the rest on the main thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

class MessageIdentifier;

// One script Ping: shared by the script object and the job that measures it; freed by its last
// Release.
class PingTime
{
public:
    explicit PingTime(const std::string& ip);
    PingTime(const PingTime&) = delete;
    PingTime& operator=(const PingTime&) = delete;

    void Retain();
    void Release();
    int32_t GetTime() const;
    bool GetIsDone() const;
    std::string GetIP() const;
    void SetResult(int32_t time, bool done);
    // Records made and not yet freed, for tests that follow where the last release happens.
    static int32_t GetLiveCount();

private:
    ~PingTime();
    mutable std::recursive_mutex m_Mutex;
    int32_t m_Time = -1;
    bool m_Done = false;
    std::string m_IP;
    int32_t m_ReferenceCount = 1;
};

// The utility thread's entry: one echo to the record's address; releases the job's reference.
void* PingJob(void* pingTime);

// The echo request: type 8, code 0, checksum, identifier and sequence 0, 55 'X' and one 0 byte.
const size_t kPingPacketBytes = 64;
void BuildEchoRequest(unsigned char (&packet)[kPingPacketBytes]);
// The Internet checksum (RFC 1071): 16-bit words in memory order, an odd last byte alone,
// carries folded in, complemented.
uint16_t InternetChecksum(const unsigned char* data, size_t length);

// Tests: the socket the ping job opens (null: an ICMP datagram socket).
typedef int (*PingSocketFactory)();
void SetPingSocketFactoryForTests(PingSocketFactory factory);

// The device's IPv4 addresses that are up, loopback left out, at most 10, in list order.
std::vector<std::string> GetInterfaceAddresses();
// False for the private and link-local blocks and the loopback block (10/8, 172.16/12,
// 192.168/16, 169.254/16, 127/8); true for every other address. Addresses in dotted text;
// text that is no address is not public.
bool IsPublicAddress(const std::string& address);
// Whether any of the device's addresses is public.
bool HavePublicAddress();
// The address this device's route to the internet leaves from; else the first interface
// address; else "0.0.0.0".
std::string GetLocalIP();

// The network code's broadcasts to scripts: with a NetworkPlayer, NetworkDisconnection,
// NetworkConnectionError or MasterServerEvent argument, or none.
void SendNetworkMessageToAll(const MessageIdentifier& message, int argument);
void SendNetworkMessageToAllNoArg(const MessageIdentifier& message);
// Tests: where the broadcasts go (null: to every active game object).
typedef void (*NetworkMessageSink)(const char* message, bool hasArgument, int argument);
void SetNetworkMessageSinkForTests(NetworkMessageSink sink);
