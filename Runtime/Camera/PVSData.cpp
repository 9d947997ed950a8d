// PVSData: the bit-stream decoder and the visibility queries. Any thread.
#include "Runtime/Camera/PVSData.h"

#include <cstring>
#include <vector>

namespace
{
// Turns a level's compact visibility bit stream into one buffer of words and answers queries from
// it. Decode runs a single BitReader through the header, index tables, object list, matrix, bounds
// and trees, so each step must consume exactly its own bits or the later ones read garbage. A read
// failure sticks in the reader, which lets callers test once after several reads. Point queries
// walk the cell tree to a cell number; IsVisible then maps a target and a cell through the index
// tables to one matrix bit. Box queries walk the target tree down to the same test, and both walks
// rely on links checked while decoding.
const int kMaxCodeTreeNodes = 512;
// Deeper trees are refused: the box query recurses along a path.
const int kMaxTreeDepth = 1024;
// Smallest encodings: a tree node takes at least 33 bits (flag and a 32-bit value).
const uint64_t kMinTreeNodeBits = 33;
// A node's first word keeps the split axis, 0 to 2, in its top two bits and the first child in the
// low 30. The value 3 in the top bits marks a leaf.
const uint32_t kLeafKind = 3u << 30;
const uint32_t kChildMask = (1u << 30) - 1u;

// Bits in stream order, least significant first; reading past the end sets the failure flag and
// answers zeros.
class BitReader
{
public:
    BitReader(const uint8_t* data, size_t size) : m_Data(data), m_BitCount(static_cast<uint64_t>(size) * 8u) {}

