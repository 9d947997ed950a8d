// PVS decoding: a test encoder written from the stream layout alone (it shares nothing with the
// decoder) round-trips random data, checked against a plain reference of the queries; the
// documented cases; and streams the decoder must refuse (truncated, a code tree of 513 nodes,
// links outside the tree or in a cycle); a level's culling with a PVS and with an unusable one.
#include "Runtime/Camera/PVSData.h"

#include "Runtime/Camera/CameraTestSupport.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <vector>

namespace
{
// Compares PVSData with plain data, and checks culling in a scene that uses it. A PVSDescription
// holds the unpacked data; Encode writes it through PVSBitWriter, and the Ref functions answer the
// same queries straight from it, so a disagreement fails a comparison. The encoder's bit order,
// quadrant order and treatment of blocks outside the matrix must match the decoder's, or the
// fields after the matrix shift. ScenePVSTest gives a scene such a stream and compares the
// camera's visible list with the expected boxes.
class PVSBitWriter
{
public:
    void Write(uint64_t value, int bits)
    {
        for (int i = 0; i < bits; ++i)
        {
            // A zero byte is added at each multiple of 8 bits, so the unused bits of the last byte
            // stay 0.
            if (m_Bit % 8 == 0)
                m_Bytes.push_back(0);
            if ((value >> i) & 1u)
                m_Bytes.back() |= static_cast<uint8_t>(1u << (m_Bit % 8));
            ++m_Bit;
        }
    }
    // Writes the float's bit pattern, so the decoder gets back the same value and exact
    // comparisons hold.
    void WriteFloat(float value)
    {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        Write(bits, 32);
    }
    std::vector<uint8_t> m_Bytes;
    size_t m_Bit = 0;
};

// Children are indices into the same vector, and 0 means no child. A leaf uses only its value.
struct PVSTreeNode
{
    bool leaf;
    uint32_t value; // leaf
    uint32_t first, second, axis;
    float split;
};

// The default bounds run from -10 to 10 on each axis; the positions used by the tests are chosen
// around them.
struct PVSDescription
{
    int columns = 0, rows = 0;
    std::vector<int> cellTable, targetTable;
    std::vector<uint32_t> objects;
    std::vector<uint8_t> matrix; // column + row * columns
    float boundsMin[3] = {-10.0f, -10.0f, -10.0f};
    float boundsMax[3] = {10.0f, 10.0f, 10.0f};
    std::vector<PVSTreeNode> cellTree, targetTree;
    uint32_t version = 5;
    // Replaces the codes of blocks larger than 4 (empty: always subdivide).
    int largeCode = -1;
    // 2 x 2 codes name the cells outside the matrix too (the decoder ignores them).
    bool codeOutsideCells = false;

