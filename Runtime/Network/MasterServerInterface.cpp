/*
 * Announces a running game to a master server and fetches the list of games others have announced.
 * Registration travels over the network manager's peer and is kept current from NetworkUpdate,
 * while host-list queries use a separate peer that is started on demand. Both sides share
 * m_Address and m_GameType, and both work in two passes: a call without a connection starts one
 * and sets a flag, then ProcessPacket sees the connection accepted and makes the same call again
 * to send the request. Replies come back through ProcessPacket, which NetworkUpdate feeds from the
 * query peer and the network manager may call for packets on its own. Either peer can also deliver
 * a redirect, which swaps the address and starts the exchange over with the new server.
 */
#include "Runtime/Network/MasterServerInterface.h"

#include "External/netkit/BitStream.h"
#include "External/netkit/RakPeer.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Network/NetworkManager.h"
#include "Runtime/Network/NetworkServices.h"
#include "Runtime/Network/NetworkUtility.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

ORVIK_IMPLEMENT_CLASS(MasterServerInterface);

using RakNet::DatabaseCellUpdate;
using RakNet::DataStructures::Table;

namespace
{
const unsigned char kRequestPrefix[3] = {2, 0, 0};
// Compared against whole seconds from Now(), so the real gap can be shorter: a row sent at 10.9 is
// stored as 10, and a call at 12.0 passes, since 10 > 12 - 2 is false.
const double kRegistrationThrottleSeconds = 2.0;
const double kQueryPeerIdleSeconds = 20.0;
// Far enough back that the registration throttle and the update interval both count as long
// expired.
const double kLongAgo = -1.0e9;
// Width of one address slot in the IP cell. FillRowCells writes slots of this size and
// ReceiveHostList cuts them apart again, so both depend on the same value. The longest dotted IPv4
// text has 15 characters, which leaves room for a zero byte.
const uint32_t kIPEntryBytes = 16;

// Host-list reply columns: the first four are the master server's own.
enum HostColumn
{
    // From here the columns follow the order in which FillRowCells lays out its eight cells: cell
    // 0 is column 4, cell 7 is column 11. The GUID in column 12 is not among the cells this class
    // fills in. A new cell must be added in the same place on both sides.
    kColumnNat = 4,
    kColumnName,
    kColumnPlayers,
    kColumnLimit,
    kColumnPassword,
    kColumnIP,
    kColumnPort,
    kColumnComment,
    kColumnGUID,
    kHostColumnCount
};

std::vector<std::string> (*s_InterfaceAddresses)() = nullptr;

// Whole seconds, rounded down. Every interval test in this class therefore works in steps of one
// second.
double Now()
{
    return std::floor(GetElapsedTimeInSeconds());
}

std::string Format(const char* format, va_list args)
{
    // Longer text is cut at 1023 characters; vsnprintf still terminates it.
    char buffer[1024];
    vsnprintf(buffer, sizeof(buffer), format, args);
    return buffer;
}

// Through the manager's log levels when there is one.
void MasterError(const char* format, ...) __attribute__((format(printf, 1, 2)));
void MasterError(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    // The finished text is passed as an argument to "%s" and not as the format, because it can
    // hold game names or addresses in which a percent sign would otherwise be read as a
    // conversion.
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->NetError("%s", text.c_str());
    else
        ErrorString(text);
}

void MasterLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void MasterLog(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string text = Format(format, args);
    va_end(args);
    // Unlike MasterError there is no fallback: without a manager the line is dropped.
    if (NetworkManager* manager = GetNetworkManagerPtr())
        manager->NetLog("%s", text.c_str());
}

void Event(const MessageIdentifier& message, int argument)
{
    SendNetworkMessageToAll(message, argument);
}

// Indexes the row without a bounds check, so the caller must first make sure that the table has
// the column. An unset cell and a zero-length string both count as no text.
bool HasText(const Table::Row& row, int column)
{
    return !row.cells[column].isEmpty && !row.cells[column].c.empty();
}

// An unset cell reads as 0, which lets ReceiveHostList treat a missing port like port 0 and leave
// other missing numbers at zero.
double Numeric(const Table::Row& row, int column)
{
    return row.cells[column].isEmpty ? 0.0 : row.cells[column].i;
}
} // namespace