    // Takes 0 to 32 bits, which need not start on a byte. From the bytes 0x05, 0x01, Read(3) gives
    // 5 and a following Read(6) gives 32, its top bit coming from the second byte.
    uint32_t Read(int bits)
    {
        if (bits == 0)
            return 0;
        if (m_Position + static_cast<uint64_t>(bits) > m_BitCount)
        {
            m_Failed = true;
            // Moving to the end leaves BitsLeft at 0 and makes later reads of one bit or more fail
            // too, so a truncated field can't be followed by a successful one.
            m_Position = m_BitCount;
            return 0;
        }
        uint32_t value = 0;
        for (int i = 0; i < bits; ++i)
        {
            const uint64_t bit = m_Position++;
            value |= static_cast<uint32_t>((m_Data[bit >> 3] >> (bit & 7)) & 1u) << i;
        }
        return value;
    }
    uint64_t BitsLeft() const { return m_BitCount - m_Position; }
    bool Failed() const { return m_Failed; }

private:
    const uint8_t* m_Data;
    uint64_t m_BitCount;
    uint64_t m_Position = 0;
    bool m_Failed = false;
};

struct StreamHeader
{
    PVSData::Header counts;
    bool ok;
};

// Fields 1 to 11. Counts above what the rest of the stream could hold are refused here, before
// anything is sized by them.
StreamHeader ReadHeader(BitReader& reader)
{
    // Zeroed, so ok is false on the early returns below.
    StreamHeader header{};
    reader.Read(32);
    const uint32_t version = reader.Read(16);
    // The width is 0 to 31, so the four counts read with it fit a non-negative int.
    const int width = static_cast<int>(reader.Read(5));
    const uint32_t columns = reader.Read(width);
    const uint32_t rows = reader.Read(width);
    const uint32_t targetCount = reader.Read(width);
    const uint32_t cellCount = reader.Read(width);
    const uint32_t objectCount = reader.Read(32);
    const uint32_t cellNodes = reader.Read(32);
    const uint32_t unused = reader.Read(32);
    const uint32_t targetNodes = reader.Read(32);
    if (reader.Failed() || version != PVSData::kVersion)
        return header;
    const uint64_t left = reader.BitsLeft();
    // Index tables take a bit an entry, trees 33 bits a node; the object list may use 0-bit values,
    // so only the buffer cap bounds it.
    if (cellCount > left || targetCount > left || static_cast<uint64_t>(cellNodes) * kMinTreeNodeBits > left ||
        static_cast<uint64_t>(targetNodes) * kMinTreeNodeBits > left || columns > 0x7FFFFFFFu ||
        rows > 0x7FFFFFFFu || objectCount > 0x7FFFFFFFu)
        return header;
    PVSData::Header& c = header.counts;
    c.columns = static_cast<int>(columns);
    c.rows = static_cast<int>(rows);
    c.targetCount = static_cast<int>(targetCount);
    c.cellCount = static_cast<int>(cellCount);
    c.objectCount = static_cast<int>(objectCount);
    c.cellNodeCount = static_cast<int>(cellNodes);
    c.unused = static_cast<int>(unused);
    c.targetNodeCount = static_cast<int>(targetNodes);
    header.ok = true;
    return header;
}

uint64_t MatrixBytes(const PVSData::Header& c)
{
    // Rounds up to whole bytes: 3 x 3 is 9 bits, and (9 + 7) / 8 gives 2. The product is taken in
    // 64 bits because each side can reach 2^31 - 1.
    return (static_cast<uint64_t>(c.columns) * static_cast<uint64_t>(c.rows) + 7u) / 8u;
}

uint64_t DecodedSize(const PVSData::Header& c)
{
    // One word for each table entry and object, three for each tree node. Summing in 64 bits keeps
    // large counts from wrapping to a total under the size cap.
    const uint64_t words = static_cast<uint64_t>(c.cellCount) + c.targetCount + c.objectCount +
                           3u * (static_cast<uint64_t>(c.cellNodeCount) + c.targetNodeCount);
    return sizeof(PVSData::Header) + 4u * words + MatrixBytes(c);
}

// A binary prefix tree with its root at node 0 and 8-bit block codes in its leaves. The stream may
// leave a tree out, which matters only if a block of its size turns up.
struct CodeTree
{
    struct Node
    {
        int first, second; // inner: child node indices
        int code;          // leaf: -1 for inner nodes
    };
    std::vector<Node> nodes;
    bool present = false;
};

// Pre-order; at most 512 nodes. False for a longer or truncated tree.
bool ReadCodeTree(BitReader& reader, CodeTree& tree)
{
    tree.present = reader.Read(1) != 0;
    if (!tree.present)
        return !reader.Failed();
    // Each pending entry is a node whose second subtree follows once its first is complete.
    std::vector<int> pending;
    int parentSlot = -1; // node whose next child is read now (-1: the root)
    bool readingSecond = false;
    for (;;)
    {
        if (static_cast<int>(tree.nodes.size()) >= kMaxCodeTreeNodes)
            return false;
        const bool inner = reader.Read(1) != 0;
        if (reader.Failed())
            return false;
        const int index = static_cast<int>(tree.nodes.size());
        // Children are linked by index because push_back may move the nodes.
        tree.nodes.push_back(CodeTree::Node{-1, -1, inner ? -1 : static_cast<int>(reader.Read(8))});
        if (parentSlot >= 0)
        {
            if (readingSecond)
                tree.nodes[parentSlot].second = index;
            else
                tree.nodes[parentSlot].first = index;
        }
        if (inner)
        {
            pending.push_back(index);
            parentSlot = index;
            readingSecond = false;
            continue;
        }
        // A leaf: continue with the second subtree of the nearest node still waiting for it.
        if (pending.empty())
            return !reader.Failed();
        // With the flags 1, 0, 0, node 0 is inner, node 1 becomes its first child, and this pop
        // makes node 2 its second. That second leaf finds nothing pending, which ends the tree.
        parentSlot = pending.back();
        pending.pop_back();
        readingSecond = true;
    }
}

// Rebuilds the bit matrix from nested square blocks, each described by a code found by walking a
// code tree bit by bit. It only sets bits, so the buffer must start zeroed.
class MatrixDecoder
{
public:
    MatrixDecoder(BitReader& reader, const CodeTree trees[3], uint8_t* bits, int columns, int rows)
        : m_Reader(reader), m_Trees(trees), m_Bits(bits), m_Columns(columns), m_Rows(rows)
    {
    }