    bool Bit(int column, int row) const
    {
        // Cells outside the matrix read as clear, which blocks overhanging its edge need.
        return column < columns && row < rows && matrix[static_cast<size_t>(column + row * columns)];
    }
};

// The 2 x 2 code tree holds the 16 codes; a path bit 1 takes the first subtree.
void WriteCodeRange(PVSBitWriter& w, int lo, int hi)
{
    if (lo == hi)
    {
        w.Write(0, 1);
        w.Write(static_cast<uint64_t>(lo), 8);
        return;
    }
    // Halving 0 to 15 gives 15 inner nodes and 16 leaves, written in the order the decoder
    // expects: a node, its first subtree, then its second.
    const int mid = (lo + hi) / 2;
    w.Write(1, 1);
    WriteCodeRange(w, lo, mid);
    WriteCodeRange(w, mid + 1, hi);
}

// Must halve the range exactly as WriteCodeRange does. For code 5 the ranges are 0-15, 0-7, 4-7,
// 4-5 and 5, which writes the bits 1, 0, 1, 0.
void WriteCodePath(PVSBitWriter& w, int code, int lo, int hi)
{
    while (lo != hi)
    {
        const int mid = (lo + hi) / 2;
        if (code <= mid)
        {
            w.Write(1, 1);
            hi = mid;
        }
        else
        {
            w.Write(0, 1);
            lo = mid + 1;
        }
    }
}

// Bits are written only for 2 x 2 blocks that start inside the matrix. Larger blocks need none,
// because their code trees have a single leaf and the decoder reaches it without reading a bit.
void WriteBlock(PVSBitWriter& w, const PVSDescription& d, int x, int y, int size)
{
    if (x >= d.columns || y >= d.rows)
        return;
    if (size == 2)
    {
        auto bit = [&d](int column, int row)
        { return d.Bit(column, row) || (d.codeOutsideCells && (column >= d.columns || row >= d.rows)); };
        // Bits 1 and 2 are the left and right cell of the first row, 4 and 8 those of the second.
        const int code = (bit(x, y) ? 1 : 0) | (bit(x + 1, y) ? 2 : 0) | (bit(x, y + 1) ? 4 : 0) |
                         (bit(x + 1, y + 1) ? 8 : 0);
        WriteCodePath(w, code, 0, 15);
        return;
    }
    // The quarters are skipped too, so largeCode must have no base-3 digit 2; that digit would
    // make the decoder look for nested blocks.
    if (size > 4 && d.largeCode >= 0)
        return; // the larger tree's one leaf decides, no bits
    const int half = size / 2;
    // Quadrant 3 goes first because the decoder takes digits from the lowest up. Another order
    // would hand the paths to the wrong blocks.
    for (int q = 3; q >= 0; --q)
        WriteBlock(w, d, (q & 1) ? x + half : x, (q & 2) ? y + half : y, half);
}

// Uses a fixed width of 16 bits, and an absent entry costs a single bit: the table {3, -1} takes 5
// + 17 + 1 = 23 bits.
void WriteIndexTable(PVSBitWriter& w, const std::vector<int>& table)
{
    w.Write(16, 5);
    for (int value : table)
    {
        w.Write(value >= 0 ? 1 : 0, 1);
        if (value >= 0)
            w.Write(static_cast<uint64_t>(value), 16);
    }
}

// A leaf takes 33 bits, an inner node 1 + 32 + 32 + 2 + 32 = 99. Links and axis are written
// unchecked, which lets tests build bad trees.
void WriteTree(PVSBitWriter& w, const std::vector<PVSTreeNode>& tree)
{
    for (const PVSTreeNode& node : tree)
    {
        w.Write(node.leaf ? 1 : 0, 1);
        if (node.leaf)
        {
            w.Write(node.value, 32);
            continue;
        }
        w.Write(node.first, 32);
        w.Write(node.second, 32);
        w.Write(node.axis, 2);
        w.WriteFloat(node.split);
    }
}

// Writes the fields in the order Decode consumes them. Counts are taken from the vectors, so they
// agree with the data that follows; the version is written as given, so a test can set a wrong
// one.
std::vector<uint8_t> Encode(const PVSDescription& d)
{
    PVSBitWriter w;
    // The decoder skips these 32 bits without looking at them.
    w.Write(0xDEADBEEF, 32);
    w.Write(d.version, 16);
    w.Write(20, 5);
    w.Write(static_cast<uint64_t>(d.columns), 20);
    w.Write(static_cast<uint64_t>(d.rows), 20);
    w.Write(d.targetTable.size(), 20);
    w.Write(d.cellTable.size(), 20);
    w.Write(d.objects.size(), 32);
    w.Write(d.cellTree.size(), 32);
    // The decoder stores this count as unused; a nonzero value checks that nothing else depends on
    // it.
    w.Write(7, 32);
    w.Write(d.targetTree.size(), 32);
    WriteIndexTable(w, d.cellTable);
    WriteIndexTable(w, d.targetTable);
    w.Write(24, 6);
    for (uint32_t object : d.objects)
        w.Write(object, 24);
    // The code trees and blocks must be left out for an empty matrix, as the decoder doesn't read
    // them then.
    if (d.columns * d.rows != 0)
    {
        w.Write(1, 1);
        WriteCodeRange(w, 0, 15);
        w.Write(1, 1); // 4 x 4 blocks: always subdivide (digits 2, 2, 2, 2)
        w.Write(0, 1);
        w.Write(80, 8);
        // The tree for blocks above 4 is one leaf as well: a present flag, a leaf flag and the
        // code. 80 is 2 * 27 + 2 * 9 + 2 * 3 + 2, so each quadrant subdivides.
        w.Write(1, 1);
        w.Write(0, 1);
        w.Write(static_cast<uint64_t>(d.largeCode >= 0 ? d.largeCode : 80), 8);
        // Must give the decoder's starting block: 19 columns lead to 32, a 1 x 1 matrix to 2.
        int size = 2;
        while (size < d.columns || size < d.rows)
            size *= 2;
        WriteBlock(w, d, 0, 0, size);
    }
    for (float value : d.boundsMin)
        w.WriteFloat(value);
    for (float value : d.boundsMax)
        w.WriteFloat(value);
    WriteTree(w, d.cellTree);
    WriteTree(w, d.targetTree);
    return w.m_Bytes;
}

// The plain reference of the queries.
bool RefVisible(const PVSDescription& d, int target, int cell)
{
    if (target < 0 || target >= static_cast<int>(d.targetTable.size()) || cell < 0 ||
        cell >= static_cast<int>(d.cellTable.size()))
        return false;
    const int column = d.targetTable[static_cast<size_t>(target)];
    const int row = d.cellTable[static_cast<size_t>(cell)];
    // Bit tests the upper limits itself, so only negative entries need catching here.
    return column >= 0 && row >= 0 && d.Bit(column, row);
}

// Has no guard against cycles; it is used with trees from RandomTree, whose links point forward.
int RefFindCell(const PVSDescription& d, const float p[3])
{
    for (int i = 0; i < 3; ++i)
        if (p[i] < d.boundsMin[i] || p[i] > d.boundsMax[i])
            return -1;
    if (d.cellTree.empty())
        return -1;
    uint32_t index = 0;
    for (;;)
    {
        const PVSTreeNode& node = d.cellTree[index];
        if (node.leaf)
            return static_cast<int>(node.value);
        index = node.split + p[node.axis] <= 0.0f ? node.first : node.second;
        if (index == 0)
            return -1;
    }
}

// A missing child counts as not visible on its side, and so does a leaf whose target lies outside
// the table.
bool RefBoxNode(const PVSDescription& d, uint32_t index, int cell, const float c[3], const float e[3])
{
    const PVSTreeNode& node = d.targetTree[index];
    if (node.leaf)
        return RefVisible(d, static_cast<int>(node.value), cell);
    const float s = node.split + c[node.axis];
    if (e[node.axis] > s && node.first != 0 && RefBoxNode(d, node.first, cell, c, e))
        return true;
    if (s <= -e[node.axis])
        return false;
    return node.second != 0 && RefBoxNode(d, node.second, cell, c, e);
}

bool RefBoxVisible(const PVSDescription& d, int cell, const float mn[3], const float mx[3])
{
    if (cell < 0 || cell >= static_cast<int>(d.cellTable.size()) || d.targetTree.empty())
        return true;
    for (int i = 0; i < 3; ++i)
        if (mn[i] < d.boundsMin[i] || mx[i] > d.boundsMax[i])
            return true;
    float c[3], e[3];
    for (int i = 0; i < 3; ++i)
    {
        // The same arithmetic as in IsAABBVisible. Another formula could round differently and
        // change the answer for a box that just touches a plane.
        c[i] = mn[i] * 0.5f + mx[i] * 0.5f;
        e[i] = mx[i] - c[i];
    }
    return RefBoxNode(d, 0, cell, c, e);
}

// A random tree in pre-order: children after their parent, sometimes missing.
void RandomTree(std::mt19937& rng, std::vector<PVSTreeNode>& tree, int depth, uint32_t leafRange)
{
    // The slot is reserved before the children are made, so a parent precedes them and no child
    // gets index 0. It is filled by index at the end, because the growing vector may move its
    // nodes.
    const size_t index = tree.size();
    tree.push_back(PVSTreeNode{});
    if (depth == 0 || rng() % 4 == 0)
    {
        tree[index] = PVSTreeNode{true, static_cast<uint32_t>(rng() % leafRange), 0, 0, 0, 0.0f};
        return;
    }
    // Whole splits from -8 to 8 put the planes inside the -10 to 10 bounds.
    PVSTreeNode node{false, 0, 0, 0, static_cast<uint32_t>(rng() % 3),
                     static_cast<float>(static_cast<int>(rng() % 17) - 8)};
    // One time in six this side gets no child and the link stays 0, so that queries also meet
    // walks that end without a leaf.
    if (rng() % 6 != 0)
    {
        node.first = static_cast<uint32_t>(tree.size());
        RandomTree(rng, tree, depth - 1, leafRange);
    }
    if (rng() % 6 != 0)
    {
        node.second = static_cast<uint32_t>(tree.size());
        RandomTree(rng, tree, depth - 1, leafRange);
    }
    tree[index] = node;
}

PVSDescription RandomDescription(std::mt19937& rng)
{
    PVSDescription d;
    // Sides of 1 to 19 give starting blocks from 2 to 32 and many blocks that overhang the matrix.
    d.columns = static_cast<int>(rng() % 19) + 1;
    d.rows = static_cast<int>(rng() % 19) + 1;
    const int cells = static_cast<int>(rng() % 12) + 1;
    const int targets = static_cast<int>(rng() % 12) + 1;
    // About one entry in five is -1, a cell without a row.
    for (int i = 0; i < cells; ++i)
        d.cellTable.push_back(rng() % 5 == 0 ? -1 : static_cast<int>(rng() % static_cast<unsigned>(d.rows)));
    for (int i = 0; i < targets; ++i)
        d.targetTable.push_back(rng() % 5 == 0 ? -1 : static_cast<int>(rng() % static_cast<unsigned>(d.columns)));
    // One object for each target, since the test pairs object i with target i.
    for (int i = 0; i < targets; ++i)
        d.objects.push_back(rng() % 1000);
    for (int i = 0; i < d.columns * d.rows; ++i)
        d.matrix.push_back(rng() % 2);
    // The extra 2 lets leaves name a number just past the table, which the queries must treat as
    // unknown.
    RandomTree(rng, d.cellTree, 4, static_cast<uint32_t>(cells + 2));
    // A quarter of the descriptions get no target tree, the case in which box queries answer
    // visible.
    if (rng() % 4 != 0)
        RandomTree(rng, d.targetTree, 4, static_cast<uint32_t>(targets + 2));
    return d;
}

TEST(PVSDataTest, RandomStreamsDecodeToWhatTheReferenceAnswers)
{
    // The fixed seed repeats the same rounds on each run, so the round number in a failure message
    // is enough to find the case again.
    std::mt19937 rng(1234);
    // Reaches 2 beyond the bounds on both sides, so points fall outside as well. A box has all six
    // of its coordinates inside with a chance of (20 / 24)^6, about one in three.
    std::uniform_real_distribution<float> coordinate(-12.0f, 12.0f);
    for (int round = 0; round < 200; ++round)
    {
        const PVSDescription d = RandomDescription(rng);
        const std::vector<uint8_t> stream = Encode(d);
        const std::unique_ptr<PVSData> pvs = PVSData::Decode(stream.data(), stream.size());
        ASSERT_TRUE(pvs) << "round " << round;
        EXPECT_GT(PVSData::GetDecodedSize(stream.data(), stream.size()), 0u);
        const int cells = static_cast<int>(d.cellTable.size());
        const int targets = static_cast<int>(d.targetTable.size());
        // Starts at -1 and ends one past the table, so that unknown cells are queried at both
        // ends.
        for (int cell = -1; cell <= cells; ++cell)
        {
            for (int target = -1; target <= targets; ++target)
                ASSERT_EQ(RefVisible(d, target, cell), pvs->IsVisible(target, cell)) << round;
            std::vector<int> expected;
            for (int i = 0; i < targets; ++i)
                if (cell < 0 || cell >= cells || RefVisible(d, i, cell))
                    expected.push_back(static_cast<int>(d.objects[static_cast<size_t>(i)]));
            // Has to hold before GetVisibleObjects writes, because the buffer below is sized from
            // the expected list.
            ASSERT_EQ(static_cast<int>(expected.size()), pvs->CountVisibleObjects(cell));
            std::vector<int> actual(expected.size());
            pvs->GetVisibleObjects(cell, actual.data());
            ASSERT_EQ(expected, actual);
        }
        for (int query = 0; query < 50; ++query)
        {
            const float p[3] = {coordinate(rng), coordinate(rng), coordinate(rng)};
            ASSERT_EQ(RefFindCell(d, p), pvs->FindCell(Vector3f(p[0], p[1], p[2]))) << round;
            float mn[3], mx[3];
            for (int i = 0; i < 3; ++i)
            {
                const float a = coordinate(rng), b = coordinate(rng);
                mn[i] = std::min(a, b);
                mx[i] = std::max(a, b);
            }
            // Again from -1 to one past the last cell.
            const int cell = static_cast<int>(rng() % static_cast<unsigned>(cells + 2)) - 1;
            ASSERT_EQ(RefBoxVisible(d, cell, mn, mx),
                      pvs->IsAABBVisible(cell, Vector3f(mn[0], mn[1], mn[2]), Vector3f(mx[0], mx[1], mx[2])))
                << round;
        }
    }
}

// One cell, one target and one object over a clear matrix. The cell tree is a single leaf, so a
// position inside the bounds finds cell 0. There is no target tree, so box queries answer visible
// until a test adds one.
PVSDescription SmallDescription(int columns, int rows)
{
    PVSDescription d;
    d.columns = columns;
    d.rows = rows;
    d.matrix.assign(static_cast<size_t>(columns * rows), 0);
    d.cellTable = {0};
    d.targetTable = {0};
    d.objects = {0};
    d.cellTree = {PVSTreeNode{true, 0, 0, 0, 0, 0.0f}};
    return d;
}

TEST(PVSDataTest, DocumentedCases)
{
    // Version 4 is refused.
    PVSDescription old = SmallDescription(1, 1);
    old.version = 4;
    std::vector<uint8_t> stream = Encode(old);
    EXPECT_FALSE(PVSData::Decode(stream.data(), stream.size()));

    // 3 x 3 decodes with block size 4; the 2 x 2 code 15 at block (2, 2) sets only cell (2, 2).
    PVSDescription three = SmallDescription(3, 3);
    // Index 8, the last cell. Its neighbours in the 2 x 2 block lie outside the matrix, so the
    // loop below also shows that their bits don't spill into another row.
    three.matrix[2 + 2 * 3] = 1;
    three.codeOutsideCells = true; // block (2, 2) is written as code 15
    stream = Encode(three);
    std::unique_ptr<PVSData> pvs = PVSData::Decode(stream.data(), stream.size());
    ASSERT_TRUE(pvs);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(column == 2 && row == 2, pvs->GetMatrixBit(column, row));

    // A larger-block code 1 (digits 0, 0, 0, 1 from quadrant 0 to 3) fills only quadrant 3.
    PVSDescription large = SmallDescription(8, 8);
    large.largeCode = 1;
    stream = Encode(large);
    pvs = PVSData::Decode(stream.data(), stream.size());
    ASSERT_TRUE(pvs);
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 8; ++column)
            EXPECT_EQ(column >= 4 && row >= 4, pvs->GetMatrixBit(column, row)) << column << "," << row;

