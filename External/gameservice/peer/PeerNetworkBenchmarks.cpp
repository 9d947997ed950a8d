// The cost of a script message through the peer network (archive, hand-over to the network thread,
// ENet, receive, unarchive, receiver check, output) against ENet alone moving the same datagrams
// between two hosts, on loopback in the same run: rounds alternate the two, and the medians and
// their ratio are printed (goal: at most 2). Reliable messages, a batch per round.
//
//   orvik-peer-bench [--rounds N] [--batch N] [--cpus LIST]
#include "External/gameservice/peer/PeerNetwork.h"
#include "tests/bench/PinnedRuns.h"

#include <enet/enet.h>

#include <algorithm>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <netinet/in.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace gameservice;

namespace
{
// Times the same script message over two loopback paths in one process: two PeerNetwork objects
// joined through discovery, and two plain ENet hosts serviced by the calling thread. main opens
// both pairs, sends one untimed batch through each, then times them in turn and prints medians.
// The network pair counts arrivals from the receiver's own thread, so its round sleeps on a
// condition variable; the ENet pair has no threads and drives both ends itself. Both Open calls
// must succeed before a round, and a round that misses its batch returns a negative time, which
// ends the run.
typedef std::chrono::steady_clock Clock;

// Binds to port 0 so the system picks an unused UDP port, reads the number back and closes the
// socket. The number is free at that moment, not reserved.
uint16_t FreePort()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t size = sizeof(address);
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    close(fd);
    return ntohs(address.sin_port);
}

// The network pair sends these strings and the bare datagram is encoded from them, so a change
// here alters both sides of the ratio alike.
const char kObject[] = "NetworkPeer";
const char kMethod[] = "OnPeerMessage";
const char kText[] = "7|Running|0.4375|12.25|-3.5";

// Two peer networks joined through their pickers; the receiver counts what reaches it.
struct NetworkPair
{
    // Guards received and connected, which the networks' threads write and the benchmark's thread
    // reads.
    std::mutex mutex;
    std::condition_variable changed;
    size_t received = 0;
    bool connected = false;
    // Declared after the mutex, the condition variable and the counters, so destroyed before them:
    // each network joins its thread while the state its outputs use still exists.
    std::unique_ptr<PeerNetwork> sender, receiver;

    bool Open()
    {
        // Both networks must share this port to hear each other; a fresh one keeps other runs out.
        const uint16_t discovery = FreePort();
        PeerNetworkSettings settings;
        settings.discoveryHost = "127.255.255.255";
        settings.discoveryPort = discovery;
        settings.sessionNumber = 1;
        settings.alias = "sender";
        PeerNetworkOutputs senderOutputs;
        senderOutputs.message = [this](const std::string&, const std::string& method, const std::string&)
        {
            std::lock_guard<std::mutex> lock(mutex);
            // Or-ing keeps the flag set when other messages follow the connection.
            connected |= method == "didConnectToPeer";
            changed.notify_all();
        };
        sender.reset(new PeerNetwork(settings, senderOutputs));
        settings.sessionNumber = 2;
        settings.alias = "receiver";
        PeerNetworkOutputs receiverOutputs;
        receiverOutputs.message = [this](const std::string&, const std::string& method, const std::string&)
        {
            // The network's own reports, such as didConnectToPeer, come through this output too
            // and must not count as batch arrivals.
            if (method != kMethod)
                return;
            std::lock_guard<std::mutex> lock(mutex);
            ++received;
            changed.notify_all();
        };
        receiverOutputs.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
        receiver.reset(new PeerNetwork(settings, receiverOutputs));
        // Without this registration the receiver would drop every message and each round would
        // time out.
        receiver->AllowReceiver(kObject, kMethod);
        sender->ShowPeerPicker();
        receiver->ShowPeerPicker();
        std::unique_lock<std::mutex> lock(mutex);
        // The sender's report is not enough: the receiver must list number 1, the sender, as well.
        // Each wait has its own 30 s limit.
        return changed.wait_for(lock, std::chrono::seconds(30), [&] { return connected; }) &&
               changed.wait_for(lock, std::chrono::seconds(30), [&] { return receiver->GetConnectedPeers() == "1"; });
    }

    // Seconds for the batch, sent and received; negative when it did not all arrive.
    double Round(int batch)
    {
        // The counter runs on across rounds, so the goal is relative: with 100 received so far and
        // a batch of 100, the round ends at 200.
        size_t target;
        {
            std::lock_guard<std::mutex> lock(mutex);
            target = received + static_cast<size_t>(batch);
        }
        // Started before the first SendMessage, so archiving and the hand-over to the network
        // thread are part of the measured time.
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < batch; ++i)
            sender->SendMessage(true, nullptr, kObject, kMethod, kText);
        std::unique_lock<std::mutex> lock(mutex);
        if (!changed.wait_for(lock, std::chrono::seconds(30), [&] { return received >= target; }))
            return -1.0;
        return std::chrono::duration<double>(Clock::now() - start).count();
    }
};

// Two bare ENet hosts in this thread, moving the same datagrams on the reliable channel.
struct EnetPair
{
    ENetHost* sender = nullptr;
    ENetHost* receiver = nullptr;
    // Belongs to the sender host and is freed with it.
    ENetPeer* link = nullptr;
    // Encoded once in Open and sent again unchanged, so the bare rounds pay for no archiving.
    std::vector<uint8_t> datagram;