    // The size must be a power of two and at least 2, so that halving ends at the 2 x 2 case.
    // False means a missing code tree or a stream that ran out. A block starting outside the
    // matrix consumes no bits, so the encoder must write none for it.
    bool Block(int64_t x, int64_t y, int64_t size)
    {
        if (x >= m_Columns || y >= m_Rows)
            return true;
        const CodeTree& tree = m_Trees[size == 2 ? 0 : size == 4 ? 1 : 2];
        if (!tree.present || tree.nodes.empty())
            return false;
        int node = 0;
        while (tree.nodes[node].code < 0)
        {
            node = m_Reader.Read(1) ? tree.nodes[node].first : tree.nodes[node].second;
            if (m_Reader.Failed())
                return false;
        }
        int code = tree.nodes[node].code;
        if (size == 2)
        {
            if (code & 1)
                Set(x, y);
            if (code & 2)
                Set(x + 1, y);
            if (code & 4)
                Set(x, y + 1);
            if (code & 8)
                Set(x + 1, y + 1);
            return true;
        }
        const int64_t half = size / 2;
        for (int quadrant = 3; quadrant >= 0; --quadrant)
        {
            // The code holds four base-3 digits, quadrant 3 in the lowest: 0 leaves a quarter
            // clear, 1 fills it, 2 decodes it as its own block. Code 5 has the digits 2 for
            // quadrant 3 and 1 for quadrant 2, so the first is decoded and the second filled.
            // Counting down also fixes the order of nested blocks in the stream.
            const int digit = code % 3;
            code /= 3;
            const int64_t qx = (quadrant & 1) ? x + half : x;
            const int64_t qy = (quadrant & 2) ? y + half : y;
            if (digit == 1)
                Fill(qx, qy, half);
            else if (digit == 2 && !Block(qx, qy, half))
                return false;
        }
        return true;
    }

private:
    void Set(int64_t x, int64_t y)
    {
        // Blocks may overhang the matrix; without this test a column past the end would land in
        // the next row.
        if (x >= m_Columns || y >= m_Rows)
            return;
        const uint64_t k = static_cast<uint64_t>(x) + static_cast<uint64_t>(y) * static_cast<uint64_t>(m_Columns);
        m_Bits[k >> 3] |= static_cast<uint8_t>(1u << (k & 7));
    }
    void Fill(int64_t x, int64_t y, int64_t size)
    {
        for (int64_t row = y; row < y + size && row < m_Rows; ++row)
            for (int64_t column = x; column < x + size && column < m_Columns; ++column)
                Set(column, row);
    }