    // The bounds minimum is inside; below it there is no cell and every object counts.
    PVSDescription bounds = SmallDescription(1, 1);
    bounds.objects = {7};
    stream = Encode(bounds);
    pvs = PVSData::Decode(stream.data(), stream.size());
    ASSERT_TRUE(pvs);
    EXPECT_EQ(0, pvs->FindCell(Vector3f(-10.0f, -10.0f, -10.0f)));
    const int cell = pvs->FindCell(Vector3f(-10.5f, 0.0f, 0.0f));
    EXPECT_EQ(-1, cell);
    EXPECT_EQ(1, pvs->CountVisibleObjects(cell));
    // A box sticking out of the bounds is visible.
    bounds.targetTree = {PVSTreeNode{true, 0, 0, 0, 0, 0.0f}};
    stream = Encode(bounds);
    pvs = PVSData::Decode(stream.data(), stream.size());
    ASSERT_TRUE(pvs);
    // This box is inside the bounds and reaches target 0, whose matrix bit is 0. In the next check
    // the maximum of 11 passes the bound of 10, so the bit isn't consulted.
    EXPECT_FALSE(pvs->IsAABBVisible(0, Vector3f(-1.0f, -1.0f, -1.0f), Vector3f(1.0f, 1.0f, 1.0f)));
    EXPECT_TRUE(pvs->IsAABBVisible(0, Vector3f(-1.0f, -1.0f, -1.0f), Vector3f(11.0f, 1.0f, 1.0f)));
}

