// The table's wire form: a round trip keeps every cell, and no cut-short or lying table reads.
#include "External/netkit/TableSerializer.h"

#include "External/netkit/BitStream.h"

#include <gtest/gtest.h>

namespace
{
using RakNet::BitStream;
using RakNet::TableSerializer;
using RakNet::DataStructures::Table;

// Holds one column of each type, a filled row and a row of empty cells, so both branches of the
// cell code run for every type.
Table SampleTable()
{
    Table table;
    table.columns = {{"players", Table::NUMERIC}, {"name", Table::STRING}, {"ip", Table::BINARY}};
    Table::Row row;
    row.id = 7;
    row.cells.resize(3);
    row.cells[0].Set(3.0);
    row.cells[1].Set(std::string("Heat one"));
    // The zero bytes show that binary cells travel by length and do not stop at a terminator.
    const char ip[4] = {'1', 0, '2', 0};
    row.cells[2].Set(ip, 4);
    table.rows.push_back(row);
    Table::Row empty;
    empty.id = 9;
    empty.cells.resize(3);
    table.rows.push_back(empty);
    return table;
}

TEST(TableSerializer, RoundTripKeepsColumnsRowsAndCells)
{
    BitStream out;
    TableSerializer::SerializeTable(SampleTable(), out);
    BitStream in(out.GetData(), out.GetNumberOfBytesUsed());
    Table read;
    ASSERT_TRUE(TableSerializer::DeserializeTable(in, read));
    ASSERT_EQ(read.columns.size(), 3u);
    EXPECT_EQ(read.columns[1].name, "name");
    EXPECT_EQ(read.columns[2].type, Table::BINARY);
    ASSERT_EQ(read.rows.size(), 2u);
    EXPECT_EQ(read.rows[0].id, 7u);
    EXPECT_EQ(read.rows[0].cells[0].i, 3.0);
    EXPECT_EQ(read.rows[0].cells[1].c, "Heat one");
    // An octal escape takes at most three digits, so \0002 is a zero byte followed by '2'. The
    // explicit length keeps the zeros in the string.
    EXPECT_EQ(read.rows[0].cells[2].c, std::string("1\0002\000", 4));
    EXPECT_TRUE(read.rows[1].cells[0].isEmpty);
    EXPECT_TRUE(read.rows[1].cells[1].isEmpty);
}

TEST(TableSerializer, EveryCutShortTableFailsAndLeavesNothing)
{
    BitStream out;
    TableSerializer::SerializeTable(SampleTable(), out);
    // The longest cut drops just the last byte, the empty flag of the final cell in row 9, and
    // even that must fail.
    for (uint32_t length = 0; length < out.GetNumberOfBytesUsed(); ++length)
    {
        BitStream in(out.GetData(), length);
        // Starts out filled, so the emptiness check below proves that a failed read clears old
        // contents.
        Table read = SampleTable();
        EXPECT_FALSE(TableSerializer::DeserializeTable(in, read)) << length;
        EXPECT_TRUE(read.columns.empty() && read.rows.empty()) << length;
    }
}

TEST(TableSerializer, CountsAndLengthsPastTheEndAreRefusedBeforeAllocating)
{
    struct Case
    {
        const char* what;
        uint32_t columns, rows, textLength;
    };
    // Each case gets one step further than the one before. The first fails at the column count.
    // The second fails at the row count, where 80 unread bits allow two rows of 40 bits. The third
    // passes both counts and fails at the text length, with one byte left.
    for (const Case& c : {Case{"2^31 columns", 0x80000000u, 0, 1}, Case{"2^31 rows", 1, 0x80000000u, 1},
                          Case{"a 2^31-byte text cell", 1, 1, 0x80000000u}})
    {
        SCOPED_TRACE(c.what);
        BitStream out;
        out.WriteTyped<uint32_t>(c.columns);
        TableSerializer::WriteText("name", out);
        out.WriteTyped<uint8_t>(Table::STRING);
        out.WriteTyped<uint32_t>(c.rows);
        out.WriteTyped<uint32_t>(1); // row ID
        out.WriteTyped<uint8_t>(0);  // not empty
        out.WriteTyped<uint32_t>(c.textLength);
        out.Write("x", 1);
        BitStream in(out.GetData(), out.GetNumberOfBytesUsed());
        Table read;
        EXPECT_FALSE(TableSerializer::DeserializeTable(in, read));
        EXPECT_TRUE(read.rows.empty());
    }
}
} // namespace
