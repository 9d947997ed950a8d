// The master-server interface against an in-process master server on 127.0.0.1: a kit peer the
// test starts and stops that keeps one table per game type, answers row updates with a row ID
// (200) and table queries with the table (78) or 79. Crafted replies come from it or from a
// stranger. Waits are on the kit's activity; the throttle and update clocks are the stepped seam.
#include "Runtime/Network/MasterServerInterface.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/RakPeer.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "tests/LogCapture.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace master_server_tests
{
using RakNet::BitStream;
using RakNet::TableSerializer;
using RakNet::DataStructures::Table;
using Bytes = std::vector<unsigned char>;

// Events in the order they were raised, as "message" or "message argument". It is static and
// outlives a test, so SetUp clears it.
std::vector<std::string> s_Events;
void RecordEvent(const char* message, bool hasArgument, int argument)
{
    s_Events.push_back(hasArgument ? std::string(message) + " " + std::to_string(argument) : std::string(message));
}
// Compares whole strings, so the argument must be part of the text: "OnMasterServerEvent 3" counts
// only events with the argument 3.
size_t CountEvents(const std::string& event)
{
    return size_t(std::count(s_Events.begin(), s_Events.end(), event));
}

// Time as the engine sees it through SetElapsedTimeSource. It stands still until a test adds to
// it, so throttles and idle limits can be crossed without waiting.
double s_Seconds = 1000.0;
double Seconds()
{
    return s_Seconds;
}

// Replaces the machine's own interface addresses, so that the address cell of a row is the same
// everywhere. The two have different lengths, 8 and 12 characters, so both need padding to 16
// bytes, by different amounts.
std::vector<std::string> TwoAddresses()
{
    return {"10.1.2.3", "192.168.7.20"};
}

// One decoded row update. prefix holds the three raw bytes after the message kind, and rowID means
// something only when hasRowID is set.
struct RowUpdate
{
    std::string table;
    Bytes prefix;
    bool hasRowID = false;
    uint32_t rowID = 0;
    std::vector<RakNet::DatabaseCellUpdate> cells;
};

// The master server: tables of 13 columns (four of its own, the eight a host sends, its GUID).
struct MasterCounterpart
{
    RakNet::RakPeerInterface peer;
    RakNet::SystemAddress address;
    // Keyed by game type. A row update creates a missing table, while a query for a missing one is
    // answered with ID_DATABASE_UNKNOWN_TABLE.
    std::map<std::string, Table> tables;
    std::vector<RowUpdate> updates;
    std::vector<uint32_t> removals;
    std::vector<Bytes> queryPrefixes;
    RakNet::SystemAddress host;    // the last one that sent a row
    RakNet::SystemAddress querier; // the last one that asked for a table
    // Starts at 100 so that the first ID handed out can't be mistaken for a zero or a row index.
    uint32_t nextRowID = 100;

    // Listens on a port the system picks, then builds address from the port actually in use. The
    // interface must be given that port, so this has to run before it is set up.
    bool Start()
    {
        RakNet::SocketDescriptor descriptor(0, "127.0.0.1");
        if (!peer.Startup(8, 1, &descriptor, 1))
            return false;
        peer.SetMaximumIncomingConnections(8);
        address = RakNet::SystemAddress(0, peer.GetInternalID().port);
        address.SetBinaryAddress("127.0.0.1");
        return true;
    }
    void Send(const BitStream& out, const RakNet::SystemAddress& to)
    {
        peer.Send(&out, RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, to, false);
    }
    // Sends the bytes as they are, so that a test can send messages no serializer would write. It
    // uses the same ordering channel 0 as Send, which keeps the two in order towards one receiver.
    void SendBytes(const Bytes& bytes, const RakNet::SystemAddress& to)
    {
        peer.Send(reinterpret_cast<const char*>(bytes.data()), uint32_t(bytes.size()), RakNet::HIGH_PRIORITY,
                  RakNet::RELIABLE_ORDERED, 0, to, false);
    }
    static Table NewTable()
    {
        Table table;
        for (int i = 0; i < 4; ++i)
            table.columns.push_back({"own" + std::to_string(i), Table::NUMERIC});
        const Table::ColumnType types[] = {Table::NUMERIC, Table::STRING, Table::NUMERIC, Table::NUMERIC,
                                           Table::NUMERIC, Table::BINARY, Table::NUMERIC, Table::STRING};
        for (Table::ColumnType type : types)
            table.columns.push_back({"host", type});
        table.columns.push_back({"GUID", Table::STRING});
        return table;
    }
    // A row as a host with these values would leave it.
    static Table::Row HostRow(uint32_t id, const std::string& name, int port, const std::string& ips,
                              const std::string& guid)
    {
        Table::Row row;
        row.id = id;
        row.cells.resize(13);
        row.cells[4].Set(1.0);
        if (!name.empty())
            row.cells[5].Set(name);
        row.cells[6].Set(2.0);
        row.cells[7].Set(8.0);
        row.cells[8].Set(1.0);
        if (!ips.empty())
            row.cells[9].Set(ips.data(), uint32_t(ips.size()));
        row.cells[10].Set(double(port));
        row.cells[11].Set(std::string("fast track"));
        if (!guid.empty())
            row.cells[12].Set(guid);
        return row;
    }

    // Handles all waiting packets and returns without blocking. Queries are answered from tables,
    // row updates are recorded and may add a row, and removals are only recorded. Nothing happens
    // unless it is called, so a test has to reach it through PumpUntil.
    void Step()
    {
        while (RakNet::Packet* packet = peer.Receive())
        {
            // The bytes, the sender and the GUID are copied out first, because the packet can't be
            // used once it is given back to the peer.
            const Bytes bytes(packet->data, packet->data + packet->length);
            const RakNet::SystemAddress from = packet->systemAddress;
            const std::string guid = packet->guid.ToString();
            peer.DeallocatePacket(packet);
            BitStream in(bytes.data(), uint32_t(bytes.size()));
            uint8_t kind = 0;
            in.ReadTyped(kind);
            if (kind == RakNet::ID_DATABASE_UPDATE_ROW || kind == RakNet::ID_DATABASE_QUERY_REQUEST)
            {
                Bytes prefix(3);
                in.Read(reinterpret_cast<char*>(prefix.data()), 3);
                std::string table, password;
                TableSerializer::ReadText(in, table);
                TableSerializer::ReadText(in, password);
                if (kind == RakNet::ID_DATABASE_QUERY_REQUEST)
                {
                    queryPrefixes.push_back(prefix);
                    querier = from;
                    BitStream out;
                    // count is asked before tables[table] is used, because operator[] would create
                    // the missing table and later queries would find it.
                    if (tables.count(table) == 0)
                        out.WriteTyped<uint8_t>(RakNet::ID_DATABASE_UNKNOWN_TABLE);
                    else
                    {
                        out.WriteTyped<uint8_t>(RakNet::ID_DATABASE_QUERY_REPLY);
                        TableSerializer::SerializeTable(tables[table], out);
                    }
                    Send(out, from);
                    // A query ends after the password; the fields read below belong to a row
                    // update alone.
                    continue;
                }
                RowUpdate update;
                update.table = table;
                update.prefix = prefix;
                // The reads follow the layout: mode, a row ID flag, the row ID only if the flag is
                // set, then the number of cells. Reading the ID regardless would shift all that
                // follows by four bytes.
                uint8_t mode = 0, hasRowID = 0, count = 0;
                in.ReadTyped(mode);
                in.ReadTyped(hasRowID);
                update.hasRowID = hasRowID != 0;
                if (update.hasRowID)
                    in.ReadTyped(update.rowID);
                in.ReadTyped(count);
                for (uint8_t i = 0; i < count; ++i)
                {
                    RakNet::DatabaseCellUpdate cell;
                    uint8_t type = 0;
                    TableSerializer::ReadText(in, cell.columnName);
                    in.ReadTyped(type);
                    // The cell's bytes can't be read without its type, so name and type come
                    // first.
                    cell.columnType = Table::ColumnType(type);
                    TableSerializer::DeserializeCell(in, cell.columnType, cell.cellValue);
                    update.cells.push_back(cell);
                }
                host = from;
                updates.push_back(update);
                if (tables.count(table) == 0)
                    tables[table] = NewTable();
                Table::Row row;
                row.cells.resize(13);
                // The host's cells go behind the table's own four: cell 0 lands in 4 and cell 7,
                // the comment, in 11. The limit of 8 keeps cell 12 for the GUID and stays within
                // the row's 13 cells.
                for (size_t i = 0; i < update.cells.size() && i < 8; ++i)
                    row.cells[4 + i] = update.cells[i].cellValue;
                row.cells[12].Set(guid);
                // Only an update without a row ID adds a row and gets an answer. One that carries
                // an ID is kept in updates but leaves the stored table as it was, so tests look
                // for changed values in updates.
                if (!update.hasRowID)
                {
                    row.id = nextRowID++;
                    tables[table].rows.push_back(row);
                    BitStream out;
                    out.WriteTyped<uint8_t>(kMasterServerRowID);
                    out.WriteTyped<uint32_t>(row.id);
                    Send(out, from);
                }
            }
            else if (kind == RakNet::ID_DATABASE_REMOVE_ROW)
            {
                // The table keeps its row; the recorded ID is enough for SyncGamePeer, which waits
                // for this list to grow.
                std::string table, password;
                uint32_t rowID = 0;
                TableSerializer::ReadText(in, table);
                TableSerializer::ReadText(in, password);
                in.ReadTyped(rowID);
                removals.push_back(rowID);
            }
        }
    }
};

// Real time, not the stepped clock: it bounds how long a failing test can hang in PumpUntil.
const auto kPatience = std::chrono::seconds(20);

// Holds one master server, one game server and one interface for each test, all run on the test's
// own thread by PumpUntil. The objects are reached through the manager context as in the engine,
// and clock, addresses and event sink are replaced while the test runs.
class MasterServerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        SetNetworkMessageSinkForTests(RecordEvent);
        s_Events.clear();
        s_Seconds = 1000.0;
        // The seams are in place before the objects are created, so no object ever reads the real
        // clock or addresses.
        SetElapsedTimeSource(Seconds);
        SetInterfaceAddressesForTests(TwoAddresses);
        // Started before the interface is configured, since the interface is given the port that
        // Start finds.
        ASSERT_TRUE(m_Master.Start());
        m_Server = ObjectDynamicCast<NetworkManager>(
            CreateObjectFromClassId(kClassIDNetworkManager, 0, nullptr, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kNetworkManager, m_Server);
        m_Interface = ObjectDynamicCast<MasterServerInterface>(
            CreateObjectFromClassId(kClassIDMasterServerInterface, 0, nullptr, kCreateObjectDefault));
        GetManagerContext().SetManager(ManagerContext::kMasterServerInterface, m_Interface);
        ASSERT_TRUE(m_Interface->SetIPAddress("127.0.0.1"));
        m_Interface->SetPort(m_Master.address.port);
    }
    void TearDown() override
    {
        // The interface goes first, in the reverse order of creation. The seams are global and are
        // put back for whatever test runs next.
        DestroyEngineObject(m_Interface);
        DestroyEngineObject(m_Server);
        SetNetworkMessageSinkForTests(nullptr);
        SetElapsedTimeSource(nullptr);
        SetInterfaceAddressesForTests(nullptr);
    }

    // Drives all parties in turn until the condition holds, or returns false after kPatience. The
    // condition is checked after a full pass, so at least one pass runs even if it was true
    // before. It may have side effects: PumpUntilLine collects its lines in it.
    bool PumpUntil(const std::function<bool()>& condition)
    {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (std::chrono::steady_clock::now() < deadline)
        {
            m_Server->NetworkUpdate();
            m_Interface->NetworkUpdate();
            m_Master.Step();
            for (const std::function<void()>& step : m_Steps)
                step();
            if (condition())
                return true;
            // Waits on the master's peer alone. Activity at the other peers doesn't end the wait,
            // but they are served on the next pass.
            m_Master.peer.WaitForActivity(10);
        }
        return false;
    }
    // Registers and waits for the row ID.
    void Register(const std::string& name, const std::string& comment)
    {
        // Counts from the present number of events, so that a second registration in the same test
        // waits for its own row ID and not for the earlier one.
        const size_t before = CountEvents("OnMasterServerEvent 3");
        m_Interface->RegisterHost("race", name, comment);
        ASSERT_TRUE(PumpUntil([&] { return CountEvents("OnMasterServerEvent 3") > before; }));
    }
    // Everything sent on the game peer before this has reached the master server.
    void SyncGamePeer()
    {
        // The removal travels behind the earlier row updates on the game peer, and Step handles
        // packets in order, so once it is recorded they are too. That lets a test check that
        // something was not sent. It also unregisters the host, so it belongs at the end of a
        // scenario.
        const size_t before = m_Master.removals.size();
        m_Interface->UnregisterHost();
        ASSERT_TRUE(PumpUntil([&] { return m_Master.removals.size() > before; }));
    }
    // Waits for a line that contains the text; the lines up to it.
    std::vector<std::string> PumpUntilLine(LogCapture& capture, const std::string& text)
    {
        // Lines are gathered across passes, since Take is called anew on each. After a timeout the
        // result simply lacks the text, so the caller has to check it.
        std::vector<std::string> lines;
        PumpUntil(
            [&]
            {
                for (std::string& line : capture.Take())
                    lines.push_back(line);
                return std::any_of(lines.begin(), lines.end(),
                                   [&](const std::string& line) { return line.find(text) != std::string::npos; });
            });
        return lines;
    }

    MasterCounterpart m_Master;
    NetworkManager* m_Server = nullptr;
    MasterServerInterface* m_Interface = nullptr;
    // Extra work for each pass, such as serving a second peer. The lambdas refer to locals of the
    // test body, so nothing may pump after the body has ended, TearDown included.
    std::vector<std::function<void()>> m_Steps;
};