TEST(PVSDataTest, UnusableStreamsAreRefused)
{
    const std::vector<uint8_t> good = Encode(SmallDescription(4, 4));
    // If the whole stream were refused, the truncation loop would pass for the wrong reason.
    ASSERT_TRUE(PVSData::Decode(good.data(), good.size()));
    // Every truncation.
    for (size_t size = 0; size < good.size(); ++size)
        EXPECT_FALSE(PVSData::Decode(good.data(), size)) << size;

    // A code tree of 513 nodes.
    PVSBitWriter w;
    // A header written by hand: counts 4 bits wide, a 2 x 2 matrix so that code trees are read,
    // and no targets, cells, objects or tree nodes. Two empty tables and an object width of 0
    // follow.
    w.Write(0, 32);
    w.Write(5, 16);
    w.Write(4, 5);
    w.Write(2, 4);
    w.Write(2, 4);
    w.Write(0, 4);
    w.Write(0, 4);
    for (int i = 0; i < 4; ++i)
        w.Write(0, 32);
    w.Write(0, 5);
    w.Write(0, 5);
    w.Write(0, 6);
    w.Write(1, 1);
    // A binary tree with 256 inner nodes needs 257 leaves to close it: 513 nodes, one above the
    // cap.
    for (int i = 0; i < 256; ++i)
        w.Write(1, 1); // a chain of inner nodes...
    for (int i = 0; i < 257; ++i)
    {
        w.Write(0, 1); // ...closed by leaves
        w.Write(0, 8);
    }
    w.Write(0, 64);
    EXPECT_FALSE(PVSData::Decode(w.m_Bytes.data(), w.m_Bytes.size()));

    // Links outside the tree, in a cycle, or to a shared node.
    struct Case
    {
        const char* name;
        std::vector<PVSTreeNode> tree;
    };
    // The fields are leaf, value, first, second, axis and split. Child 5 is named in a tree of one
    // node; in the cycle node 1 is its own second child; the shared leaf is both children of the
    // root; axis 3 would carry the leaf mark.
    const Case cases[] = {
        {"outside", {PVSTreeNode{false, 0, 5, 0, 0, 0.0f}}},
        {"cycle", {PVSTreeNode{false, 0, 1, 0, 0, 0.0f}, PVSTreeNode{false, 0, 0, 1, 1, 0.0f}}},
        {"shared",
         {PVSTreeNode{false, 0, 1, 1, 0, 0.0f}, PVSTreeNode{true, 0, 0, 0, 0, 0.0f}}},
        {"axis 3", {PVSTreeNode{false, 0, 0, 0, 3, 0.0f}}},
    };
    for (const Case& c : cases)
    {
        PVSDescription d = SmallDescription(1, 1);
        d.cellTree = c.tree;
        std::vector<uint8_t> stream = Encode(d);
        EXPECT_FALSE(PVSData::Decode(stream.data(), stream.size())) << c.name;
        // The cell tree is made good again, so that only the target tree can cause the refusal.
        d.cellTree = SmallDescription(1, 1).cellTree;
        d.targetTree = c.tree;
        stream = Encode(d);
        EXPECT_FALSE(PVSData::Decode(stream.data(), stream.size())) << c.name;
    }

    // Counts the stream cannot hold are refused before anything is sized by them.
    PVSBitWriter huge;
    // The fields take 32 + 16 + 5 + 4 * 31 + 4 * 32 = 305 bits in 39 bytes. The header therefore
    // reads in full, and the counts are refused against the 7 bits that are left.
    huge.Write(0, 32);
    huge.Write(5, 16);
    huge.Write(31, 5);
    for (int i = 0; i < 4; ++i)
        huge.Write(0x7FFFFFFF, 31);
    for (int i = 0; i < 4; ++i)
        huge.Write(0xFFFFFFFFu, 32);
    EXPECT_EQ(0u, PVSData::GetDecodedSize(huge.m_Bytes.data(), huge.m_Bytes.size()));
    EXPECT_FALSE(PVSData::Decode(huge.m_Bytes.data(), huge.m_Bytes.size()));
}

