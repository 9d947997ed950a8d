// Reliable round trips through the kit's peer (hand-over to the service thread, framing, ENet,
// the packet queue, the receiving thread's Receive, and back) against bare ENet doing the same
// round trips between two hosts, each serviced by a thread of its own, on loopback in the same
// run: rounds alternate the two, and the medians and their ratio are printed (goal: at most 1.3).
//
//   orvik-netkit-bench [--rounds N] [--trips N] [--cpus LIST]
#include "External/netkit/BitStream.h"
#include "External/netkit/EnetService.h"
#include "External/netkit/RakPeer.h"

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sched.h>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
// Command-line tool that times the same 16-byte round trip over two loopback links and prints
// median costs. The main function optionally pins the process to processors, opens both pairs,
// runs one unrecorded warm-up on each, then calls their Round methods in turn and collects
// microseconds and ratios. Each pair's Open starts an echo thread, which runs until the pair's
// destructor sets the stop flag and joins it. Round needs an Open that succeeded, and a negative
// result from it ends the run with exit code 1.
typedef std::chrono::steady_clock Clock;
// 16 bytes in all. The first is the kind, which the echo thread and Take match on; bare ENet
// carries the same bytes without looking at them.
const uint8_t kPayload[] = {RakNet::kUserPacket, 'r', 'o', 'u', 'n', 'd', ' ', 't', 'r', 'i', 'p', 0, 0, 0, 0, 0};

// Parses a list such as "0,2" into a processor mask for the calling thread. Threads inherit the
// mask when they are created, so this has to run before either pair starts its threads.
bool PinTo(const std::string& list)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    std::stringstream stream(list);
    std::string item;
    while (std::getline(stream, item, ','))
    {
        char* end = nullptr;
        const long cpu = std::strtol(item.c_str(), &end, 10);
        // An empty item needs its own test: strtol gives 0 with the end pointer on the terminator,
        // so "0,,2" would otherwise pass as processor 0. In "2x" the end pointer stops at the x.
        // The CPU_SETSIZE bound keeps CPU_SET inside the mask.
        if (item.empty() || *end != '\0' || cpu < 0 || cpu >= CPU_SETSIZE)
            return false;
        CPU_SET(int(cpu), &set);
    }
    return sched_setaffinity(0, sizeof(set), &set) == 0;
}

// Takes its own copy because sorting reorders it. Needs at least one value, which the check on
// rounds guarantees. {3, 1, 2} gives 2; {4, 1, 3, 2} gives 0.5 * (2 + 3) = 2.5.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Two kit peers; the echoing side's thread sends back whatever it receives.
struct KitPair
{
    RakNet::RakPeerInterface echo, driver;
    RakNet::SystemAddress echoAddress;
    std::atomic<bool> stop{false};
    std::thread echoThread;

    // Discards packets of other kinds on the way to the wanted one. The queue is emptied before
    // each wait, and the deadline is looked at only between those passes.
    bool Take(RakNet::RakPeerInterface& peer, uint8_t kind, RakNet::SystemAddress* from)
    {
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline)
        {
            while (RakNet::Packet* packet = peer.Receive())
            {
                // The kind and the address are read before the packet is deallocated, since both
                // live in it.
                const bool match = packet->data[0] == kind;
                if (match && from != nullptr)
                    *from = packet->systemAddress;
                peer.DeallocatePacket(packet);
                if (match)
                    return true;
            }
            peer.WaitForActivity(100);
        }
        return false;
    }

    bool Open()
    {
        RakNet::SocketDescriptor descriptor(0, nullptr);
        if (!echo.Startup(2, 1, &descriptor, 1) || !driver.Startup(2, 1, &descriptor, 1))
            return false;
        echo.SetMaximumIncomingConnections(1);
        // The port was left to the system, so it is read back from the echo peer. Both reports are
        // taken here so that neither is still queued when the timing starts.
        if (!driver.Connect("127.0.0.1", echo.GetInternalID().port, nullptr, 0) ||
            !Take(driver, RakNet::ID_CONNECTION_REQUEST_ACCEPTED, &echoAddress) ||
            !Take(echo, RakNet::ID_NEW_INCOMING_CONNECTION, nullptr))
            return false;
        // Started only after Take has finished with the echo peer, so from here on this thread
        // alone receives from it.
        echoThread = std::thread(
            [this]
            {
                while (!stop.load())
                {
                    while (RakNet::Packet* packet = echo.Receive())
                    {
                        if (packet->data[0] == RakNet::kUserPacket)
                            echo.Send(reinterpret_cast<const char*>(packet->data), packet->length,
                                      RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, packet->systemAddress, false);
                        echo.DeallocatePacket(packet);
                    }
                    // The wait is bounded so that the stop flag is seen within about 50 ms even
                    // when nothing arrives.
                    echo.WaitForActivity(50);
                }
            });
        return true;
    }

    // Seconds for all trips together, or -1.0 when an echo stays away. One message is under way at
    // a time, so this measures latency, not throughput.
    double Round(int trips)
    {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < trips; ++i)
        {
            driver.Send(reinterpret_cast<const char*>(kPayload), sizeof(kPayload), RakNet::HIGH_PRIORITY,
                        RakNet::RELIABLE_ORDERED, 0, echoAddress, false);
            if (!Take(driver, RakNet::kUserPacket, nullptr))
                return -1.0;
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    ~KitPair()
    {
        // The thread uses the echo peer, so it must have ended before the members are destroyed.
        // It is joinable only if Open got as far as starting it.
        stop = true;
        if (echoThread.joinable())
            echoThread.join();
    }
};