// --- Registration ------------------------------------------------------------------------------

TEST_F(MasterServerTest, RegistrationSendsTheRowOnceWithinTwoSecondsAndKeepsItsRowID)
{
    ASSERT_EQ(m_Server->InitializeServer(4, 0, false), 0);
    Register("Heat one", "first");
    ASSERT_EQ(m_Master.updates.size(), 1u);
    const RowUpdate& sent = m_Master.updates[0];
    EXPECT_EQ(sent.table, "race");
    EXPECT_EQ(sent.prefix, Bytes({2, 0, 0}));
    EXPECT_FALSE(sent.hasRowID);
    ASSERT_EQ(sent.cells.size(), 8u);
    EXPECT_EQ(sent.cells[0].columnName, "NAT");
    EXPECT_EQ(sent.cells[1].cellValue.c, "Heat one");
    EXPECT_EQ(sent.cells[5].columnName, "IP address");
    // Each address fills 16 bytes: 8 characters and 8 zeros, then 12 characters and 4 zeros, 32
    // bytes in all.
    EXPECT_EQ(sent.cells[5].cellValue.c,
              std::string("10.1.2.3", 8) + std::string(8, '\0') + "192.168.7.20" + std::string(4, '\0'));
    EXPECT_EQ(sent.cells[6].cellValue.i, double(m_Server->GetPort()));
    EXPECT_EQ(sent.cells[7].cellValue.c, "first");
    // The first value of nextRowID, so the ID came from the master's answer.
    EXPECT_EQ(m_Interface->GetRowID(), 100);
    EXPECT_TRUE(m_Interface->IsRegistered());

    // Within 2 s a second registration is dropped; after them a third goes out.
    s_Seconds += 1.0;
    m_Interface->RegisterHost("race", "Heat one", "second");
    s_Seconds += 2.0;
    m_Interface->RegisterHost("race", "Heat one", "third");
    // Messages arrive in order, so if the second registration had been sent, updates[1] would hold
    // "second" and the check below would fail.
    ASSERT_TRUE(PumpUntil([&] { return m_Master.updates.size() == 2; }));
    EXPECT_EQ(m_Master.updates[1].cells[7].cellValue.c, "third");
}