void SetInterfaceAddressesForTests(std::vector<std::string> (*source)())
{
    s_InterfaceAddresses = source;
}

MasterServerInterface* GetMasterServerInterfacePtr()
{
    return static_cast<MasterServerInterface*>(GetGameManagerIfExists(ManagerContext::kMasterServerInterface));
}

// The query peer is created here but not started; the first QueryHostList that needs it opens the
// socket. With both times at kLongAgo the first registration is not held back by the throttle.
MasterServerInterface::MasterServerInterface(BaseAllocator* allocator, ObjectCreationMode mode)
    : Super(allocator, mode), m_QueryPeer(RakNet::RakNetworkFactory::GetRakPeerInterface()),
      m_QueryClient(new RakNet::LightweightDatabaseClient()),
      m_RegistrationClient(new RakNet::LightweightDatabaseClient()), m_LastUpdateTime(kLongAgo),
      m_LastQueryTime(kLongAgo)
{
}

MasterServerInterface::~MasterServerInterface()
{
    // The network manager's peer can outlive this object, so it has to let go of the registration
    // client before the member is destroyed.
    DetachRegistrationClient();
    if (m_QueryPeer != nullptr)
        m_QueryPeer->Shutdown(0);
    // Members are destroyed in reverse order of declaration, which would delete m_QueryClient
    // while the peer it is attached to still exists. The explicit reset makes the peer go first.
    m_QueryPeer.reset();
}

NetworkManager* MasterServerInterface::GetManager() const
{
    return GetNetworkManagerPtr();
}

bool MasterServerInterface::IsQueryPeerActive() const
{
    return m_QueryPeer != nullptr && m_QueryPeer->IsActive();
}

bool MasterServerInterface::SetIPAddress(const std::string& address)
{
    // Resolving into a copy keeps the address in use intact when the lookup fails.
    RakNet::SystemAddress resolved = m_Address;
    if (!resolved.SetBinaryAddress(address.c_str()))
    {
        MasterError("Cannot resolve master server address %s", address.c_str());
        return false;
    }
    m_Address = resolved;
    return true;
}

std::string MasterServerInterface::GetIPAddress() const
{
    return m_Address.ToString(false);
}

bool MasterServerInterface::ResolveAddress()
{
    // A zero binary address means that none has been set yet. The default host is looked up on
    // first need, and a failed lookup leaves the zero in place, so the next call tries again.
    if (m_Address.binaryAddress != 0)
        return true;
    RakNet::SystemAddress resolved = m_Address;
    if (resolved.SetBinaryAddress(kDefaultServiceHost))
    {
        m_Address = resolved;
        return true;
    }
    MasterError("Cannot resolve master server address, you must be connected to the internet before using it or set "
                "the address to something accessible to you.");
    return false;
}

