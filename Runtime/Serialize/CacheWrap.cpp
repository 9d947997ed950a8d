// CacheWrapReader and CacheWrapWriter: the block-crossing paths. Threads: see the header.
#include "Runtime/Serialize/CacheWrap.h"

#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>

// Moves bytes between callers and a block cache by way of a cursor inside a locked block. Reading
// runs from InitRead to End; requests that leave the locked block go through ReadSlow or the slow
// half of Skip, which test the range with CheckBounds before moving. The first violation sets
// m_OutOfBounds, which lasts until the next InitRead and turns slow reads into zeros. Writing runs
// from InitWrite to CompleteWriting and locks further blocks as it goes. In both classes m_Block
// is -1 while no lock is held.
CacheWrapReader::CacheWrapReader()
    : m_Cursor(nullptr), m_BlockStart(nullptr), m_BlockEnd(nullptr), m_Cache(nullptr), m_Block(-1), m_CacheSize(0),
      m_RangeStart(0), m_RangeEnd(0), m_OutOfBounds(false)
{
}

CacheWrapReader::~CacheWrapReader()
{
    // A reader dropped before End still returns its lock, so the cache must outlive it until then.
    if (m_Block != -1)
        m_Cache->UnlockCacheBlock(m_Block);
}

void CacheWrapReader::InitRead(CacheBase& cache, int position, int length)
{
    if (m_Block != -1)
        m_Cache->UnlockCacheBlock(m_Block);
    m_Cache = &cache;
    m_CacheSize = cache.GetCacheSize();
    m_RangeStart = position;
    // Added in 64 bits and capped, so a huge length cannot wrap to a negative range end.
    m_RangeEnd = static_cast<int>(std::min<int64_t>(static_cast<int64_t>(position) + length, INT32_MAX));
    m_OutOfBounds = false;
    m_Block = position / m_CacheSize;
    m_Cache->LockCacheBlock(m_Block, &m_BlockStart, &m_BlockEnd);
    // The first block ends at the range end when the range ends inside it.
    const int64_t blockBase = static_cast<int64_t>(m_Block) * m_CacheSize;
    // With 256-byte blocks, position 10 and length 20, the block end becomes start + 30, so a Skip
    // beyond the range takes the checked path.
    if (m_RangeEnd - blockBase < m_BlockEnd - m_BlockStart)
        m_BlockEnd = m_BlockStart + std::max<int64_t>(0, m_RangeEnd - blockBase);
    m_Cursor = m_BlockStart + (position - blockBase);
    if (m_Cursor > m_BlockEnd)
        m_Cursor = m_BlockEnd; // an empty range at the start of a short block; reads go slow
}

int CacheWrapReader::End()
{
    const int position = GetPosition();
    CheckBounds(position, 0);
    if (m_Block != -1)
        m_Cache->UnlockCacheBlock(m_Block);
    m_Block = -1;
    return position;
}

int CacheWrapReader::GetBytesLeftInRange() const
{
    return std::max(0, m_RangeEnd - GetPosition());
}

bool CacheWrapReader::CheckAvailable(int64_t size)
{
    // One failure is final for this range: later checks fail without logging again.
    if (m_OutOfBounds)
        return false;
    CheckBounds(GetPosition(), size);
    return !m_OutOfBounds;
}

void CacheWrapReader::CheckBounds(int64_t position, int64_t size)
{
    if (m_OutOfBounds)
        return;
    // Size can be as large as INT64_MAX / 2, which ReadCount passes for a negative count; adding
    // an int position still fits.
    const int64_t end = position + size;
    const char* kSuffix = "' is corrupted! Remove it and launch orvik again!\n[Position out of bounds!]";
    if (end > m_Cache->GetFileLength())
    {
        ErrorString("The file '" + m_Cache->GetPathName() + kSuffix);
        m_OutOfBounds = true;
    }
    if (end > m_RangeEnd)
    {
        ErrorString("The file '" + m_Cache->GetPathName() + kSuffix);
        m_OutOfBounds = true;
    }
    if (position < m_RangeStart)
    {
        ErrorString("The file '" + m_Cache->GetPathName() + kSuffix);
        m_OutOfBounds = true;
    }
}

void CacheWrapReader::LockBlock(int block)
{
    if (block == m_Block)
        return;
    uint8_t* start = nullptr;
    uint8_t* end = nullptr;
    // The new lock is taken before the old one is released. A failed lock needs its unlock too, so
    // m_Block is updated whatever the answer.
    m_Cache->LockCacheBlock(block, &start, &end);
    if (m_Block != -1)
        m_Cache->UnlockCacheBlock(m_Block);
    m_Block = block;
    m_BlockStart = start;
    m_BlockEnd = end;
}

void CacheWrapReader::SeekTo(int64_t position)
{
    int block = static_cast<int>(position / m_CacheSize);
    // With 256-byte blocks, position 512 becomes offset 256 of block 1. Block 2 may not exist when
    // 512 is the end of the stream.
    if (block > 0 && position == static_cast<int64_t>(block) * m_CacheSize)
        --block; // rest at the end of the block before
    LockBlock(block);
    m_Cursor = m_BlockStart + (position - static_cast<int64_t>(block) * m_CacheSize);
}