TEST_F(MasterServerTest, PlayersAndLimitCountTheServerUnlessDedicated)
{
    // Both modes run on one server object. Disconnect lets it be initialized again, and the 10
    // seconds carry the next registration past the 2 second throttle.
    for (bool dedicated : {false, true})
    {
        SCOPED_TRACE(dedicated);
        m_Server->Disconnect(0, true);
        m_Master.updates.clear();
        s_Seconds += 10.0;
        ASSERT_EQ(m_Server->InitializeServer(4, 0, false), 0);
        m_Interface->SetDedicatedServer(dedicated);
        Register("Heat one", "");
        ASSERT_FALSE(m_Master.updates.empty());
        // With nobody connected and a limit of 4, a playing server reports 1 of 5, itself
        // included, and a dedicated one 0 of 4.
        EXPECT_EQ(m_Master.updates.back().cells[2].cellValue.i, dedicated ? 0.0 : 1.0);
        EXPECT_EQ(m_Master.updates.back().cells[3].cellValue.i, dedicated ? 4.0 : 5.0);
    }
}

TEST_F(MasterServerTest, PeriodicUpdatesFollowTheRateAndSkipOneCharacterNames)
{
    // updates is the total after the time step: 1 is the registration alone, 2 adds one periodic
    // update. The second case turns updates off with a rate of 0, the third has a name of one
    // character.
    struct Case
    {
        int rate;
        const char* name;
        size_t updates;
    };
    for (const Case& c : {Case{10, "Heat one", 2}, Case{0, "Heat one", 1}, Case{10, "H", 1}})
    {
        SCOPED_TRACE(std::to_string(c.rate) + " " + c.name);
        m_Server->Disconnect(0, true);
        m_Master.updates.clear();
        s_Seconds += 10.0;
        // The previous case left "secret" set. The row must start without a password, or setting
        // one below would change nothing.
        m_Server->SetIncomingPassword("");
        ASSERT_EQ(m_Server->InitializeServer(4, 0, false), 0);
        m_Interface->SetUpdateRate(c.rate);
        Register(c.name, "");
        // The row changes; periodic updates send it once the rate's seconds have passed.
        const int32_t rowID = m_Interface->GetRowID();
        // Turns the password cell from 0 to 1, so that the row differs from the one last sent.
        m_Server->SetIncomingPassword("secret");
        // One second past the rate of 10.
        s_Seconds += 11.0;
        // The second call must add nothing: the clock and the row are the same as in the first, so
        // the total stays at 2 and not 3.
        m_Interface->NetworkUpdate();
        m_Interface->NetworkUpdate();
        // Makes the count final: an update sent by the calls above would arrive ahead of the
        // removal. The row ID was saved earlier because this unregisters the host.
        SyncGamePeer();
        EXPECT_EQ(m_Master.updates.size(), c.updates);
        if (c.updates == 2)
        {
            // A periodic update names the row it belongs to, where a registration leaves the ID
            // out and is given one.
            EXPECT_TRUE(m_Master.updates[1].hasRowID);
            EXPECT_EQ(m_Master.updates[1].rowID, uint32_t(rowID));
            EXPECT_EQ(m_Master.updates[1].cells[4].cellValue.i, 1.0);
            EXPECT_EQ(m_Master.updates[1].prefix, Bytes({2, 0, 0}));
        }
    }
}