// --- Host list ---------------------------------------------------------------------------------

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    // Set before any early return, so even a call that is dropped because a query is pending puts
    // off the idle shutdown in NetworkUpdate.
    m_LastQueryTime = Now();
    // A connection attempt is already under way and will send the query for the type stored in
    // m_GameType. A second call is ignored, even when it names another type.
    if (m_QueryPending)
        return;
    if (gameType.empty())
    {
        MasterError("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    m_GameType = gameType;
    ResolveAddress();
    // With the connection up the query goes out at once and m_QueryPending stays false; the answer
    // arrives later as ID_DATABASE_QUERY_REPLY.
    if (m_QueryPeer->IsActive() && m_QueryPeer->IsConnected(m_Address))
    {
        m_QueryClient->QueryTable(kRequestPrefix, sizeof(kRequestPrefix), m_GameType.c_str(), nullptr, m_Address,
                                  false);
        return;
    }
    if (!m_QueryPeer->IsActive())
    {
        RakNet::SocketDescriptor descriptor;
        // One connection is enough, because this peer talks to nothing but the master server. A
        // failure returns before m_QueryPending is set, so the next call can try to start the peer
        // again.
        if (!m_QueryPeer->Startup(1, 30, &descriptor, 1, -99999))
        {
            Event(kOnFailedToConnectToMasterServer, kCreateSocketOrThreadFailure);
            return;
        }
    }
    // The flag outlasts an idle shutdown of the peer, so a restart does not attach the client
    // twice. RedirectQueries is the place that detaches it and clears the flag.
    if (!m_QueryClientAttached)
    {
        m_QueryPeer->AttachPlugin(m_QueryClient.get());
        m_QueryClientAttached = true;
    }
    if (!m_QueryPeer->Connect(GetIPAddress().c_str(), m_Address.port, nullptr, 0, 0, 12, 500, 0))
    {
        // Connect gives no reason for a refusal, so it is inferred: with a free slot left the
        // parameters must be at fault, otherwise the peer is full.
        if (m_QueryPeer->NumberOfConnections() < m_QueryPeer->GetMaximumNumberOfPeers())
        {
            MasterError("Internal error while attempting to connect to master server.");
            Event(kOnFailedToConnectToMasterServer, kIncorrectParameters);
        }
        else
            MasterError("Internal error while connecting to master server. Too many connected peers.");
    }
    // Remembers the query until the connection is up. ProcessPacket then clears the flag and calls
    // QueryHostList again, which this time takes the connected branch above.
    m_QueryPending = true;
}

void MasterServerInterface::ReceiveHostList(const RakNet::Packet& packet)
{
    NetworkManager* manager = GetManager();
    if (manager != nullptr && manager->GetDebugLevel() > 0)
        LogString("Incoming host list query response from master server.");
    RakNet::BitStream in(packet.data, packet.length);
    // Skips the one-byte message identifier; the offset is in bits.
    in.SetReadOffset(8);
    Table table;
    // Read into a local table before m_HostList is touched, so a reply that cannot be decoded
    // leaves the previous list as it was.
    if (!RakNet::TableSerializer::DeserializeTable(in, table))
    {
        MasterError("Received a malformed host list from the master server (%s), ignored",
                    packet.systemAddress.ToString().c_str());
        return;
    }
    m_HostList.clear();
    // Guards the unchecked column indexing below. A narrower table without rows is accepted
    // silently as an empty list, and the old list is already gone by then.
    if (table.columns.size() < kHostColumnCount)
    {
        if (!table.rows.empty())
            MasterError("Received malformed data in the host list from the master server\n");
        return;
    }
    for (const Table::Row& row : table.rows)
    {
        // Name, address, port and GUID are required; a row without one of them is skipped and the
        // rest are still read. The other columns fall back to 0 or an empty string.
        if (!HasText(row, kColumnName) || row.cells[kColumnIP].isEmpty || row.cells[kColumnIP].c.empty() ||
            Numeric(row, kColumnPort) == 0.0 || !HasText(row, kColumnGUID))
        {
            MasterError("Received malformed data in the host list from the master server\n");
            continue;
        }
        HostData host;
        host.useNat = int32_t(Numeric(row, kColumnNat));
        // Filled in from the stored game type, not from a column of the reply.
        host.gameType = m_GameType;
        host.gameName = row.cells[kColumnName].c;
        host.connectedPlayers = int32_t(Numeric(row, kColumnPlayers));
        host.playerLimit = int32_t(Numeric(row, kColumnLimit));
        host.passwordProtected = Numeric(row, kColumnPassword) != 0.0;
        host.port = int32_t(Numeric(row, kColumnPort));
        host.comment = row.cells[kColumnComment].isEmpty ? std::string() : row.cells[kColumnComment].c;
        host.guid = row.cells[kColumnGUID].c;
        const std::string& ips = row.cells[kColumnIP].c;
        // The cell must be a whole number of slots: 48 bytes give up to three addresses, 50 bytes
        // are reported as malformed. In that case the host is still listed, with an empty IP
        // vector.
        if (ips.size() % kIPEntryBytes != 0)
            MasterError("Malformed data inside IP information packet. Size was %d", int(ips.size()));
        else
            for (size_t at = 0; at < ips.size(); at += kIPEntryBytes)
            {
                // An address that fills all 16 bytes has no terminator, so the length search is
                // limited to the slot. A slot that starts with a zero byte ends the list.
                const std::string entry(ips.c_str() + at, strnlen(ips.c_str() + at, kIPEntryBytes));
                if (entry.empty())
                    break;
                host.IP.push_back(entry);
            }
        m_HostList.push_back(std::move(host));
        // Sent once per accepted row and not once per reply: three rows of which one is malformed
        // give two events, and an empty table gives none.
        Event(kOnMasterServerEvent, kHostListReceived);
    }
}

// --- Registration ------------------------------------------------------------------------------

void MasterServerInterface::AttachRegistrationClient(NetworkManager& manager)
{
    RakNet::RakPeerInterface* peer = &manager.GetPeer();
    // Makes repeated calls harmless, which both RegisterHost and SendHostUpdate rely on. If the
    // manager has a different peer now, the client is moved over to it.
    if (m_RegistrationPeer == peer)
        return;
    DetachRegistrationClient();
    peer->AttachPlugin(m_RegistrationClient.get());
    m_RegistrationPeer = peer;
}

void MasterServerInterface::DetachRegistrationClient()
{
    if (m_RegistrationPeer == nullptr)
        return;
    // The manager may be gone with its peer; only a live manager's peer is touched.
    NetworkManager* manager = GetManager();
    // Compares addresses before dereferencing m_RegistrationPeer, since the stored pointer may
    // belong to a peer that no longer exists.
    if (manager != nullptr && &manager->GetPeer() == m_RegistrationPeer)
        m_RegistrationPeer->DetachPlugin(m_RegistrationClient.get());
    m_RegistrationPeer = nullptr;
}

void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName,
                                         const std::string& comment)
{
    const double now = Now();
    // Returns without a log line or an event, both while a connection attempt is running and
    // shortly after a row was sent. ProcessPacket has to undo both conditions before it can repeat
    // the call.
    if (m_Connecting || m_LastUpdateTime > now - kRegistrationThrottleSeconds)
        return;
    NetworkManager* manager = GetManager();
    if (gameType.empty())
    {
        MasterError("Empty game type given during host registration, aborting");
        Event(kOnMasterServerEvent, kRegistrationFailedGameType);
        return;
    }
    if (gameName.empty())
    {
        MasterError("Empty game name given during host registration, aborting");
        Event(kOnMasterServerEvent, kRegistrationFailedGameName);
        return;
    }
    if (manager == nullptr || manager->GetPort() == 0)
    {
        MasterError("It's not possible to register a host until it is running.");
        Event(kOnMasterServerEvent, kRegistrationFailedNoServer);
        return;
    }
    // Stored before the connection check, because the repeated call from ProcessPacket takes its
    // arguments from these members. The parameters are then references to the members themselves,
    // so clearing a member before assigning it would lose the text.
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    AttachRegistrationClient(*manager);
    ResolveAddress();
    RakNet::RakPeerInterface& peer = manager->GetPeer();
    if (!peer.IsConnected(m_Address) || !peer.IsActive())
    {
        if (!peer.Connect(GetIPAddress().c_str(), m_Address.port, nullptr, 0, 0, 12, 500, 0))
        {
            MasterError("Internal error while attempting to connect to master server\n");
            Event(kOnFailedToConnectToMasterServer, kInternalDirectConnectFailed);
        }
        MasterLog("Attempting to connect to master server at %s:%d", GetIPAddress().c_str(), int(m_Address.port));
        // Holds back further registrations and periodic updates until the connection is accepted,
        // when ProcessPacket calls RegisterHost again.
        m_Connecting = true;
        return;
    }
    // The result is ignored on purpose of the call: an explicit registration sends the row even
    // when no cell has changed, whereas SendHostUpdate stops there.
    FillRowCells();
    m_LastUpdateTime = now;
    m_RegistrationClient->UpdateRow(kRequestPrefix, sizeof(kRequestPrefix), m_GameType.c_str(), nullptr,
                                    RakNet::RUM_UPDATE_OR_ADD_ROW, false, 0, m_RowCells, kRowCellCount, m_Address,
                                    false);
    manager->NetLogFull(
        "Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, %d, "
        "%s, \"%s\"",
        manager->GetUseNat() ? "" : "non-", m_GameName.c_str(), int(m_RowCells[2].cellValue.i),
        int(m_RowCells[3].cellValue.i),
        m_RowCells[4].cellValue.i != 0.0 ? "password protected" : "not password protected", m_Comment.c_str());
    // Means that a row was sent, not that the master server confirmed it. The confirmation is the
    // row identifier handled in ReceiveRowID.
    m_Registered = true;
}

