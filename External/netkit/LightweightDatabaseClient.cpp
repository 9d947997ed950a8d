/*
 * Builds each database request in a local BitStream and hands it to the attached peer without
 * waiting for a reply. The public calls share one path: BeginRequest writes the kind, the prefix
 * and the two texts, the call adds its own fields, and SendRequest passes the stream on. The order
 * of the writes is the wire format, so a reordering here must be matched by whoever reads it.
 */
#include "External/netkit/LightweightDatabaseClient.h"

#include "External/netkit/BitStream.h"

namespace RakNet
{
namespace
{
void BeginRequest(BitStream& out, uint8_t kind, const unsigned char* prefix, uint32_t prefixLength,
                  const char* tableName, const char* password)
{
    out.WriteTyped<uint8_t>(kind);
    if (prefixLength > 0)
        out.Write(reinterpret_cast<const char*>(prefix), prefixLength);
    // A null name or password goes out as empty text, so both fields are present and the reader
    // can find what follows them.
    TableSerializer::WriteText(tableName != nullptr ? tableName : "", out);
    TableSerializer::WriteText(password != nullptr ? password : "", out);
}
} // namespace

bool LightweightDatabaseClient::SendRequest(const BitStream& request, const SystemAddress& address, bool broadcast)
{
    return m_Peer != nullptr && m_Peer->Send(&request, HIGH_PRIORITY, RELIABLE_ORDERED, 0, address, broadcast);
}

bool LightweightDatabaseClient::QueryTable(const unsigned char* prefix, uint32_t prefixLength, const char* tableName,
                                           const char* password, const SystemAddress& address, bool broadcast)
{
    BitStream out;
    BeginRequest(out, ID_DATABASE_QUERY_REQUEST, prefix, prefixLength, tableName, password);
    out.WriteTyped<uint8_t>(0); // no row IDs: every row
    return SendRequest(out, address, broadcast);
}

bool LightweightDatabaseClient::UpdateRow(const unsigned char* prefix, uint32_t prefixLength, const char* tableName,
                                          const char* password, RowUpdateMode mode, bool hasRowId, uint32_t rowId,
                                          const DatabaseCellUpdate* cells, uint8_t cellCount,
                                          const SystemAddress& address, bool broadcast)
{
    BitStream out;
    BeginRequest(out, ID_DATABASE_UPDATE_ROW, prefix, prefixLength, tableName, password);
    out.WriteTyped<uint8_t>(mode);
    // The flag tells the reader whether row ID bytes follow; without it rowId is ignored.
    out.WriteTyped<uint8_t>(hasRowId ? 1 : 0);
    if (hasRowId)
        out.WriteTyped<uint32_t>(rowId);
    out.WriteTyped<uint8_t>(cellCount);
    // The counter is as wide as cellCount, so even 255 cells end the loop before it could wrap.
    // With a count of 0 the cells pointer is not read.
    for (uint8_t i = 0; i < cellCount; ++i)
    {
        TableSerializer::WriteText(cells[i].columnName, out);
        out.WriteTyped<uint8_t>(cells[i].columnType);
        TableSerializer::SerializeCell(cells[i].cellValue, cells[i].columnType, out);
    }
    return SendRequest(out, address, broadcast);
}

bool LightweightDatabaseClient::RemoveRow(const char* tableName, const char* password, uint32_t rowId,
                                          const SystemAddress& address, bool broadcast)
{
    BitStream out;
    BeginRequest(out, ID_DATABASE_REMOVE_ROW, nullptr, 0, tableName, password);
    out.WriteTyped<uint32_t>(rowId);
    return SendRequest(out, address, broadcast);
}
} // namespace RakNet