// Each case breaks one condition and expects its own event number: 0 for an empty type, 1 for an
// empty name, 2 for a server that isn't running.
TEST_F(MasterServerTest, RegistrationRefusesEmptyTextsAndAStoppedServer)
{
    struct Case
    {
        const char* type;
        const char* name;
        bool start;
        const char* event;
    };
    for (const Case& c :
         {Case{"", "Heat", true, "OnMasterServerEvent 0"}, Case{"race", "", true, "OnMasterServerEvent 1"},
          Case{"race", "Heat", false, "OnMasterServerEvent 2"}})
    {
        SCOPED_TRACE(c.event);
        m_Server->Disconnect(0, true);
        if (c.start)
            ASSERT_EQ(m_Server->InitializeServer(4, 0, false), 0);
        // Cleared after the server is started, so that the comparison covers the events of
        // RegisterHost alone. There is no pump in between, so the refusal has to come during the
        // call itself.
        s_Events.clear();
        LogCapture capture;
        m_Interface->RegisterHost(c.type, c.name, "");
        EXPECT_EQ(s_Events, std::vector<std::string>({c.event}));
        EXPECT_EQ(capture.Take().size(), 1u);
        EXPECT_FALSE(m_Interface->IsConnecting());
        EXPECT_FALSE(m_Interface->IsRegistered());
    }
}