// Brings m_RowCells up to date and returns true if a cell differed from what was stored. False
// means either no change or no network manager.
bool MasterServerInterface::FillRowCells()
{
    NetworkManager* manager = GetManager();
    if (manager == nullptr)
        return false;
    const std::vector<std::string> addresses = s_InterfaceAddresses ? s_InterfaceAddresses() : GetInterfaceAddresses();
    std::string ipBytes;
    if (addresses.empty())
        MasterError("Could not retreive internal IP address. Host registration failed.");
    for (const std::string& address : addresses)
    {
        std::string entry = address.substr(0, kIPEntryBytes);
        entry.resize(kIPEntryBytes, '\0');
        ipBytes += entry;
    }
    // Unless the server is dedicated, the host plays too and is counted in both numbers: 3
    // connections with a maximum of 8 are announced as 4 of 9 players.
    const int extra = m_DedicatedServer ? 0 : 1;
    const double nat = manager->GetUseNat() ? 1.0 : 0.0;
    const double players = manager->GetConnectionCount() + extra;
    const double limit = manager->GetMaxConnections() + extra;
    const double password = manager->IsPasswordProtected() ? 1.0 : 0.0;
    const double port = manager->GetPort();

    const Table::Cell* cells[kRowCellCount];
    for (int i = 0; i < kRowCellCount; ++i)
        cells[i] = &m_RowCells[i].cellValue;
    // The unset checks make a row that was never filled count as changed, whatever the values are.
    const bool changed = cells[1]->isEmpty || cells[5]->isEmpty || cells[7]->isEmpty || cells[0]->i != nat ||
                         cells[5]->c.size() != ipBytes.size() || cells[1]->c != m_GameName || cells[2]->i != players ||
                         cells[3]->i != limit || cells[4]->i != password || cells[5]->c != ipBytes ||
                         cells[6]->i != port || cells[7]->c != m_Comment;
    if (!changed)
        return false;

    // Names, types and the Set calls below are matched by index, so all three must keep the same
    // order.
    static const char* const kNames[kRowCellCount] = {
        "NAT", "Game name", "Connected players", "Player limit", "Password protected", "IP address", "Port", "Comment"};
    static const Table::ColumnType kTypes[kRowCellCount] = {Table::NUMERIC, Table::STRING,  Table::NUMERIC,
                                                            Table::NUMERIC, Table::NUMERIC, Table::BINARY,
                                                            Table::NUMERIC, Table::STRING};
    for (int i = 0; i < kRowCellCount; ++i)
    {
        // Starts from a blank cell, so the IP cell does not keep old bytes when there are no
        // addresses to store.
        m_RowCells[i] = DatabaseCellUpdate();
        m_RowCells[i].columnName = kNames[i];
        m_RowCells[i].columnType = kTypes[i];
    }
    m_RowCells[0].cellValue.Set(nat);
    m_RowCells[1].cellValue.Set(m_GameName);
    m_RowCells[2].cellValue.Set(players);
    m_RowCells[3].cellValue.Set(limit);
    m_RowCells[4].cellValue.Set(password);
    if (!ipBytes.empty())
        m_RowCells[5].cellValue.Set(ipBytes.data(), uint32_t(ipBytes.size()));
    m_RowCells[6].cellValue.Set(port);
    m_RowCells[7].cellValue.Set(m_Comment);
    return true;
}

