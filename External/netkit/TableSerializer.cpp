/*
 * Writes a table as its column descriptions followed by its rows, and reads it back in the same
 * order. Cells carry no type of their own on the wire, so the columns must be read before any row.
 * Reading builds a separate table and hands it over once the last cell has arrived.
 */
#include "External/netkit/TableSerializer.h"

#include "External/netkit/BitStream.h"

namespace RakNet
{
using DataStructures::Table;

namespace
{
// Rounds down, so 15 unread bits count as one byte.
uint32_t BytesLeft(const BitStream& in)
{
    return in.GetNumberOfUnreadBits() / 8;
}
} // namespace

void TableSerializer::WriteText(const std::string& text, BitStream& out)
{
    out.WriteTyped<uint32_t>(uint32_t(text.size()));
    out.Write(text.data(), uint32_t(text.size()));
}

// The length is checked before the resize, and an empty text returns early without reading. A
// failed read does not rewind the stream.
bool TableSerializer::ReadText(BitStream& in, std::string& text)
{
    uint32_t length = 0;
    if (!in.ReadTyped(length) || length > BytesLeft(in))
        return false;
    text.resize(length);
    return length == 0 || in.Read(&text[0], length);
}

void TableSerializer::SerializeCell(const Table::Cell& cell, Table::ColumnType type, BitStream& out)
{
    out.WriteTyped<uint8_t>(cell.isEmpty ? 1 : 0); // a whole byte keeps the text that follows aligned
    if (cell.isEmpty)
        return;
    if (type == Table::NUMERIC)
        out.WriteTyped<double>(cell.i);
    else
        WriteText(cell.c, out);
}

bool TableSerializer::DeserializeCell(BitStream& in, Table::ColumnType type, Table::Cell& cell)
{
    cell.Clear();
    uint8_t empty = 1;
    if (!in.ReadTyped(empty))
        return false;
    if (empty != 0)
        return true;
    cell.isEmpty = false;
    if (type == Table::NUMERIC)
        return in.ReadTyped(cell.i);
    if (!ReadText(in, cell.c))
        return false;
    // Mirrors Set(data, length), which also keeps the byte count in i.
    cell.i = double(cell.c.size());
    return true;
}

void TableSerializer::SerializeTable(const Table& table, BitStream& out)
{
    out.WriteTyped<uint32_t>(uint32_t(table.columns.size()));
    for (const Table::Column& column : table.columns)
    {
        WriteText(column.name, out);
        out.WriteTyped<uint8_t>(column.type);
    }
    out.WriteTyped<uint32_t>(uint32_t(table.rows.size()));
    for (const Table::Row& row : table.rows)
    {
        out.WriteTyped<uint32_t>(row.id);
        // A row shorter than the column list is padded with empty cells and surplus cells are
        // dropped, because the reader expects one cell per column.
        for (size_t c = 0; c < table.columns.size(); ++c)
            SerializeCell(c < row.cells.size() ? row.cells[c] : Table::Cell(), table.columns[c].type, out);
    }
}

bool TableSerializer::DeserializeTable(BitStream& in, Table& table)
{
    table = Table();
    Table read;
    uint32_t columnCount = 0;
    // A column takes at least 5 bytes (its name's length and its type).
    if (!in.ReadTyped(columnCount) || columnCount > BytesLeft(in) / 5)
        return false;
    read.columns.resize(columnCount);
    for (Table::Column& column : read.columns)
    {
        uint8_t type = 0;
        // The type is range-checked as a plain byte before it is cast to the enum.
        if (!ReadText(in, column.name) || !in.ReadTyped(type) || type > Table::BINARY)
            return false;
        column.type = Table::ColumnType(type);
    }
    uint32_t rowCount = 0;
    // A row takes at least its 4-byte ID and one byte per cell.
    const uint64_t rowBits = 32 + 8 * uint64_t(columnCount);
    // With three columns a row needs at least 32 + 24 = 56 bits, so 100 unread bits admit one row.
    // The divisor is at least 32 even without columns.
    if (!in.ReadTyped(rowCount) || rowCount > in.GetNumberOfUnreadBits() / rowBits)
        return false;
    read.rows.resize(rowCount);
    for (Table::Row& row : read.rows)
    {
        if (!in.ReadTyped(row.id))
            return false;
        row.cells.resize(columnCount);
        for (uint32_t c = 0; c < columnCount; ++c)
            if (!DeserializeCell(in, read.columns[c].type, row.cells[c]))
                return false;
    }
    // Reached after every cell was read; each earlier return leaves the caller's table empty.
    table = std::move(read);
    return true;
}
} // namespace RakNet