// --- Host lists --------------------------------------------------------------------------------

TEST_F(MasterServerTest, AHostListReplacesTheListSkippingMalformedRows)
{
    m_Server->SetDebugLevel(1);
    // The reference stays valid while other tables are added, as std::map doesn't move its
    // elements. The rows are changed through it again further down.
    Table& table = m_Master.tables["race"] = MasterCounterpart::NewTable();
    // The length 16 is passed because the literal would otherwise end at its first zero. The
    // second entry is all zeros and must not show up as an address, so one IP is expected from 32
    // bytes.
    const std::string ips = std::string("10.0.0.5\0\0\0\0\0\0\0\0", 16) + std::string(16, '\0');
    table.rows = {MasterCounterpart::HostRow(1, "Heat one", 25000, ips, "11"),
                  MasterCounterpart::HostRow(2, "Heat two", 25001, ips, "12"),
                  MasterCounterpart::HostRow(3, "", 25002, ips, "13"), // no name
                  MasterCounterpart::HostRow(4, "Heat four", 25003, std::string(20, 'x'), "14")};
    LogCapture capture;
    m_Interface->QueryHostList("race");
    // The query peer has yet to connect, so the query is held back until it has.
    EXPECT_TRUE(m_Interface->IsQueryPending());
    // One event per accepted host: four rows, less the one without a name, give three.
    ASSERT_TRUE(PumpUntil([&] { return CountEvents("OnMasterServerEvent 4") == 3; }));
    EXPECT_EQ(m_Master.queryPrefixes.back(), Bytes({2, 0, 0}));
    const std::vector<HostData> hosts = m_Interface->PollHostList();
    ASSERT_EQ(hosts.size(), 3u);
    EXPECT_EQ(hosts[0].gameType, "race");
    EXPECT_EQ(hosts[0].gameName, "Heat one");
    EXPECT_EQ(hosts[0].useNat, 1);
    EXPECT_EQ(hosts[0].connectedPlayers, 2);
    EXPECT_EQ(hosts[0].playerLimit, 8);
    EXPECT_TRUE(hosts[0].passwordProtected);
    EXPECT_EQ(hosts[0].port, 25000);
    EXPECT_EQ(hosts[0].comment, "fast track");
    EXPECT_EQ(hosts[0].guid, "11");
    EXPECT_EQ(hosts[0].IP, std::vector<std::string>({"10.0.0.5"}));
    // Row 3 was skipped, so index 2 holds the table's fourth row. Its bad address cell costs it
    // the addresses but not its place in the list.
    EXPECT_EQ(hosts[2].gameName, "Heat four");
    EXPECT_TRUE(hosts[2].IP.empty()); // 20 bytes are no whole entries
    std::vector<std::string> lines = capture.Take();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l)
                            { return l.find("malformed data in the host list") != std::string::npos; }),
              1);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("Size was 20") != std::string::npos; }),
              1);

    // The peer is still connected: the next query goes straight out; an empty table empties the list.
    table.rows.clear();
    s_Events.clear();
    m_Interface->QueryHostList("race");
    EXPECT_FALSE(m_Interface->IsQueryPending());
    // An empty list raises no event to wait for, so the log line marks the moment the reply has
    // been handled.
    PumpUntilLine(capture, "Incoming host list query response");
    EXPECT_TRUE(m_Interface->PollHostList().empty());
    EXPECT_TRUE(s_Events.empty());

    // An unknown table keeps the list and says so.
    m_Interface->QueryHostList("discus");
    // The text has to match the logged line letter for letter; with a mismatch the wait would run
    // its full 20 seconds and the check would fail.
    lines = PumpUntilLine(capture, "Unkown game type");
    EXPECT_FALSE(lines.empty());
}

