// A small table of typed cells (the database the master server keeps per game type) and its
// wire form. Counts and lengths read from the wire are checked against the bytes left before
// anything is allocated, so a cut-short or lying table fails to read and leaves nothing behind.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace RakNet
{
class BitStream;

namespace DataStructures
{
struct Table
{
    enum ColumnType : uint8_t
    {
        NUMERIC = 0,
        STRING = 1,
        BINARY = 2,
    };

    struct Cell
    {
        bool isEmpty = true;
        double i = 0.0; // numeric
        std::string c;  // text or binary bytes

        void Clear() { *this = Cell(); }
        void Set(double value) { isEmpty = false, i = value, c.clear(); }
        void Set(const std::string& text) { isEmpty = false, i = 0.0, c = text; }
        void Set(const char* data, uint32_t length) { isEmpty = false, i = double(length), c.assign(data, length); }
    };

    struct Column
    {
        std::string name;
        ColumnType type = NUMERIC;
    };

    struct Row
    {
        uint32_t id = 0;
        std::vector<Cell> cells; // one per column
    };

    std::vector<Column> columns;
    std::vector<Row> rows;
};
} // namespace DataStructures

class TableSerializer
{
public:
    static void SerializeTable(const DataStructures::Table& table, BitStream& out);
    // False, with the table emptied, when the stream does not hold a whole table.
    static bool DeserializeTable(BitStream& in, DataStructures::Table& table);

    // One cell of the given type; the same checks.
    static void SerializeCell(const DataStructures::Table::Cell& cell, DataStructures::Table::ColumnType type,
                              BitStream& out);
    static bool DeserializeCell(BitStream& in, DataStructures::Table::ColumnType type,
                                DataStructures::Table::Cell& cell);
    // A length-prefixed text.
    static void WriteText(const std::string& text, BitStream& out);
    static bool ReadText(BitStream& in, std::string& text);
};
} // namespace RakNet
