// The client side of the lightweight database: table queries, row updates and row removals sent
// to a database server through the peer it is attached to. Replies come back as packets (78 the
// queried table, 79 unknown table, 80 wrong password) for the application to read.
//
// Requests: [75 query][prefix][table][password][row ID count 0]
//           [76 update][prefix][table][password][mode][has row ID][row ID?][cell count][cells]
//           [77 remove][table][password][row ID]
// where a cell is its column name, column type and the cell as TableSerializer writes it, and
// the prefix is the bytes the caller gives, written right after the kind.
#pragma once

#include "External/netkit/RakPeer.h"
#include "External/netkit/TableSerializer.h"

#include <string>

namespace RakNet
{
enum DatabaseMessageKind : uint8_t
{
    ID_DATABASE_QUERY_REQUEST = 75,
    ID_DATABASE_UPDATE_ROW = 76,
    ID_DATABASE_REMOVE_ROW = 77,
    ID_DATABASE_QUERY_REPLY = 78,
    ID_DATABASE_UNKNOWN_TABLE = 79,
    ID_DATABASE_INCORRECT_PASSWORD = 80,
};

enum RowUpdateMode : uint8_t
{
    RUM_UPDATE_EXISTING_ROW = 0,
    RUM_UPDATE_OR_ADD_ROW = 1,
    RUM_ADD_NEW_ROW = 2,
};

struct DatabaseCellUpdate
{
    std::string columnName;
    DataStructures::Table::ColumnType columnType = DataStructures::Table::NUMERIC;
    DataStructures::Table::Cell cellValue;
};

class LightweightDatabaseClient : public PluginInterface
{
public:
    void OnAttach(RakPeerInterface* peer) override { m_Peer = peer; }
    void OnDetach(RakPeerInterface* peer) override
    {
        if (m_Peer == peer)
            m_Peer = nullptr;
    }
    RakPeerInterface* GetPeer() const { return m_Peer; }

    // False when not attached or nothing could be sent.
    bool QueryTable(const unsigned char* prefix, uint32_t prefixLength, const char* tableName, const char* password,
                    const SystemAddress& address, bool broadcast);
    bool UpdateRow(const unsigned char* prefix, uint32_t prefixLength, const char* tableName, const char* password,
                   RowUpdateMode mode, bool hasRowId, uint32_t rowId, const DatabaseCellUpdate* cells,
                   uint8_t cellCount, const SystemAddress& address, bool broadcast);
    bool RemoveRow(const char* tableName, const char* password, uint32_t rowId, const SystemAddress& address,
                   bool broadcast);

private:
    bool SendRequest(const BitStream& request, const SystemAddress& address, bool broadcast);

    RakPeerInterface* m_Peer = nullptr;
};
} // namespace RakNet