void MasterServerInterface::SendHostUpdate()
{
    NetworkManager* manager = GetManager();
    if (manager == nullptr)
        return;
    RakNet::RakPeerInterface& peer = manager->GetPeer();
    // The connection may have dropped since the last update. The row is then not sent from here:
    // once the new connection is accepted, ProcessPacket goes through RegisterHost.
    if (!peer.IsConnected(m_Address))
    {
        ResolveAddress();
        if (!peer.Connect(GetIPAddress().c_str(), m_Address.port, nullptr, 0, 0, 12, 500, 0))
        {
            MasterError("Internal error while attempting to connect to master server\n");
            Event(kOnFailedToConnectToMasterServer, kInternalDirectConnectFailed);
        }
        MasterLog("Attempting to connect to master server at %s:%d", GetIPAddress().c_str(), int(m_Address.port));
        m_Connecting = true;
        return;
    }
    // Leaves m_LastUpdateTime alone when nothing changed. Once the interval has passed,
    // NetworkUpdate therefore comes back every frame and the next change goes out without further
    // delay: with a rate of 10 and a row sent at 100, a player who joins at 140 is announced at
    // 140.
    if (!FillRowCells())
        return;
    m_LastUpdateTime = Now();
    AttachRegistrationClient(*manager);
    // -1 stands for no identifier received yet. The row is then sent without one, and the cast
    // value passed along is marked as not in use.
    const bool withRowID = m_RowID != -1;
    m_RegistrationClient->UpdateRow(kRequestPrefix, sizeof(kRequestPrefix), m_GameType.c_str(), nullptr,
                                    RakNet::RUM_UPDATE_OR_ADD_ROW, withRowID, uint32_t(m_RowID), m_RowCells,
                                    kRowCellCount, m_Address, false);
    if (withRowID)
        MasterLog("Sent host update to master server with identifier %d", m_RowID);
    else
        MasterLog("Sent new host update to master server");
    m_Registered = true;
}

