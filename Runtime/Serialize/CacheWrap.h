// CacheWrapReader and CacheWrapWriter: the cursors of the binary visitors over a block cache.
// Each keeps one block locked and copies at its cursor; only block crossings leave the inline
// fast path for the out-of-line code, which locks the next block (and, for large reads, copies
// whole blocks straight from the cache with DirectRead).
//
// The reader works on a permitted byte range (one object's data). A read that leaves the fast
// path is checked against the range and the stream: each violated condition logs
// "The file '<path>' is corrupted! Remove it and launch orvik again!\n[Position out of bounds!]"
// once and sets the out-of-bounds flag; from then on every such read yields zeros and does not
// move. The first block is cut to the range end, so reads inside it are checked exactly; later
// blocks keep their full length and the caller's final-position check finds an overrun there.
//
// Threads: a wrapper belongs to one visitor and uses its cache as the cache allows.
#pragma once

#include "Runtime/Serialize/CacheBase.h"

#include <cstdint>
#include <cstring>

class CacheWrapReader
{
public:
    CacheWrapReader();
    ~CacheWrapReader(); // unlocks a block still locked
    CacheWrapReader(const CacheWrapReader&) = delete;
    CacheWrapReader& operator=(const CacheWrapReader&) = delete;

    // Starts reading [position, position + length) of the cache at position.
    void InitRead(CacheBase& cache, int position, int length);
    // Checks the final position (a position outside the range logs as above), unlocks the block
    // and answers the absolute position.
    int End();

    void Read(void* destination, int size)
    {
        // Compared as a distance: an empty stream has no block, and null plus an offset is undefined.
        if (size <= m_BlockEnd - m_Cursor)
        {
            std::memcpy(destination, m_Cursor, static_cast<size_t>(size));
            m_Cursor += size;
        }
        else
            ReadSlow(destination, size);
    }
    // Advances without copying; out of bounds it logs and stays.
    void Skip(int size);
    // To the next multiple of 4 within the block.
    void Align()
    {
        const intptr_t offset = m_Cursor - m_BlockStart;
        m_Cursor = m_BlockStart + ((offset + 3) & ~intptr_t(3));
    }

    int GetPosition() const { return static_cast<int>(m_Cursor - m_BlockStart) + m_Block * m_CacheSize; }
    // Bytes from the cursor to the range end; 0 when past it.
    int GetBytesLeftInRange() const;
    // True (with the message logged) when `size` bytes at the cursor lie inside the range and
    // the stream; what a count read from the data is checked with before it sizes a container.
    bool CheckAvailable(int64_t size);
    bool IsOutOfBounds() const { return m_OutOfBounds; }
    CacheBase& GetCache() const { return *m_Cache; }

private:
    void ReadSlow(void* destination, int size);
    // Copies at most one block's worth at the absolute position, crossing into the next block
    // when needed; the cursor ends right after the copied bytes.
    void TwoBlockCopy(uint8_t* destination, int64_t position, int size);
    // Locks `block` (unlocking the current one) unless it is the current one.
    void LockBlock(int block);
    // Places the cursor at an absolute position, locking the block before it when the position
    // is a block boundary, so the cursor never needs a block past the stream.
    void SeekTo(int64_t position);
    // Logs once per violated condition and sets the flag; skipped once the flag is set.
    void CheckBounds(int64_t position, int64_t size);

    uint8_t* m_Cursor;
    uint8_t* m_BlockStart;
    uint8_t* m_BlockEnd;
    CacheBase* m_Cache;
    int m_Block; // -1: none locked
    int m_CacheSize;
    int m_RangeStart;
    int m_RangeEnd;
    bool m_OutOfBounds;
};

// Writes grow the cache block by block; there is no failure path. The cursor never rests at a
// block end: a write that would reach it exactly takes the slow path and locks the next block.
class CacheWrapWriter
{
public:
    CacheWrapWriter();
    ~CacheWrapWriter(); // unlocks a block still locked
    CacheWrapWriter(const CacheWrapWriter&) = delete;
    CacheWrapWriter& operator=(const CacheWrapWriter&) = delete;

    // Locks block 0 for writing; writing starts at position 0.
    void InitWrite(CacheBase& cache);
    // Unlocks the block and sets the cache's length to the final position; the cache's answer.
    bool CompleteWriting();

    void Write(const void* source, int size)
    {
        if (m_Cursor + size < m_BlockEnd)
        {
            std::memcpy(m_Cursor, source, static_cast<size_t>(size));
            m_Cursor += size;
        }
        else
            WriteSlow(source, size);
    }
    // Zero bytes up to the next multiple of 4 from the block start.
    void Align();
    int GetPosition() const { return static_cast<int>(m_Cursor - m_BlockStart) + m_Block * m_CacheSize; }

private:
    void WriteSlow(const void* source, int size);

    uint8_t* m_Cursor;
    uint8_t* m_BlockStart;
    uint8_t* m_BlockEnd;
    int m_Block; // -1: none locked
    CacheBase* m_Cache;
    int m_CacheSize;
};