// A level's PVS in the scene. Left of x = 0 is cell 0; targets split at x = -5, and cell 0 sees
// target 0 (object 0) only. Object 1 is a renderer in the PVS that cell 0 does not see; object 2
// names nothing in memory.
class ScenePVSTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The lookup is set on Scene as a whole, not on one instance, so the old one is kept for
        // TearDown to put back.
        m_SavedLookup = Scene::GetRendererFromObject();
        Scene::SetRendererFromObject(&Lookup);
        m_Camera = m_Scope.MakeCamera("Main", Vector3f(-5.0f, 0.0f, 0.0f));
    }
    void TearDown() override
    {
        // The boxes leave the scene while they still exist. The map is static and outlives the
        // fixture, so it is emptied before its pointers dangle.
        for (auto& renderer : m_Renderers)
            renderer->RemoveFromScene();
        s_Renderers.clear();
        Scene::SetRendererFromObject(m_SavedLookup);
    }
    // A static function can't reach the fixture's members, hence the static map. Objects that own
    // no renderer give null.
    static BaseRenderer* Lookup(Object* object)
    {
        auto found = s_Renderers.find(object);
        return found == s_Renderers.end() ? nullptr : found->second;
    }
    // A small box at (x, y, 5) in front of the camera, owned by a game object when asked.
    TestBoxRenderer& Add(float x, float y, int* instanceID = nullptr)
    {
        m_Renderers.emplace_back(new TestBoxRenderer(AABB(Vector3f(x, y, 5.0f), Vector3f(0.25f, 0.25f, 0.25f)), 0));
        // A box added without an ID gets no entry in the map, so the PVS has no way to find it and
        // it stays dynamic.
        if (instanceID)
        {
            GameObject* owner = m_Scope.MakeGameObject("Static", Vector3f(x, y, 5.0f));
            s_Renderers[owner] = m_Renderers.back().get();
            *instanceID = owner->GetInstanceID();
        }
        m_Scope.m_Scene->AddRenderer(*m_Renderers.back());
        return *m_Renderers.back();
    }
    static std::vector<uint8_t> Stream()
    {
        PVSDescription d = SmallDescription(2, 2);
        d.matrix = {1, 0, 0, 0}; // row 0 (cell 0) sees column 0 (target 0)
        d.cellTable = {0, 1};
        d.targetTable = {0, 1};
        d.objects = {0, 1};
        // The root splits x at 0: a position at 0 or lower reaches node 1 and cell 0, a higher one
        // node 2 and cell 1.
        d.cellTree = {PVSTreeNode{false, 0, 1, 2, 0, 0.0f}, PVSTreeNode{true, 0, 0, 0, 0, 0.0f},
                      PVSTreeNode{true, 1, 0, 0, 0, 0.0f}};
        // A split of 5 puts the plane at x = -5, so a small box at -5.5 reaches only target 0 and
        // one at -4.5 only target 1.
        d.targetTree = {PVSTreeNode{false, 0, 1, 2, 0, 5.0f}, PVSTreeNode{true, 0, 0, 0, 0, 0.0f},
                        PVSTreeNode{true, 1, 0, 0, 0, 0.0f}};
        return Encode(d);
    }
    std::vector<const BaseRenderer*> Seen() { return Seen(*m_Camera); }
    static std::vector<const BaseRenderer*> Seen(Camera& camera)
    {
        std::vector<const BaseRenderer*> seen;
        for (SceneSlot* slot : camera.GetVisibleList())
            seen.push_back(slot->m_Node->m_Renderer);
        // Ordered by address, so that the comparison with a list from Sorted doesn't depend on the
        // order of culling.
        std::sort(seen.begin(), seen.end());
        return seen;
    }
    static std::vector<const BaseRenderer*> Sorted(std::vector<const BaseRenderer*> renderers)
    {
        std::sort(renderers.begin(), renderers.end());
        return renderers;
    }

    static std::map<Object*, BaseRenderer*> s_Renderers;
    CameraTestScope m_Scope;
    Camera* m_Camera = nullptr;
    std::vector<std::unique_ptr<TestBoxRenderer>> m_Renderers;
    Scene::RendererFromObject m_SavedLookup = nullptr;
};
std::map<Object*, BaseRenderer*> ScenePVSTest::s_Renderers;

