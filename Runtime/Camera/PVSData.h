// PVSData: precomputed visibility of a level, decoded from its compact bit stream into one
// buffer. Space is divided into view cells by a binary tree; static renderers and target volumes
// are numbered; a bit matrix says which targets are visible from which cell. Decoding refuses a
// stream that is truncated, has the wrong version, oversized counts, a code tree of more than 512
// nodes, or tree links outside their tree or in a cycle; the level then has no PVS.
//
// Stream bit order: bytes in order, each from its least significant bit; an n-bit field is
// assembled least significant bit first.
//
// Threads: any (a decoded buffer is read-only).
#pragma once

#include "Runtime/Math/Vector3.h"

#include <cstddef>
#include <cstdint>
#include <memory>

class PVSData
{
public:
    static constexpr int kVersion = 5;
    // Decoded buffers larger than this are refused.
    static constexpr uint64_t kMaxDecodedSize = 64u * 1024u * 1024u;

    // The decoded buffer's size in bytes from the stream's header; 0 when the header is unusable.
    static uint64_t GetDecodedSize(const uint8_t* stream, size_t size);
    // The decoded PVS, or null when the stream is unusable.
    static std::unique_ptr<PVSData> Decode(const uint8_t* stream, size_t size);

    // -1 outside the bounds or where the tree has no leaf.
    int FindCell(const Vector3f& position) const;
    bool IsVisible(int target, int cell) const;
    // For a cell outside the table: every object.
    int CountVisibleObjects(int cell) const;
    // Writes CountVisibleObjects(cell) object indices, in object order.
    void GetVisibleObjects(int cell, int* out) const;
    bool IsAABBVisible(int cell, const Vector3f& minimum, const Vector3f& maximum) const;

    int GetColumns() const { return m_Header.columns; }
    int GetRows() const { return m_Header.rows; }
    int GetCellCount() const { return m_Header.cellCount; }
    int GetTargetCount() const { return m_Header.targetCount; }
    int GetObjectCount() const { return m_Header.objectCount; }
    // Matrix bit (column, row).
    bool GetMatrixBit(int column, int row) const;

    struct Header
    {
        int columns, rows, targetCount, cellCount;
        int objectCount, cellNodeCount, unused, targetNodeCount;
        float boundsMin[3];
        float boundsMax[3];
    };

private:
    PVSData() = default;
    bool IsAABBVisibleNode(int node, int cell, const float centre[3], const float extent[3]) const;

    Header m_Header;
    std::unique_ptr<uint32_t[]> m_Buffer;
    // Word offsets of the parts in m_Buffer.
    const int32_t* m_CellTable;
    const int32_t* m_TargetTable;
    const uint32_t* m_CellTree;   // three words a node
    const uint32_t* m_TargetTree; // three words a node
    const int32_t* m_ObjectList;
    const uint8_t* m_Matrix;
};