TEST_F(MasterServerTest, TheQueryPeerShutsAfterTwentyIdleSeconds)
{
    m_Master.tables["race"] = MasterCounterpart::NewTable();
    LogCapture capture;
    m_Server->SetDebugLevel(1);
    m_Interface->QueryHostList("race");
    PumpUntilLine(capture, "Incoming host list query response");
    // The limit is exclusive. The reply was handled at 1000, so the peer is still active at 1020
    // and shut at 1021.
    s_Seconds += 20.0;
    m_Interface->NetworkUpdate();
    EXPECT_TRUE(m_Interface->IsQueryPeerActive());
    s_Seconds += 1.0;
    m_Interface->NetworkUpdate();
    EXPECT_FALSE(m_Interface->IsQueryPeerActive());
}

// --- Hostile and cut-short replies --------------------------------------------------------------

Bytes Message(uint8_t kind, const std::function<void(BitStream&)>& body)
{
    // The kind byte comes first, as in all messages here, and body appends the rest. It doesn't
    // check that the body is complete, so it serves for cut messages as well.
    BitStream out;
    out.WriteTyped<uint8_t>(kind);
    body(out);
    return Bytes(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
}

TEST_F(MasterServerTest, HostileOrCutShortRepliesGiveOneLineAndChangeNothing)
{
    ASSERT_EQ(m_Server->InitializeServer(4, 0, false), 0);
    Register("Heat one", "");
    const int32_t rowID = m_Interface->GetRowID();
    // The game peer's address as the master sees it. Step stores it on a row update, so it is
    // valid only after Register.
    const RakNet::SystemAddress server = m_Master.host;

    // A second peer connected to the same game server. Its messages reach the interface's side
    // just as the master's do and differ only in the sender.
    RakNet::RakPeerInterface stranger;
    RakNet::SocketDescriptor descriptor(0, "127.0.0.1");
    ASSERT_TRUE(stranger.Startup(2, 1, &descriptor, 1));
    ASSERT_TRUE(stranger.Connect("127.0.0.1", m_Server->GetPort(), nullptr, 0));
    RakNet::SystemAddress strangerSees;
    bool strangerIn = false;
    // Stays in place for the whole test, so that the stranger's connection is served while the
    // cases run.
    m_Steps.push_back(
        [&]
        {
            while (RakNet::Packet* packet = stranger.Receive())
            {
                if (packet->data[0] == RakNet::ID_CONNECTION_REQUEST_ACCEPTED)
                    strangerSees = packet->systemAddress, strangerIn = true;
                stranger.DeallocatePacket(packet);
            }
        });
    ASSERT_TRUE(PumpUntil([&] { return strangerIn; }));

    // The row is well formed, with 16 bytes making one whole address entry. The uncut table must
    // therefore be refused for its sender and not for its content.
    Table big = MasterCounterpart::NewTable();
    big.rows = {MasterCounterpart::HostRow(1, "Heat one", 25000, std::string(16, 'a'), "11")};
    BitStream tableBits;
    TableSerializer::SerializeTable(big, tableBits);
    const Bytes table(tableBits.GetData(), tableBits.GetData() + tableBits.GetNumberOfBytesUsed());
    Bytes cutTable = Message(RakNet::ID_DATABASE_QUERY_REPLY, [&](BitStream& out)
                             { out.Write(reinterpret_cast<const char*>(table.data()), uint32_t(table.size() - 3)); });
    // No columns and a count of 2^31 rows, with no row data behind it.
    Bytes lyingRows = Message(RakNet::ID_DATABASE_QUERY_REPLY,
                              [](BitStream& out)
                              {
                                  out.WriteTyped<uint32_t>(0);
                                  out.WriteTyped<uint32_t>(0x80000000u);
                              });
    // Complete and readable, so the sender is the only reason to refuse it. Had it been followed,
    // GetAddress would no longer return the master's address.
    Bytes redirect = Message(kMasterServerRedirect,
                             [&](BitStream& out)
                             {
                                 NetworkManager::WriteSystemAddress(out, strangerSees);
                                 NetworkManager::WriteSystemAddress(out, strangerSees);
                             });
    Bytes goodList = Message(RakNet::ID_DATABASE_QUERY_REPLY, [&](BitStream& out)
                             { out.Write(reinterpret_cast<const char*>(table.data()), uint32_t(table.size())); });

    struct Case
    {
        const char* what;
        Bytes bytes;
        bool fromStranger;
    };
    // The short messages stop within a four-byte number: the row ID and the text length each have
    // two bytes left. The stranger's row ID is complete and reads 9, which would show in GetRowID
    // if it were taken.
    const std::vector<Case> cases = {
        {"row ID cut short", {kMasterServerRowID, 0, 1}, false},
        {"message cut short", {kMasterServerHostList, 0, 0}, false},
        {"message claiming 2^31 - 1 bytes", {kMasterServerHostList, 0x7F, 0xFF, 0xFF, 0xFF, 'h', 'i'}, false},
        {"table cut short", cutTable, false},
        {"table claiming 2^31 rows", lyingRows, false},
        {"redirect cut short", {kMasterServerRedirect, 1, 2, 3}, false},
        {"redirect from a stranger", redirect, true},
        {"row ID from a stranger", {kMasterServerRowID, 0, 0, 0, 9}, true},
        {"host list from a stranger", goodList, true},
    };
    // A valid text message, length 5 and five characters. Its log line marks the end of each case.
    const Bytes hello = Message(kMasterServerHostList,
                                [](BitStream& out)
                                {
                                    out.WriteTyped<int32_t>(5);
                                    out.Write("hello", 5);
                                });
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        LogCapture capture;
        s_Events.clear();
        if (c.fromStranger)
            stranger.Send(reinterpret_cast<const char*>(c.bytes.data()), uint32_t(c.bytes.size()),
                          RakNet::HIGH_PRIORITY, RakNet::RELIABLE_ORDERED, 0, strangerSees, false);
        else
            m_Master.SendBytes(c.bytes, server);
        // Good traffic goes on behind it (the stranger's own order is its own, so it waits for
        // its line first).
        std::vector<std::string> lines;
        if (c.fromStranger)
            lines = PumpUntilLine(capture, "not the master server");
        // For a case from the master this travels behind the bad message in the same order, so its
        // line proves that the bad one has been handled.
        m_Master.SendBytes(hello, server);
        for (const std::string& line : PumpUntilLine(capture, "Message from master server: hello"))
            lines.push_back(line);
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), "Message from master server: hello");
        // One refusal and the greeting. A silent refusal would give one line, a repeated one three
        // or more.
        EXPECT_EQ(lines.size(), 2u);
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [](const std::string& line) { return line.find("Message from") == 0; }),
                  1); // the one line is the refusal, not a message made of what was not there
        // The same state is checked after each case, so a reply that changed anything is reported
        // under its own trace. The connection to the master must survive as well.
        EXPECT_TRUE(s_Events.empty());
        EXPECT_EQ(m_Interface->GetRowID(), rowID);
        EXPECT_TRUE(m_Interface->PollHostList().empty());
        EXPECT_EQ(m_Interface->GetAddress(), m_Master.address);
        EXPECT_TRUE(m_Server->GetPeer().IsConnected(m_Master.address));
    }
    stranger.Shutdown(0);
}