void CacheWrapReader::ReadSlow(void* destination, int size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    int64_t position = GetPosition();
    // The whole request is checked before anything is copied, so a refused read gives all zeros
    // and leaves the cursor where it was.
    CheckBounds(position, size);
    if (m_OutOfBounds)
    {
        std::memset(out, 0, static_cast<size_t>(size));
        return;
    }

    // The rest of the current block.
    const int64_t inBlock = position % m_CacheSize;
    if (inBlock != 0)
    {
        // Reading 600 bytes at position 200 with 256-byte blocks takes 56 here, 512 as two whole
        // blocks and the last 32 in the loop below.
        const int first = static_cast<int>(std::min<int64_t>(size, m_CacheSize - inBlock));
        TwoBlockCopy(out, position, first);
        out += first;
        size -= first;
        position += first;
    }

    // Whole blocks straight from the cache, bypassing the locked blocks.
    const int64_t wholeBlocks = (std::min<int64_t>(m_Cache->GetFileLength(), position + size) - position) / m_CacheSize;
    if (wholeBlocks > 0)
    {
        const int bytes = static_cast<int>(wholeBlocks * m_CacheSize);
        // DirectRead puts zeros where bytes are missing, so the destination is filled whatever it
        // answers.
        m_Cache->DirectRead(out, static_cast<int>(position), bytes);
        out += bytes;
        size -= bytes;
        position += bytes;
        // DirectRead does not move the cursor; when bytes remain, TwoBlockCopy places it instead.
        if (size == 0)
            SeekTo(position);
    }

    while (size > 0)
    {
        const int piece = std::min(size, m_CacheSize);
        TwoBlockCopy(out, position, piece);
        out += piece;
        size -= piece;
        position += piece;
    }
}

void CacheWrapReader::TwoBlockCopy(uint8_t* destination, int64_t position, int size)
{
    CheckBounds(position, size);
    if (m_OutOfBounds)
    {
        std::memset(destination, 0, static_cast<size_t>(size));
        return;
    }
    const int block = static_cast<int>(position / m_CacheSize);
    LockBlock(block);
    const int64_t offset = position - static_cast<int64_t>(block) * m_CacheSize;
    const int64_t available = std::max<int64_t>(0, (m_BlockEnd - m_BlockStart) - offset);
    const int first = static_cast<int>(std::min<int64_t>(size, available));
    std::memcpy(destination, m_BlockStart + offset, static_cast<size_t>(first));
    if (first == size)
    {
        m_Cursor = m_BlockStart + offset + size;
        return;
    }

    // The rest lies at the start of the next block.
    LockBlock(block + 1);
    const int rest = size - first;
    const int present = static_cast<int>(std::min<int64_t>(rest, m_BlockEnd - m_BlockStart));
    std::memcpy(destination + first, m_BlockStart, static_cast<size_t>(present));
    if (present < rest)
        std::memset(destination + first + present, 0, static_cast<size_t>(rest - present)); // a short cache block
    m_Cursor = m_BlockStart + rest;
}

void CacheWrapReader::Skip(int size)
{
    if (size <= m_BlockEnd - m_Cursor)
    {
        m_Cursor += size;
        return;
    }
    const int64_t position = GetPosition();
    CheckBounds(position, size);
    if (!m_OutOfBounds)
        SeekTo(position + size);
}

CacheWrapWriter::CacheWrapWriter()
    : m_Cursor(nullptr), m_BlockStart(nullptr), m_BlockEnd(nullptr), m_Block(-1), m_Cache(nullptr), m_CacheSize(0)
{
}

CacheWrapWriter::~CacheWrapWriter()
{
    if (m_Block != -1)
        m_Cache->UnlockCacheBlock(m_Block);
}

void CacheWrapWriter::InitWrite(CacheBase& cache)
{
    if (m_Block != -1)
        m_Cache->UnlockCacheBlock(m_Block);
    m_Cache = &cache;
    m_CacheSize = cache.GetCacheSize();
    m_Block = 0;
    m_Cache->LockCacheBlockForWrite(0, &m_BlockStart, &m_BlockEnd);
    m_Cursor = m_BlockStart;
}

bool CacheWrapWriter::CompleteWriting()
{
    // The position is taken while the block is held, and the lock goes back before SetFileLength,
    // which may free blocks.
    const int position = GetPosition();
    if (m_Block != -1)
        m_Cache->UnlockCacheBlock(m_Block);
    m_Block = -1;
    return m_Cache->SetFileLength(position);
}

void CacheWrapWriter::WriteSlow(const void* source, int size)
{
    const uint8_t* in = static_cast<const uint8_t*>(source);
    while (size > 0)
    {
        // A piece is no larger than a block, so what spills over fits in the next one.
        const int piece = std::min(size, m_CacheSize);
        const int fits = static_cast<int>(m_BlockEnd - m_Cursor);
        // With 10 bytes to write and 6 left, 6 go here and 4 into the next block. An exact fit
        // also moves on, leaving the cursor at the start of the next block.
        if (piece < fits)
        {
            std::memcpy(m_Cursor, in, static_cast<size_t>(piece));
            m_Cursor += piece;
        }
        else
        {
            std::memcpy(m_Cursor, in, static_cast<size_t>(fits));
            // Lock the next block before letting go of this one.
            const int previous = m_Block;
            ++m_Block;
            m_Cache->LockCacheBlockForWrite(m_Block, &m_BlockStart, &m_BlockEnd);
            m_Cache->UnlockCacheBlock(previous);
            std::memcpy(m_BlockStart, in + fits, static_cast<size_t>(piece - fits));
            m_Cursor = m_BlockStart + (piece - fits);
        }
        in += piece;
        size -= piece;
    }
}

void CacheWrapWriter::Align()
{
    static const uint8_t kZeros[4] = {0, 0, 0, 0};
    // Offset 6 needs 2 bytes; offset 8 needs none, because the outer mask turns 4 into 0. Block
    // sizes are multiples of 4, so the offset in the block aligns like the position in the stream.
    const int padding = static_cast<int>((4 - ((m_Cursor - m_BlockStart) & 3)) & 3);
    if (padding != 0)
        Write(kZeros, padding);
}