void MasterServerInterface::ClearFlags()
{
    m_Connecting = false;
    m_Registered = false;
}

void MasterServerInterface::UnregisterHost()
{
    if (NetworkManager* manager = GetManager())
    {
        // Must come before the fields below are cleared, because the removal needs the game type
        // and the row identifier. It is skipped when the peer has no connection to the master
        // server or the client is not attached to it.
        if (manager->GetPeer().IsConnected(m_Address) && m_RegistrationPeer == &manager->GetPeer())
            m_RegistrationClient->RemoveRow(m_GameType.c_str(), nullptr, uint32_t(m_RowID), m_Address, false);
        if (manager->IsServer())
            DetachRegistrationClient();
    }
    m_RowID = -1;
    m_GameType.clear();
    // An empty name also keeps NetworkUpdate from sending further updates.
    m_GameName.clear();
    m_Comment.clear();
    m_Registered = false;
}

// --- Packets -----------------------------------------------------------------------------------

void MasterServerInterface::ReceiveRowID(const RakNet::Packet& packet)
{
    RakNet::BitStream in(packet.data, packet.length);
    in.SetReadOffset(8);
    uint32_t rowID = 0;
    if (!in.ReadTyped(rowID))
    {
        MasterError("Received a cut-short row identifier from the master server (%s), ignored",
                    packet.systemAddress.ToString().c_str());
        return;
    }
    MasterLog("Received identifier %u from master server", rowID);
    Event(kOnMasterServerEvent, kRegistrationSucceeded);
    m_RowID = int32_t(rowID);
}

void MasterServerInterface::ReceiveUserMessage(const RakNet::Packet& packet)
{
    RakNet::BitStream in(packet.data, packet.length);
    in.SetReadOffset(8);
    int32_t length = 0;
    // The length comes from the packet, so it is checked against the bytes really left before it
    // sizes the string: a claimed 1000 with 12 bytes remaining is rejected. Zero and negative
    // lengths pass this test and are dropped below.
    if (!in.ReadTyped(length) || (length > 0 && uint32_t(length) > in.GetNumberOfUnreadBits() / 8))
    {
        MasterError("Received a cut-short message from the master server (%s), ignored",
                    packet.systemAddress.ToString().c_str());
        return;
    }
    if (length <= 0)
        return;
    std::string text(size_t(length), '\0');
    in.Read(&text[0], uint32_t(length));
    // Going through c_str() ends the logged text at the first zero byte.
    LogString(std::string("Message from master server: ") + text.c_str());
}