    BitReader& m_Reader;
    const CodeTree* m_Trees;
    uint8_t* m_Bits;
    int64_t m_Columns;
    int64_t m_Rows;
};

bool ReadIndexTable(BitReader& reader, int32_t* out, int count)
{
    // At most 31 bits, so a present entry can't come out negative and pass for the -1 of an absent
    // one. Entries aren't compared with the matrix size here; IsVisible does that.
    const int width = static_cast<int>(reader.Read(5));
    for (int i = 0; i < count; ++i)
        out[i] = reader.Read(1) ? static_cast<int32_t>(reader.Read(width)) : -1;
    return !reader.Failed();
}

// Unpacks each node to three words: for a leaf the mark, its value and 0; for an inner node the
// first child with the axis, the second child, and the bits of the split. Child 0 passes the range
// check and means no child, as the root can't be one.
bool ReadTree(BitReader& reader, uint32_t* nodes, int count)
{
    for (int i = 0; i < count; ++i)
    {
        uint32_t* node = nodes + 3 * i;
        if (reader.Read(1))
        {
            node[0] = kLeafKind;
            node[1] = reader.Read(32);
            node[2] = 0;
            continue;
        }
        const uint32_t first = reader.Read(32) & kChildMask;
        const uint32_t second = reader.Read(32);
        const uint32_t axis = reader.Read(2);
        const uint32_t split = reader.Read(32);
        // A fourth axis would read as a leaf and index past the position.
        if (axis > 2 || first >= static_cast<uint32_t>(count) || second >= static_cast<uint32_t>(count))
            return false;
        node[0] = first | (axis << 30);
        node[1] = second;
        node[2] = split;
    }
    return !reader.Failed();
}

// Every node reachable from the root once: a link back into the walk (a cycle) or to a node
// already reached is refused, and so is a path deeper than kMaxTreeDepth.
bool IsProperTree(const uint32_t* nodes, int count)
{
    if (count == 0)
        return true;
    std::vector<uint8_t> seen(static_cast<size_t>(count), 0);
    std::vector<std::pair<uint32_t, int>> stack{{0u, 1}};
    seen[0] = 1;
    while (!stack.empty())
    {
        const auto [index, depth] = stack.back();
        stack.pop_back();
        if (depth > kMaxTreeDepth)
            return false;
        const uint32_t* node = nodes + 3 * index;
        if ((node[0] & kLeafKind) == kLeafKind)
            continue;
        const uint32_t children[2] = {node[0] & kChildMask, node[1]};
        for (uint32_t child : children)
        {
            if (child == 0)
                continue;
            // This is what ends the walks in FindCell and IsAABBVisibleNode: a link back to an
            // ancestor would keep them going round.
            if (seen[child])
                return false;
            seen[child] = 1;
            stack.emplace_back(child, depth + 1);
        }
    }
    return true;
}

float BitsToFloat(uint32_t bits)
{
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}
} // namespace

uint64_t PVSData::GetDecodedSize(const uint8_t* stream, size_t size)
{
    BitReader reader(stream, size);
    const StreamHeader header = ReadHeader(reader);
    if (!header.ok)
        return 0;
    const uint64_t decoded = DecodedSize(header.counts);
    return decoded <= kMaxDecodedSize ? decoded : 0;
}

