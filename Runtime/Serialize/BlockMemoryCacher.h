// BlockMemoryCacher: an in-memory stream of 256-byte blocks taken from an allocator, for the
// write-then-read copies of cloning. Blocks are kept while the stream shrinks and grows again
// only as far as the block table reaches, so one stream serves every object of a clone.
//
// Threads: the thread that owns its allocator (the temporary allocator: main thread only).
#pragma once

#include "Runtime/Serialize/CacheBase.h"

#include <cstdint>

class BaseAllocator;

class BlockMemoryCacher : public CacheBase
{
public:
    static constexpr int kBlockSize = 256;
    static constexpr int kInitialTableCapacity = 256;

    // The allocator supplies the blocks and the block table and must outlive the stream.
    explicit BlockMemoryCacher(BaseAllocator& allocator);
    // Gives every block back, the last first, then the table.
    ~BlockMemoryCacher() override;
    BlockMemoryCacher(const BlockMemoryCacher&) = delete;
    BlockMemoryCacher& operator=(const BlockMemoryCacher&) = delete;

    // [block, block + min(256, length - index * 256)); false, with start == end, outside the
    // stream.
    bool LockCacheBlock(int block, uint8_t** start, uint8_t** end) override;
    // The whole block, the table first growing to hold it.
    void LockCacheBlockForWrite(int block, uint8_t** start, uint8_t** end) override;
    void UnlockCacheBlock(int block) override { --m_LockCount; }
    // The length, and the table resized to length / 256 + 1 blocks; true.
    bool SetFileLength(int length) override;
    int GetFileLength() const override { return m_Length; }
    // Copies across blocks; false, with zeros, for bytes outside the stream.
    bool DirectRead(void* destination, int position, int size) override;
    int GetCacheSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "MemoryStream"; }

    int GetBlockCount() const { return m_BlockCount; }
    int GetLockCount() const { return m_LockCount; }

private:
    // Blocks past `count` go back to the allocator (last first); new ones are taken.
    void ResizeBlockTable(int count);

    BaseAllocator& m_Allocator;
    uint8_t** m_Blocks;
    int m_BlockCount;
    int m_TableCapacity;
    int m_Length;
    int m_LockCount;
};