// --- Redirect ----------------------------------------------------------------------------------

TEST_F(MasterServerTest, ARedirectFromTheMasterServerMovesHostUpdatesAndTheFacilitator)
{
    MasterCounterpart second;
    ASSERT_TRUE(second.Start());
    // PumpUntil steps only m_Master by itself; without this the second server would never read a
    // packet.
    m_Steps.push_back([&] { second.Step(); });
    ASSERT_EQ(m_Server->InitializeServer(4, 0, false), 0);
    Register("Heat one", "");
    // Nothing has to listen there, since the test only compares the stored address.
    RakNet::SystemAddress facilitator(0, 50123);
    facilitator.SetBinaryAddress("127.0.0.1");
    // The new master server comes first, the facilitator second; two different addresses show up a
    // swap.
    const Bytes redirect = Message(kMasterServerRedirect,
                                   [&](BitStream& out)
                                   {
                                       NetworkManager::WriteSystemAddress(out, second.address);
                                       NetworkManager::WriteSystemAddress(out, facilitator);
                                   });
    m_Master.SendBytes(redirect, m_Master.host);
    // The test doesn't register again, so the row must come from the interface itself. The stepped
    // clock hasn't moved since Register, so the 2 second throttle must not hold this one back.
    ASSERT_TRUE(PumpUntil([&] { return !second.updates.empty(); }));
    EXPECT_EQ(m_Interface->GetAddress(), second.address);
    EXPECT_EQ(m_Server->GetFacilitatorAddress(), facilitator);
    EXPECT_EQ(m_Server->GetOldMasterServerAddress(), m_Master.address);
    EXPECT_EQ(second.updates[0].prefix, Bytes({2, 0, 0}));
    EXPECT_EQ(second.updates[0].cells[1].cellValue.c, "Heat one");
    // The pump stops right after the second server's step, before the interface can have read the
    // new row ID, so the host must count as registered throughout the move.
    EXPECT_TRUE(m_Interface->IsRegistered());
    second.peer.Shutdown(0);
}