std::unique_ptr<PVSData> PVSData::Decode(const uint8_t* stream, size_t size)
{
    if (!stream)
        return nullptr;
    BitReader reader(stream, size);
    const StreamHeader header = ReadHeader(reader);
    // Tested before the allocation, so a short stream with large counts can't claim more than the
    // cap.
    if (!header.ok || DecodedSize(header.counts) > kMaxDecodedSize)
        return nullptr;
    const Header& c = header.counts;

    std::unique_ptr<PVSData> pvs(new PVSData());
    pvs->m_Header = c;
    // The parts counted by DecodedSize without the header, the matrix rounded up to whole words
    // because the buffer is made of them.
    const uint64_t words = static_cast<uint64_t>(c.cellCount) + c.targetCount + c.objectCount +
                           3u * (static_cast<uint64_t>(c.cellNodeCount) + c.targetNodeCount) +
                           (MatrixBytes(c) + 3u) / 4u;
    // The trailing () zeroes the words, as MatrixDecoder needs. A failed allocation gives null
    // instead of an exception, and an empty PVS still gets one word.
    pvs->m_Buffer.reset(new (std::nothrow) uint32_t[words == 0 ? 1 : words]());
    if (!pvs->m_Buffer)
        return nullptr;
    // The parts lie back to back, and the byte-addressed matrix comes last so the others stay
    // aligned to words. The stream has another order: there the trees follow the matrix.
    uint32_t* cursor = pvs->m_Buffer.get();
    int32_t* cellTable = reinterpret_cast<int32_t*>(cursor);
    cursor += c.cellCount;
    int32_t* targetTable = reinterpret_cast<int32_t*>(cursor);
    cursor += c.targetCount;
    uint32_t* cellTree = cursor;
    cursor += 3u * static_cast<uint64_t>(c.cellNodeCount);
    uint32_t* targetTree = cursor;
    cursor += 3u * static_cast<uint64_t>(c.targetNodeCount);
    int32_t* objectList = reinterpret_cast<int32_t*>(cursor);
    cursor += c.objectCount;
    uint8_t* matrix = reinterpret_cast<uint8_t*>(cursor);

    if (!ReadIndexTable(reader, cellTable, c.cellCount) || !ReadIndexTable(reader, targetTable, c.targetCount))
        return nullptr;
    // Six bits can say up to 63, but Read assembles values of at most 32 bits.
    const int objectWidth = static_cast<int>(reader.Read(6));
    if (objectWidth > 32)
        return nullptr;
    for (int i = 0; i < c.objectCount; ++i)
    {
        objectList[i] = static_cast<int32_t>(reader.Read(objectWidth));
        if (reader.Failed())
            return nullptr;
    }

    // A matrix without cells has neither code trees nor blocks in the stream, so reading goes
    // straight on to the bounds.
    if (static_cast<uint64_t>(c.columns) * static_cast<uint64_t>(c.rows) != 0)
    {
        CodeTree trees[3];
        for (CodeTree& tree : trees)
            if (!ReadCodeTree(reader, tree))
                return nullptr;
        // Finds the smallest power of two covering the longer side, but at least 2: a 5 x 3 matrix
        // starts from a block of 8, a 1 x 1 from 2.
        int64_t blockSize = 1;
        const int64_t larger = c.columns > c.rows ? c.columns : c.rows;
        while (blockSize < larger)
            blockSize *= 2;
        if (blockSize < 2)
            blockSize = 2;
        MatrixDecoder decoder(reader, trees, matrix, c.columns, c.rows);
        if (!decoder.Block(0, 0, blockSize))
            return nullptr;
    }

    Header& h = pvs->m_Header;
    for (int i = 0; i < 3; ++i)
        h.boundsMin[i] = BitsToFloat(reader.Read(32));
    for (int i = 0; i < 3; ++i)
        h.boundsMax[i] = BitsToFloat(reader.Read(32));
    if (reader.Failed() || !ReadTree(reader, cellTree, c.cellNodeCount) || !IsProperTree(cellTree, c.cellNodeCount))
        return nullptr;
    if (c.targetNodeCount > 0 &&
        (!ReadTree(reader, targetTree, c.targetNodeCount) || !IsProperTree(targetTree, c.targetNodeCount)))
        return nullptr;

    // These point into m_Buffer and live as long as it does. A stream refused above has already
    // returned null, so no half-filled PVS gets out.
    pvs->m_CellTable = cellTable;
    pvs->m_TargetTable = targetTable;
    pvs->m_CellTree = cellTree;
    pvs->m_TargetTree = targetTree;
    pvs->m_ObjectList = objectList;
    pvs->m_Matrix = matrix;
    return pvs;
}

bool PVSData::GetMatrixBit(int column, int row) const
{
    // There is no range check here; callers keep to the matrix, as IsVisible does. With 3 columns,
    // (2, 2) is bit 8: byte 1, bit 0.
    const uint64_t k = static_cast<uint64_t>(column) + static_cast<uint64_t>(row) * m_Header.columns;
    return (m_Matrix[k >> 3] >> (k & 7)) & 1u;
}

