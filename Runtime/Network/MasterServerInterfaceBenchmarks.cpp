// A 500-row host list from its arrival at the query peer to the last "OnMasterServerEvent" 4,
// against the kit moving the same reply bytes between the same two peers, alternating in the
// same run. Reported: the median of each and their ratio (goal: at most 3). Pinned to the
// processors ORVIK_BENCH_CPUS names, when set.
#include "External/netkit/BitStream.h"
#include "External/netkit/RakPeer.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkManager.h"
#include "tests/bench/PinnedRuns.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

namespace
{
using RakNet::DataStructures::Table;
typedef std::chrono::steady_clock Clock;

int s_HostEvents = 0;
// Adds 1 for an event whose argument is kHostListReceived and ignores the message text. The timed
// loop below measures its progress by this count, one event per accepted row.
void CountHostEvents(const char*, bool, int argument)
{
    s_HostEvents += argument == kHostListReceived;
}

// Builds the reply as it goes over the wire: the message kind, then a serialized table of 13
// columns, 4 plus the 9 in types. Cells 0 to 3 stay unset. The others must be well formed, because
// a row the interface skips raises no event and the timed loop would then wait for it without end.
RakNet::BitStream HostListReply(int rows)
{
    Table table;
    for (int i = 0; i < 4; ++i)
        table.columns.push_back({"own", Table::NUMERIC});
    const Table::ColumnType types[] = {Table::NUMERIC, Table::STRING,  Table::NUMERIC, Table::NUMERIC, Table::NUMERIC,
                                       Table::BINARY,  Table::NUMERIC, Table::STRING,  Table::STRING};
    for (Table::ColumnType type : types)
        table.columns.push_back({"host", type});
    // 12 characters and 4 zero bytes make one whole 16-byte address entry.
    const std::string ip = std::string("192.168.1.20") + std::string(4, '\0');
    for (int i = 0; i < rows; ++i)
    {
        Table::Row row;
        row.id = uint32_t(i);
        row.cells.resize(13);
        row.cells[4].Set(0.0);
        row.cells[5].Set("Heat " + std::to_string(i));
        row.cells[6].Set(3.0);
        row.cells[7].Set(8.0);
        row.cells[8].Set(0.0);
        row.cells[9].Set(ip.data(), uint32_t(ip.size()));
        row.cells[10].Set(25000.0 + i);
        row.cells[11].Set(std::string("a comment of some length"));
        // The ull factor keeps the product in 64 bits: row 499 gives 500 * 1000000007 =
        // 500000003500, which is past 32 bits.
        row.cells[12].Set(std::to_string(1000000007ull * uint64_t(i + 1)));
        table.rows.push_back(row);
    }
    RakNet::BitStream out;
    out.WriteTyped<uint8_t>(RakNet::ID_DATABASE_QUERY_REPLY);
    RakNet::TableSerializer::SerializeTable(table, out);
    return out;
}

void BM_HostListOf500Rows(benchmark::State& state)
{
    if (const char* cpus = std::getenv("ORVIK_BENCH_CPUS"))
        bench::PinTo(cpus);
    RegisterEngineClassesForTests();
    SetNetworkMessageSinkForTests(CountHostEvents);

    RakNet::RakPeerInterface master, plain;
    RakNet::SocketDescriptor descriptor(0, "127.0.0.1");
    master.Startup(4, 1, &descriptor, 1);
    master.SetMaximumIncomingConnections(4);
    plain.Startup(1, 1, &descriptor, 1);
    // The descriptor asks for port 0, so the real port is known only after Startup.
    const uint16_t masterPort = master.GetInternalID().port;

    MasterServerInterface* face = ObjectDynamicCast<MasterServerInterface>(
        CreateObjectFromClassId(kClassIDMasterServerInterface, 0, nullptr, kCreateObjectDefault));
    GetManagerContext().SetManager(ManagerContext::kMasterServerInterface, face);
    face->SetIPAddress("127.0.0.1");
    face->SetPort(masterPort);
    plain.Connect("127.0.0.1", masterPort, nullptr, 0);

    // Both peers connect; the interface's query goes unanswered (no table) but keeps its peer.
    face->QueryHostList("race");
    RakNet::SystemAddress faceAddress, plainAddress;
    int connected = 0;
    // Runs until the master has seen both connections, since the timed sends need both addresses;
    // there is no time limit. Other packets are dropped here, which is why the query gets no
    // answer.
    while (connected < 2)
    {
        face->NetworkUpdate();
        while (RakNet::Packet* packet = master.Receive())
        {
            // The GUID tells the two peers apart. The comma expression first stores the sender in
            // the chosen address, then counts the connection.
            if (packet->data[0] == RakNet::ID_NEW_INCOMING_CONNECTION)
                (packet->guid == plain.GetGuidFromSystemAddress(RakNet::UNASSIGNED_SYSTEM_ADDRESS) ? plainAddress
                                                                                                   : faceAddress) =
                    packet->systemAddress,
                                                                                                     ++connected;
            master.DeallocatePacket(packet);
        }
        master.WaitForActivity(10);
    }
    while (RakNet::Packet* packet = plain.Receive())
        plain.DeallocatePacket(packet);

    // Serialized before the loop, so that its cost is in neither time and both sends carry the
    // same bytes.
    const RakNet::BitStream reply = HostListReply(500);
    std::vector<double> kit, hostList;
    for (auto _ : state)
    {
        // The kit alone: the same bytes to a peer that only takes them.
        const Clock::time_point kitStart = Clock::now();
        master.Send(&reply, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, plainAddress, false);
        // got is or-ed, so a later packet in the same drain can't clear it.
        for (bool got = false; !got;)
        {
            plain.WaitForActivity(10);
            while (RakNet::Packet* packet = plain.Receive())
            {
                got |= packet->data[0] == RakNet::ID_DATABASE_QUERY_REPLY;
                plain.DeallocatePacket(packet);
            }
        }
        kit.push_back(std::chrono::duration<double>(Clock::now() - kitStart).count());

        // Without the reset, the 500 events of the previous iteration would end the loop below at
        // once.
        s_HostEvents = 0;
        const Clock::time_point listStart = Clock::now();
        master.Send(&reply, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, faceAddress, false);
        while (s_HostEvents < 500)
        {
            face->NetworkUpdate();
            // Checked again after the update, so that no wait follows the last event and adds to
            // the measured time.
            if (s_HostEvents < 500)
                face->GetQueryPeer().WaitForActivity(10);
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - listStart).count();
        hostList.push_back(seconds);
        // The host list's time alone counts as the iteration's; the kit's goes into the counters.
        state.SetIterationTime(seconds);
    }
    const double kitMedian = bench::Median(kit), listMedian = bench::Median(hostList);
    state.counters["kit_ms"] = kitMedian * 1000.0;
    state.counters["hostlist_ms"] = listMedian * 1000.0;
    // Medians of 2 ms for the kit and 5 ms for the list give 2.5; a kit median of zero gives 0
    // instead of a division by zero.
    state.counters["ratio"] = kitMedian > 0.0 ? listMedian / kitMedian : 0.0;

    DestroyEngineObject(face);
    plain.Shutdown(0);
    master.Shutdown(0);
    SetNetworkMessageSinkForTests(nullptr);
}
// Manual time makes the benchmark report what SetIterationTime was given, and the fixed count
// gives each median 40 samples.
BENCHMARK(BM_HostListOf500Rows)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
} // namespace