TEST_F(MasterServerTest, ARedirectOnTheQueryPeerAsksTheNewMasterServer)
{
    MasterCounterpart second;
    ASSERT_TRUE(second.Start());
    m_Steps.push_back([&] { second.Step(); });
    second.tables["race"] = MasterCounterpart::NewTable();
    // Only this table has a row. The first server's is empty and raises no event, so the event
    // awaited below can come only from the second server.
    second.tables["race"].rows = {MasterCounterpart::HostRow(1, "Heat one", 25000, std::string(16, 'a'), "11")};
    m_Master.tables["race"] = MasterCounterpart::NewTable();
    m_Interface->QueryHostList("race");
    // querier is set when the query arrives, so the redirect has no receiver before that.
    ASSERT_TRUE(PumpUntil([&] { return !m_Master.queryPrefixes.empty(); }));
    RakNet::SystemAddress facilitator(0, 50124);
    facilitator.SetBinaryAddress("127.0.0.1");
    // Sent to querier, the query peer, where the previous test used host, the game peer. No game
    // server is started here, so the redirect must work without one.
    m_Master.SendBytes(Message(kMasterServerRedirect,
                               [&](BitStream& out)
                               {
                                   NetworkManager::WriteSystemAddress(out, second.address);
                                   NetworkManager::WriteSystemAddress(out, facilitator);
                               }),
                       m_Master.querier);
    // The test asks only once; the interface has to repeat the query at the new address by itself.
    ASSERT_TRUE(PumpUntil([&] { return CountEvents("OnMasterServerEvent 4") == 1; }));
    EXPECT_EQ(m_Interface->GetAddress(), second.address);
    EXPECT_EQ(m_Server->GetFacilitatorAddress(), facilitator);
    EXPECT_EQ(m_Interface->PollHostList().size(), 1u);
    second.peer.Shutdown(0);
}
} // namespace master_server_tests