int PVSData::FindCell(const Vector3f& position) const
{
    // The bounds are inclusive: a position exactly on a face is inside.
    for (int i = 0; i < 3; ++i)
        if (position[i] < m_Header.boundsMin[i] || position[i] > m_Header.boundsMax[i])
            return -1;
    if (m_Header.cellNodeCount == 0)
        return -1;
    uint32_t index = 0;
    for (;;)
    {
        const uint32_t* node = m_CellTree + 3 * index;
        if ((node[0] & kLeafKind) == kLeafKind)
            return static_cast<int>(node[1]);
        const int axis = static_cast<int>(node[0] >> 30);
        const float split = BitsToFloat(node[2]);
        // The plane lies at -split: with a split of 5 on x, a position at -5 or lower goes to the
        // first child, a higher one to the second. Reaching child 0 means no cell there.
        index = split + position[axis] <= 0.0f ? (node[0] & kChildMask) : node[1];
        if (index == 0)
            return -1;
    }
}

bool PVSData::IsVisible(int target, int cell) const
{
    if (target < 0 || target >= m_Header.targetCount || cell < 0 || cell >= m_Header.cellCount)
        return false;
    const int column = m_TargetTable[target];
    const int row = m_CellTable[cell];
    // The table entries come from the stream unchecked, and -1 marks an absent one, so both must
    // be tested before the matrix is indexed.
    if (column < 0 || row < 0 || column >= m_Header.columns || row >= m_Header.rows)
        return false;
    return GetMatrixBit(column, row);
}

// Object i is tested as target i, so the objects take the first target numbers. One past the
// target table counts as not visible.
int PVSData::CountVisibleObjects(int cell) const
{
    if (cell < 0 || cell >= m_Header.cellCount)
        return m_Header.objectCount;
    int count = 0;
    for (int i = 0; i < m_Header.objectCount; ++i)
        if (IsVisible(i, cell))
            ++count;
    return count;
}

// The buffer must hold what CountVisibleObjects returns for the same cell. Both apply the same
// test, so they have to change together.
void PVSData::GetVisibleObjects(int cell, int* out) const
{
    const bool all = cell < 0 || cell >= m_Header.cellCount;
    for (int i = 0; i < m_Header.objectCount; ++i)
        if (all || IsVisible(i, cell))
            *out++ = m_ObjectList[i];
}

bool PVSData::IsAABBVisibleNode(int index, int cell, const float centre[3], const float extent[3]) const
{
    const uint32_t* node = m_TargetTree + 3 * index;
    if ((node[0] & kLeafKind) == kLeafKind)
        return IsVisible(static_cast<int>(node[1]), cell);
    const int axis = static_cast<int>(node[0] >> 30);
    // The centre's signed distance from the plane at -split, compared with the half width. For a
    // split of 5 and a half width of 1, a centre at -5 gives 0 and both children are tried; a
    // centre at -3 gives 2 and only the second is.
    const float s = BitsToFloat(node[2]) + centre[axis];
    const float e = extent[axis];
    const uint32_t first = node[0] & kChildMask;
    if (e > s && first != 0 && IsAABBVisibleNode(static_cast<int>(first), cell, centre, extent))
        return true;
    if (s <= -e)
        return false;
    return node[1] != 0 && IsAABBVisibleNode(static_cast<int>(node[1]), cell, centre, extent);
}

// Answers visible when the data can't decide: an unknown cell, no target tree, or a box reaching
// outside the bounds. Only the tree walk can answer false.
bool PVSData::IsAABBVisible(int cell, const Vector3f& minimum, const Vector3f& maximum) const
{
    if (cell < 0 || cell >= m_Header.cellCount || m_Header.targetNodeCount == 0)
        return true;
    for (int i = 0; i < 3; ++i)
        if (minimum[i] < m_Header.boundsMin[i] || maximum[i] > m_Header.boundsMax[i])
            return true;
    float centre[3], extent[3];
    for (int i = 0; i < 3; ++i)
    {
        // Halving before adding keeps two large coordinates from overflowing.
        centre[i] = minimum[i] * 0.5f + maximum[i] * 0.5f;
        extent[i] = maximum[i] - centre[i];
    }
    return IsAABBVisibleNode(0, cell, centre, extent);
}
