// BlockMemoryCacher. See BlockMemoryCacher.h.
#include "Runtime/Serialize/BlockMemoryCacher.h"

#include "Runtime/Utilities/BaseAllocator.h"

#include <algorithm>
#include <cstring>

// Keeps a byte stream in separately allocated blocks behind a table of pointers. A writer locks
// blocks for write, which grows the table but not m_Length; SetFileLength then makes the bytes
// readable through LockCacheBlock and DirectRead. Growing moves only the table, so pointers into
// locked blocks stay valid. Shrinking frees blocks, so those past the new end must no longer be in
// use.
BlockMemoryCacher::BlockMemoryCacher(BaseAllocator& allocator)
    : m_Allocator(allocator), m_Blocks(nullptr), m_BlockCount(0), m_TableCapacity(kInitialTableCapacity), m_Length(0),
      m_LockCount(0)
{
    m_Blocks = static_cast<uint8_t**>(m_Allocator.Allocate(sizeof(uint8_t*) * m_TableCapacity));
}

BlockMemoryCacher::~BlockMemoryCacher()
{
    ResizeBlockTable(0);
    m_Allocator.Deallocate(m_Blocks);
}

void BlockMemoryCacher::ResizeBlockTable(int count)
{
    for (int i = m_BlockCount - 1; i >= count; --i)
        m_Allocator.Deallocate(m_Blocks[i]);
    if (count > m_TableCapacity)
    {
        int capacity = m_TableCapacity;
        // Doubling from 256, a request for 600 blocks gives 1024 entries.
        while (capacity < count)
            capacity *= 2;
        uint8_t** table = static_cast<uint8_t**>(m_Allocator.Allocate(sizeof(uint8_t*) * capacity));
        std::memcpy(table, m_Blocks, sizeof(uint8_t*) * std::min(m_BlockCount, count));
        m_Allocator.Deallocate(m_Blocks);
        m_Blocks = table;
        m_TableCapacity = capacity;
    }
    for (int i = m_BlockCount; i < count; ++i)
        m_Blocks[i] = static_cast<uint8_t*>(m_Allocator.Allocate(kBlockSize));
    m_BlockCount = count;
}

bool BlockMemoryCacher::LockCacheBlock(int block, uint8_t** start, uint8_t** end)
{
    // Counted before the range test, because a failed lock is also paired with an unlock.
    ++m_LockCount;
    const int64_t begin = static_cast<int64_t>(block) * kBlockSize;
    // A block can exist yet hold no stream bytes: with length 256 the table has two blocks, but
    // block 1 begins at 256 and is refused.
    if (block < 0 || block >= m_BlockCount || begin >= m_Length)
    {
        *start = *end = nullptr;
        return false;
    }
    *start = m_Blocks[block];
    *end = *start + std::min<int64_t>(kBlockSize, m_Length - begin);
    return true;
}

void BlockMemoryCacher::LockCacheBlockForWrite(int block, uint8_t** start, uint8_t** end)
{
    ++m_LockCount;
    if (block >= m_BlockCount)
        ResizeBlockTable(block + 1);
    *start = m_Blocks[block];
    *end = *start + kBlockSize;
}

bool BlockMemoryCacher::SetFileLength(int length)
{
    m_Length = std::max(length, 0);
    ResizeBlockTable(m_Length / kBlockSize + 1);
    return true;
}

bool BlockMemoryCacher::DirectRead(void* destination, int position, int size)
{
    uint8_t* out = static_cast<uint8_t*>(destination);
    bool complete = true;
    for (int i = 0; i < size; ++i)
    {
        const int64_t at = static_cast<int64_t>(position) + i;
        if (at < 0 || at >= m_Length)
        {
            out[i] = 0;
            complete = false;
            continue;
        }
        // Copy the rest of this block in one go.
        const int block = static_cast<int>(at / kBlockSize);
        const int offset = static_cast<int>(at % kBlockSize);
        // Limited by the block, the stream and the request: 100 bytes at position 200 of a
        // 1000-byte stream copy as 56, then 44.
        const int count =
            static_cast<int>(std::min<int64_t>({kBlockSize - offset, m_Length - at, static_cast<int64_t>(size - i)}));
        std::memcpy(out + i, m_Blocks[block] + offset, count);
        // The loop's own ++i supplies the last step.
        i += count - 1;
    }
    return complete;
}