void MasterServerInterface::RedirectQueries(const RakNet::Packet& packet)
{
    if (packet.systemAddress != m_Address)
    {
        MasterError("Ignored a master server redirect from %s, which is not the master server",
                    packet.systemAddress.ToString().c_str());
        return;
    }
    RakNet::BitStream in(packet.data, packet.length);
    in.SetReadOffset(8);
    RakNet::SystemAddress master, facilitator;
    // Both addresses are read before any state changes, so a packet that breaks off after the
    // first one has no effect.
    if (!NetworkManager::ReadSystemAddress(in, master) || !NetworkManager::ReadSystemAddress(in, facilitator))
    {
        MasterError("Received a cut-short master server redirect from %s, ignored",
                    packet.systemAddress.ToString().c_str());
        return;
    }
    if (NetworkManager* manager = GetManager())
        manager->ChangeFacilitator(facilitator);
    m_Address = master;
    ClearFlags();
    MasterLog("Redirecting master server host list queries to %s", master.ToString().c_str());
    MasterLog("Changing facilitator location to %s", facilitator.ToString().c_str());
    // The query peer is still connected to the old server. It is shut and its client detached, so
    // that QueryHostList below starts it afresh for the new address. The packet came from a peer
    // and is not read after this point.
    ShutQueryPeer(200);
    if (m_QueryClientAttached)
    {
        m_QueryPeer->DetachPlugin(m_QueryClient.get());
        m_QueryClientAttached = false;
    }
    // Without this, a query that was waiting for the old connection would make QueryHostList
    // return at once.
    m_QueryPending = false;
    if (!m_GameType.empty())
        QueryHostList(m_GameType);
}

void MasterServerInterface::RedirectHostUpdates(const RakNet::Packet& packet)
{
    NetworkManager* manager = GetManager();
    if (manager == nullptr)
        return;
    if (packet.systemAddress != m_Address)
    {
        manager->NetError("Ignored a master server redirect from %s, which is not the master server",
                          packet.systemAddress.ToString().c_str());
        return;
    }
    RakNet::BitStream in(packet.data, packet.length);
    in.SetReadOffset(8);
    RakNet::SystemAddress master, facilitator;
    if (!NetworkManager::ReadSystemAddress(in, master) || !NetworkManager::ReadSystemAddress(in, facilitator))
    {
        manager->NetError("Received a cut-short master server redirect from %s, ignored",
                          packet.systemAddress.ToString().c_str());
        return;
    }
    manager->ChangeFacilitator(facilitator);
    manager->GetOldMasterServerAddress() = m_Address;
    // Copied because m_Address is overwritten before the old connection is closed.
    const RakNet::SystemAddress old = m_Address;
    m_Address = master;
    manager->GetPeer().CloseConnection(old, true);
    ClearFlags();
    manager->NetLog("Redirecting master server host updates to %s", master.ToString().c_str());
    manager->NetLog("Changing facilitator location to %s", facilitator.ToString().c_str());
    // Unless the peer is already connected to the new server, this starts a connection, and the
    // row follows through RegisterHost when it is accepted.
    SendHostUpdate();
}