TEST_F(ScenePVSTest, StaticRenderersBindAtTheNextCullAndTheCellDecidesWhatIsSeen)
{
    int seenID = 0, hiddenID = 0;
    // Two boxes lie left of the target plane at x = -5 and two right of it, one static and one
    // dynamic on each side. All are near the camera's axis, which leaves the PVS to tell them
    // apart.
    TestBoxRenderer& staticSeen = Add(-5.5f, 0.0f, &seenID);
    TestBoxRenderer& staticHidden = Add(-4.5f, 0.0f, &hiddenID);
    TestBoxRenderer& dynamicSeen = Add(-5.5f, 1.0f);
    Add(-4.5f, 1.0f); // a dynamic renderer in target 1
    Scene& scene = *m_Scope.m_Scene;
    // The stream's object numbers index this list: 0 is the seen box, 1 the hidden one. The third
    // ID has to be passed over when the renderers are bound.
    scene.SetPVSData(Stream(), {seenID, hiddenID, seenID + 100000});
    scene.AfterLoad(kAfterLoadMadeByCode);
    ASSERT_TRUE(scene.GetDecodedPVS());
    EXPECT_EQ(0, scene.GetStaticCount()); // binding waits for the cull
    EXPECT_EQ(4, scene.GetDynamicCount());

    m_Camera->Cull();
    EXPECT_EQ(2, scene.GetStaticCount());
    EXPECT_EQ(2, scene.GetDynamicCount());
    // The static box is seen through its object number, the dynamic one through its bounds and the
    // target tree; both lead to target 0.
    EXPECT_EQ(Sorted({&staticSeen, &dynamicSeen}), Seen());

    // A bound renderer that leaves is gone from the cell's list too.
    staticSeen.RemoveFromScene();
    m_Camera->Cull();
    EXPECT_EQ(Sorted({&dynamicSeen}), Seen());
    EXPECT_EQ(1, scene.GetStaticCount());

    // Outside the PVS bounds there is no cell: the frustum alone decides, statics included.
    Camera* outside = m_Scope.MakeCamera("Outside", Vector3f(-4.75f, 0.0f, -10.5f));
    outside->Cull();
    const std::vector<const BaseRenderer*> seen = Seen(*outside);
    // Four boxes were added and staticSeen has left.
    EXPECT_EQ(3u, seen.size());
    EXPECT_NE(seen.end(), std::find(seen.begin(), seen.end(), &staticHidden));
}

