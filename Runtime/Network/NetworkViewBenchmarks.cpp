// 100 synchronized transforms, each moved, packed as a delta, sent by the server manager,
// received by a client manager and applied, against the kit alone moving messages of the same
// sizes between two peers, alternating in the same run. Reported: the median of each and their
// ratio (goal: at most 2). Pinned to the processors ORVIK_BENCH_CPUS names, when set.
#include "External/netkit/BitStream.h"
#include "External/netkit/RakPeer.h"
#include "Runtime/Dynamics/DynamicsSceneTestSupport.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Network/NetworkView.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "tests/bench/PinnedRuns.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <vector>

namespace
{
typedef std::chrono::steady_clock Clock;
// Also the number of kit messages per round, so both halves of an iteration move the same count.
const int kViews = 100;

// The time the managers read through BenchSeconds. SendRound advances it by one second before the
// server's update, so a round depends on this step and not on how fast the loop runs.
double s_BenchSeconds = 0.0;
double BenchSeconds()
{
    return s_BenchSeconds;
}
// Does nothing, so whatever reaches the message sink adds no work of its own to the measured
// rounds.
void IgnoreBenchBroadcast(const char*, bool, int) {}

// Keeps both managers in one process and talks between them over the loopback. Run sets up,
// measures and reports in one call.
class ViewBench : protected DynamicsEnvironment
{
public:
    // Each iteration times the kit alone first and a full view round second. Only the view round
    // is handed to the benchmark as its time; the kit's figure comes out through the counters.
    void Run(benchmark::State& state)
    {
        StartDynamics();
        SetNetworkMessageSinkForTests(IgnoreBenchBroadcast);
        SetElapsedTimeSource(BenchSeconds);
        NetworkManager* server = NewManager();
        NetworkManager* client = NewManager();
        // Port 0 leaves the choice to the system, which is why the client asks the server for its
        // port.
        server->InitializeServer(4, 0, false);
        client->Connect("127.0.0.1", server->GetPort(), 0, "");
        // Both ends live on this thread, so the join advances only while both managers are updated
        // in turn. The wait keeps the loop from spinning.
        while (!client->IsClient())
        {
            server->NetworkUpdate();
            client->NetworkUpdate();
            server->GetPeer().WaitForActivity(10);
        }
        std::vector<Transform*> sources, copies;
        for (int i = 0; i < kViews; ++i)
        {
            // The same ID goes on one server view and one client view, which is how a state finds
            // its copy.
            const NetworkViewID id = server->AllocateViewID();
            sources.push_back(&TransformOf(ViewOn(server, id)));
            copies.push_back(&TransformOf(ViewOn(client, id)));
        }
        // Every copy gets its full state once; the rounds then send deltas.
        float x = 1.0f;
        // x starts at 1 because the copies start at 0: a round to 0 would end before anything had
        // arrived.
        if (!SendRound(server, client, sources, copies, x))
        {
            state.SkipWithError("the first states did not arrive");
            return;
        }
        const uint32_t bytes = DeltaMessageBytes(*server);

        RakNet::RakPeerInterface sender, receiver;
        RakNet::SystemAddress receiverAddress;
        OpenKitPair(sender, receiver, receiverAddress);
        std::vector<char> message(bytes, 'x');
        // The first byte is the message number. With the user number the receiving loop can count
        // these messages apart from the kit's own notices.
        message[0] = char(RakNet::kUserPacket);

        std::vector<double> kit, views;
        for (auto _ : state)
        {
            const Clock::time_point kitStart = Clock::now();
            for (int i = 0; i < kViews; ++i)
                sender.Send(message.data(), uint32_t(message.size()), RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED,
                            0, receiverAddress, false);
            // Only user packets add to the count, since the comparison yields 0 or 1. Everything
            // waiting is drained before the loop blocks again.
            for (int got = 0; got < kViews;)
            {
                while (RakNet::Packet* packet = receiver.Receive())
                {
                    got += packet->data[0] == RakNet::kUserPacket;
                    receiver.DeallocatePacket(packet);
                }
                if (got < kViews)
                    receiver.WaitForActivity(10);
            }
            kit.push_back(std::chrono::duration<double>(Clock::now() - kitStart).count());

            // Every round needs a new x: an unmoved transform packs to nothing, and SendRound
            // recognises the end of a round by the new value.
            x += 1.0f;
            const Clock::time_point viewStart = Clock::now();
            SendRound(server, client, sources, copies, x);
            const double seconds = std::chrono::duration<double>(Clock::now() - viewStart).count();
            views.push_back(seconds);
            state.SetIterationTime(seconds);
        }
        // Medians keep a few rounds disturbed by other load from moving the result.
        const double kitMedian = bench::Median(kit), viewMedian = bench::Median(views);
        state.counters["kit_ms"] = kitMedian * 1000.0;
        state.counters["views_ms"] = viewMedian * 1000.0;
        state.counters["ratio"] = kitMedian > 0.0 ? viewMedian / kitMedian : 0.0;
        state.counters["message_bytes"] = bytes;

        sender.Shutdown(0);
        receiver.Shutdown(0);
        StopDynamics();
        // The slot is emptied before the managers are destroyed, so it does not point at a dead
        // one.
        GetManagerContext().SetManager(ManagerContext::kNetworkManager, nullptr);
        for (NetworkManager* manager : m_NetworkManagers)
            DestroyEngineObject(manager);
        SetElapsedTimeSource(nullptr);
        SetNetworkMessageSinkForTests(nullptr);
    }

private:
    NetworkManager* NewManager()
    {
        NetworkManager* manager = ObjectDynamicCast<NetworkManager>(
            CreateObjectFromClassId(kClassIDNetworkManager, 0, nullptr, kCreateObjectDefault));
        m_NetworkManagers.push_back(manager);
        return manager;
    }
    GameObject& ViewOn(NetworkManager* manager, const NetworkViewID& id)
    {
        // The manager must hold the slot before the object is made, because the view joins the
        // lists of the manager it finds there.
        GetManagerContext().SetManager(ManagerContext::kNetworkManager, manager);
        GameObject& gameObject = Make("Cube", {"Transform", "NetworkView"}, Vector3f(0, 0, 0));
        static_cast<NetworkView*>(gameObject.FindComponentDerivedFrom(kClassIDNetworkView))->SetViewID(id);
        return gameObject;
    }
    // Moves every source to x, runs the server's send and the client's receive until the last copy
    // (the last message on the ordered channel) has it.
    static bool SendRound(NetworkManager* server, NetworkManager* client, const std::vector<Transform*>& sources,
                          const std::vector<Transform*>& copies, float x)
    {
        for (Transform* source : sources)
            source->SetLocalPosition(Vector3f(x, 0, 0));
        s_BenchSeconds += 1.0;
        server->NetworkUpdate();
        const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
        // The exact comparison is sound: x is a small whole number, 61 after sixty iterations,
        // which a float holds without rounding.
        while (copies.back()->GetLocalPosition().x != x)
        {
            if (Clock::now() > deadline)
                return false;
            client->GetPeer().WaitForActivity(10);
            client->NetworkUpdate();
        }
        return true;
    }
    // The size of one view's regular update when only x moved.
    uint32_t DeltaMessageBytes(NetworkManager& server)
    {
        NetworkView& view = *server.GetSyncViews().front();
        Transform& transform = TransformOf(*view.GetGameObjectPtr());
        RakNet::BitStream stream;
        std::vector<uint8_t> before, after;
        // With no reference this packs the full state and fills `before`, the reference for the
        // delta packed next.
        view.Pack(stream, &before, nullptr, 0, kInitialStateUpdate);
        const Vector3f kept = transform.GetLocalPosition();
        transform.SetLocalPosition(kept + Vector3f(1, 0, 0));
        view.Pack(stream, &after, before.data(), int32_t(before.size()), kStateUpdate);
        // The transform is left where it was found.
        transform.SetLocalPosition(kept);
        return stream.GetNumberOfBytesUsed();
    }
    static void OpenKitPair(RakNet::RakPeerInterface& sender, RakNet::RakPeerInterface& receiver,
                            RakNet::SystemAddress& receiverAddress)
    {
        RakNet::SocketDescriptor descriptor(0, "127.0.0.1");
        receiver.Startup(2, 1, &descriptor, 1);
        receiver.SetMaximumIncomingConnections(1);
        sender.Startup(2, 1, &descriptor, 1);
        sender.Connect("127.0.0.1", receiver.GetInternalID().port, nullptr, 0);
        for (bool connected = false; !connected;)
        {
            sender.WaitForActivity(10);
            while (RakNet::Packet* packet = sender.Receive())
            {
                // The notice of acceptance carries the address that the timed sends need.
                if (packet->data[0] == RakNet::ID_CONNECTION_REQUEST_ACCEPTED)
                {
                    receiverAddress = packet->systemAddress;
                    connected = true;
                }
                sender.DeallocatePacket(packet);
            }
        }
        // Whatever the receiver has queued by now, such as a notice of the new connection, is
        // dropped before timing starts.
        while (RakNet::Packet* packet = receiver.Receive())
            receiver.DeallocatePacket(packet);
    }

    std::vector<NetworkManager*> m_NetworkManagers;
};

void BM_HundredSynchronizedTransforms(benchmark::State& state)
{
    // Pinned before anything is set up, so both measurements run under the same placement.
    if (const char* cpus = std::getenv("ORVIK_BENCH_CPUS"))
        bench::PinTo(cpus);
    ViewBench().Run(state);
}
// Manual time counts only the seconds Run passes in, so the kit's half of each iteration is left
// out.
BENCHMARK(BM_HundredSynchronizedTransforms)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);
} // namespace