void MasterServerInterface::ProcessPacket(const RakNet::Packet& packet)
{
    if (packet.length == 0)
        return;
    const uint8_t kind = packet.data[0];
    switch (kind)
    {
    case RakNet::ID_CONNECTION_REQUEST_ACCEPTED:
        MasterLog("Connected to master server at %s", packet.systemAddress.ToString().c_str());
        // Each side resumes only on its own peer's connection.
        if (m_Connecting && GetManager() != nullptr && GetManager()->GetPeer().IsConnected(m_Address))
        {
            m_Connecting = false;
            m_LastUpdateTime = kLongAgo; // the registration that waited for this goes out now
            RegisterHost(m_GameType, m_GameName, m_Comment);
        }
        if (m_QueryPending && m_QueryPeer->IsConnected(m_Address))
        {
            // Cleared first, since QueryHostList returns early while it is set.
            m_QueryPending = false;
            QueryHostList(m_GameType);
        }
        break;
    case RakNet::ID_CONNECTION_ATTEMPT_FAILED:
        MasterError("Failed to connect to master server at %s", packet.systemAddress.ToString().c_str());
        Event(kOnFailedToConnectToMasterServer, RakNet::ID_CONNECTION_ATTEMPT_FAILED);
        // Lets the next QueryHostList make a new attempt instead of waiting for this one.
        m_QueryPending = false;
        break;
    case RakNet::ID_DISCONNECTION_NOTIFICATION:
        MasterLog("Disconnected from master server");
        Event(kOnDisconnectedFromMasterServer, RakNet::ID_DISCONNECTION_NOTIFICATION);
        m_QueryPending = false;
        break;
    case RakNet::ID_CONNECTION_LOST:
        MasterError("Connection with master server lost");
        Event(kOnDisconnectedFromMasterServer, RakNet::ID_CONNECTION_LOST);
        m_QueryPending = false;
        break;
    case RakNet::ID_CONNECTION_BANNED:
        MasterError("Temporarily banned from the master server");
        Event(kOnFailedToConnectToMasterServer, RakNet::ID_CONNECTION_BANNED);
        break;
    case RakNet::ID_DATABASE_QUERY_REPLY:
        ReceiveHostList(packet);
        break;
    case RakNet::ID_DATABASE_UNKNOWN_TABLE:
        MasterError("Unkown game type");
        break;
    case RakNet::ID_DATABASE_INCORRECT_PASSWORD:
        MasterError("Incorrect master server password");
        break;
    case kMasterServerRowID:
        ReceiveRowID(packet);
        break;
    case kMasterServerRedirect:
        RedirectQueries(packet);
        break;
    // Despite the name of the identifier this packet carries a line of text for the log. The host
    // list itself comes as ID_DATABASE_QUERY_REPLY.
    case kMasterServerHostList:
        ReceiveUserMessage(packet);
        break;
    default:
        MasterError("Unknown message from master server (%s) %d", packet.systemAddress.ToString().c_str(), kind);
        break;
    }
}

// --- Frames and reset --------------------------------------------------------------------------

void MasterServerInterface::ShutQueryPeer(uint32_t blockMs)
{
    // Leaves m_QueryPending and the attached client untouched; callers that abandon a query reset
    // the flag themselves.
    if (m_QueryPeer != nullptr && m_QueryPeer->IsActive())
        m_QueryPeer->Shutdown(blockMs, 0, RakNet::LOW_PRIORITY);
}

void MasterServerInterface::NetworkUpdate()
{
    if (m_QueryPeer == nullptr)
        return;
    const double now = Now();
    // A rate of 0 or less turns periodic updates off. The comparison is strict and in whole
    // seconds: with a rate of 10 and a row sent at 100, the first check that passes is at 111.
    if (m_UpdateRate > 0 && m_Registered && now - m_LastUpdateTime > m_UpdateRate && m_GameName.size() > 1 &&
        !m_Connecting)
        SendHostUpdate();
    if (!m_QueryPeer->IsActive())
        return;
    // While a registration is active or connecting, the query peer stays up however long it has
    // been unused.
    if (!m_Registered && !m_Connecting && now - m_LastQueryTime > kQueryPeerIdleSeconds)
    {
        ShutQueryPeer(50);
        return;
    }
    while (RakNet::Packet* packet = m_QueryPeer->Receive())
    {
        ProcessPacket(*packet);
        // The packet belongs to the peer and is handed back after processing, even if a redirect
        // has shut that peer in the meantime.
        m_QueryPeer->DeallocatePacket(packet);
        if (!m_QueryPeer->IsActive()) // a redirect shut it
            break;
    }
}

void MasterServerInterface::ManagerDisconnecting()
{
    // Comes first so that the row removal is sent while the manager's peer is still running.
    UnregisterHost();
    ShutQueryPeer(0);
    m_QueryPending = false;
}

void MasterServerInterface::ResetNetworkState()
{
    ShutQueryPeer(100);
    m_HostList.clear();
    // Back to the zero address, so the next query or registration looks up the default host again,
    // even if a script or a redirect had set another one.
    m_Address = RakNet::SystemAddress(0, kDefaultPort);
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_RowID = -1;
    m_Connecting = false;
    m_QueryPending = false;
    m_Registered = false;
    m_UpdateRate = 10;
    m_DedicatedServer = false;
}