// Two bare ENet hosts, each serviced by its own thread as an application would, the same
// round trips on the reliable channel.
struct EnetPair
{
    // An ENet host must not be used by two threads at once: after Open starts the echo thread,
    // that thread alone touches this host, and the caller's thread alone touches the driver.
    ENetHost* echo = nullptr;
    ENetHost* driver = nullptr;
    ENetPeer* link = nullptr;
    std::atomic<bool> stop{false};
    std::thread echoThread;

    bool Open()
    {
        ENetAddress address;
        address.host = ENET_HOST_ANY;
        address.port = 0;
        echo = enet_host_create(&address, 1, 2, 0, 0);
        driver = enet_host_create(nullptr, 1, 2, 0, 0);
        if (echo == nullptr || driver == nullptr)
            return false;
        ENetAddress bound;
        enet_socket_get_address(echo->socket, &bound);
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = bound.port;
        // This only begins the connection. It completes while both hosts are serviced, so the echo
        // thread has to run before the loop below waits for the connect event.
        link = enet_host_connect(driver, &address, 2, 0);
        echoThread = std::thread(
            [this]
            {
                while (!stop.load())
                {
                    ENetEvent event;
                    if (enet_host_service(echo, &event, 5) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
                    {
                        // enet_packet_create copies the bytes, so the received packet can be
                        // destroyed right after.
                        enet_peer_send(event.peer, 0,
                                       enet_packet_create(event.packet->data, event.packet->dataLength,
                                                          ENET_PACKET_FLAG_RELIABLE));
                        enet_packet_destroy(event.packet);
                        // Sends the reply at once instead of leaving it to the next service call.
                        enet_host_flush(echo);
                    }
                }
            });
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < deadline)
        {
            ENetEvent event;
            if (enet_host_service(driver, &event, 5) > 0 && event.type == ENET_EVENT_TYPE_CONNECT)
                return true;
        }
        return false;
    }

    double Round(int trips)
    {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < trips; ++i)
        {
            enet_peer_send(link, 0, enet_packet_create(kPayload, sizeof(kPayload), ENET_PACKET_FLAG_RELIABLE));
            enet_host_flush(driver);
            bool back = false;
            const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
            while (!back && Clock::now() < deadline)
            {
                ENetEvent event;
                if (enet_host_service(driver, &event, 5) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE)
                {
                    back = true;
                    enet_packet_destroy(event.packet);
                }
            }
            if (!back)
                return -1.0;
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    ~EnetPair()
    {
        stop = true;
        if (echoThread.joinable())
            echoThread.join();
        if (driver != nullptr)
            enet_host_destroy(driver);
        if (echo != nullptr)
            enet_host_destroy(echo);
    }
};
} // namespace

int main(int argc, char** argv)
{
    int rounds = 7, trips = 1000;
    std::string cpus;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (option == "--trips" && i + 1 < argc)
            trips = std::atoi(argv[++i]);
        else if (option == "--cpus" && i + 1 < argc)
            cpus = argv[++i];
        else
        {
            std::fprintf(stderr, "usage: %s [--rounds N] [--trips N] [--cpus LIST]\n", argv[0]);
            return 2;
        }
    }
    // atoi turns text that is no number into 0, which the lower bound catches.
    if (rounds < 1 || trips < 1 || (!cpus.empty() && !PinTo(cpus)))
    {
        std::fprintf(stderr, "netkit bench: need rounds and trips of at least 1 and a valid processor list\n");
        return 2;
    }
    netkit::EnsureEnetInitialised();
    KitPair kit;
    EnetPair enet;
    if (!kit.Open() || !enet.Open())
    {
        std::fprintf(stderr, "netkit bench: the loopback connections did not open\n");
        return 1;
    }
    // The warm-up is a tenth of a round, 101 trips for 1000; the added one keeps it from being
    // empty below ten trips.
    kit.Round(trips / 10 + 1);
    enet.Round(trips / 10 + 1);
    std::vector<double> kitCosts, enetCosts, ratios;
    for (int round = 0; round < rounds; ++round)
    {
        const double ours = kit.Round(trips);
        const double bare = enet.Round(trips);
        if (ours < 0.0 || bare < 0.0)
        {
            std::fprintf(stderr, "netkit bench: a round trip did not come back\n");
            return 1;
        }
        // Seconds per round become microseconds per trip: 0.05 s over 1000 trips is 50.
        kitCosts.push_back(ours / trips * 1e6);
        enetCosts.push_back(bare / trips * 1e6);
        // Each ratio pairs neighbouring rounds, so a slow spell on the machine tends to touch both
        // sides. Kit costs 60, 90, 100 against 50, 100, 80 give 1.2, 0.9, 1.25 and a median of
        // 1.2, not 90 / 80.
        ratios.push_back(ours / bare);
    }
    std::printf("round trips per round: %d, rounds: %d\n", trips, rounds);
    std::printf("kit peer:  %.1f us per round trip (median)\n", Median(kitCosts));
    std::printf("bare ENet: %.1f us per round trip (median)\n", Median(enetCosts));
    std::printf("ratio: %.2f (median of pairs; goal at most 1.3)\n", Median(ratios));
    return 0;
}