TEST_F(ScenePVSTest, AnUnusableStreamIsLoggedAndCullingFallsBackToTheFrustum)
{
    int seenID = 0, hiddenID = 0;
    TestBoxRenderer& staticSeen = Add(-5.5f, 0.0f, &seenID);
    TestBoxRenderer& staticHidden = Add(-4.5f, 0.0f, &hiddenID);
    Scene& scene = *m_Scope.m_Scene;
    // A usable PVS first, bound by a cull; then a truncated one replaces it on the next load.
    std::vector<uint8_t> stream = Stream();
    scene.SetPVSData(stream, {seenID, hiddenID});
    scene.AfterLoad(kAfterLoadMadeByCode);
    // Binds both statics, so the second load has bound renderers to release.
    m_Camera->Cull();
    ASSERT_EQ(2, scene.GetStaticCount());
    EXPECT_EQ(Sorted({&staticSeen}), Seen());

    // Half of the stream ends before the bounds and the trees, so Decode returns null.
    stream.resize(stream.size() / 2);
    scene.SetPVSData(stream, {seenID, hiddenID});
    LogCapture log;
    scene.AfterLoad(kAfterLoadMadeByCode);
    // The whole captured log is compared: the message must come once and alone.
    EXPECT_EQ((std::vector<std::string>{"The level's PVS data is unusable; culling runs without it"}), log.Take());
    EXPECT_FALSE(scene.GetDecodedPVS());
    // The two renderers bound by the first PVS must not stay static without one.
    EXPECT_EQ(0, scene.GetStaticCount());
    m_Camera->Cull();
    // The box that cell 0 didn't see is back in the list.
    EXPECT_EQ(Sorted({&staticSeen, &staticHidden}), Seen());
}
} // namespace