    bool Open()
    {
        GameKitPacket packet;
        packet.gameObject = kObject;
        packet.methodName = kMethod;
        packet.parameter = kText;
        std::string error;
        if (!EncodeScriptDatagram(packet, datagram, error))
            return false;
        ENetAddress address;
        address.host = ENET_HOST_ANY;
        address.port = 0;
        // One peer, three channels and no bandwidth limits. The sender's host gets no address
        // because it only dials.
        receiver = enet_host_create(&address, 1, 3, 0, 0);
        sender = enet_host_create(nullptr, 1, 3, 0, 0);
        if (receiver == nullptr || sender == nullptr)
            return false;
        ENetAddress bound;
        // The host was bound to port 0, so the real port has to be read from its socket before the
        // sender can dial it.
        enet_socket_get_address(receiver->socket, &bound);
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = bound.port;
        link = enet_host_connect(sender, &address, 3, 1);
        bool senderUp = false, receiverUp = false;
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        // enet_host_connect only starts the handshake. Its packets go both ways, so the two hosts
        // are serviced in turn until each has reported the connection.
        while ((!senderUp || !receiverUp) && Clock::now() < deadline)
        {
            ENetEvent event;
            while (enet_host_service(sender, &event, 1) > 0)
                senderUp |= event.type == ENET_EVENT_TYPE_CONNECT;
            while (enet_host_service(receiver, &event, 1) > 0)
                receiverUp |= event.type == ENET_EVENT_TYPE_CONNECT;
        }
        return senderUp && receiverUp;
    }

    double Round(int batch)
    {
        const Clock::time_point start = Clock::now();
        // ENet owns a packet once it is queued, so sent packets are not destroyed here.
        for (int i = 0; i < batch; ++i)
            enet_peer_send(link, 0, enet_packet_create(datagram.data(), datagram.size(), ENET_PACKET_FLAG_RELIABLE));
        // Sends what is queued now instead of at the next service call.
        enet_host_flush(sender);
        int received = 0;
        const Clock::time_point deadline = start + std::chrono::seconds(30);
        while (received < batch && Clock::now() < deadline)
        {
            ENetEvent event;
            // A timeout of 0 polls without sleeping, so the loop never adds a wait of its own to
            // the bare cost.
            while (enet_host_service(receiver, &event, 0) > 0)
            {
                if (event.type == ENET_EVENT_TYPE_RECEIVE)
                {
                    // The receiving side reads what it got, as the network reads its packets.
                    volatile uint8_t first = event.packet->data[0];
                    (void)first;
                    // A received packet belongs to the caller and would leak if not destroyed.
                    enet_packet_destroy(event.packet);
                    ++received;
                }
            }
            // Takes in acknowledgements, which lets ENet send what its reliable window held back
            // and resend what was lost. Without this a large batch would stall.
            while (enet_host_service(sender, &event, 0) > 0)
            {
            }
        }
        return received == batch ? std::chrono::duration<double>(Clock::now() - start).count() : -1.0;
    }

    // The null checks cover an Open that failed before creating both hosts.
    ~EnetPair()
    {
        if (sender != nullptr)
            enet_host_destroy(sender);
        if (receiver != nullptr)
            enet_host_destroy(receiver);
    }
};
} // namespace

// Returns 2 for bad options, 1 when a connection or a batch fails and 0 after printing the
// results.
int main(int argc, char** argv)
{
    int rounds = 30, batch = 100;
    std::string cpus;
    for (int i = 1; i < argc; ++i)
    {
        const std::string option = argv[i];
        if (option == "--rounds" && i + 1 < argc)
            rounds = std::atoi(argv[++i]);
        else if (option == "--batch" && i + 1 < argc)
            batch = std::atoi(argv[++i]);
        else if (option == "--cpus" && i + 1 < argc)
            cpus = argv[++i];
        else
        {
            std::fprintf(stderr, "usage: %s [--rounds N] [--batch N] [--cpus LIST]\n", argv[0]);
            return 2;
        }
    }
    // atoi gives 0 for text that is no number, so such a value is refused here too. Pinning comes
    // before either pair is opened.
    if (rounds < 1 || batch < 1 || (!cpus.empty() && !bench::PinTo(cpus)))
    {
        std::fprintf(stderr, "peer bench: need rounds and a batch of at least 1 and a valid processor list\n");
        return 2;
    }
    enet_initialize();
    NetworkPair network;
    EnetPair enet;
    if (!network.Open() || !enet.Open())
    {
        std::fprintf(stderr, "peer bench: the loopback connections did not open\n");
        return 1;
    }
    // A warm-up round each, then alternating pairs.
    network.Round(batch);
    enet.Round(batch);
    std::vector<double> networkCosts, enetCosts, ratios;
    for (int round = 0; round < rounds; ++round)
    {
        const double ours = network.Round(batch);
        const double bare = enet.Round(batch);
        if (ours < 0.0 || bare < 0.0)
        {
            std::fprintf(stderr, "peer bench: a batch did not arrive\n");
            return 1;
        }
        // Seconds per batch into nanoseconds per message: 0.002 s for 100 messages is 20000 ns.
        networkCosts.push_back(ours / batch * 1e9);
        enetCosts.push_back(bare / batch * 1e9);
        // Divides two rounds run back to back, so a slow spell of the machine that hits both
        // largely cancels: 0.003 s against 0.002 s gives 1.5.
        ratios.push_back(ours / bare);
    }
    std::printf("message bytes: %zu, batch: %d, rounds: %d\n", enet.datagram.size(), batch, rounds);
    std::printf("peer network: %.0f ns per message (median)\n", bench::Median(networkCosts));
    std::printf("bare ENet:    %.0f ns per message (median)\n", bench::Median(enetCosts));
    // The median of the per-pair ratios, which can differ from the quotient of the two medians
    // above.
    std::printf("ratio: %.2f (median of pairs; goal at most 2)\n", bench::Median(ratios));
    return 0;
}
