// MemoryPool: fixed-size blocks carved out of heap "bubbles", kept on a LIFO free list.
// Memory only grows: blocks go back to the free list, bubbles go back to the heap only
// when the pool is destroyed.
// No lock: a pool belongs to one thread (the engine's pools to the main thread).
#pragma once

#include <cstddef>
#include <vector>

class MemoryPool
{
public:
    // blockSize: bytes per block, raised to at least 4. bubbleSize: bytes per heap bubble;
    // the first bubble is allocated here. The grow flag and the label are not kept (pools
    // always grow).
    MemoryPool(bool allowGrowing, const char* label, size_t blockSize, size_t bubbleSize);
    ~MemoryPool(); // frees every bubble; blocks still handed out become invalid
    MemoryPool(const MemoryPool&) = delete;
    MemoryPool& operator=(const MemoryPool&) = delete;

    // One block; null (after logging "out of memory!") when a needed bubble cannot be allocated.
    void* Allocate() { return AllocateSized(m_BlockSize); }
    // As Allocate for size <= block size; larger requests log
    // "requested larger amount than block size!" and answer null.
    void* AllocateSized(size_t size);
    // Pushes a block of this pool back on the free list; null is ignored.
    void Deallocate(void* p);

    size_t GetBlockSize() const { return m_BlockSize; }
    size_t GetBubbleSize() const { return m_BubbleSize; }
    size_t GetBlocksPerBubble() const { return m_BlocksPerBubble; }
    size_t GetBubbleCount() const { return m_Bubbles.size(); }

    // Where bubbles come from (default: malloc). The function must answer memory that
    // free() releases, or null. For tests of the out-of-memory path; null restores malloc.
    typedef void* (*BubbleAllocFunction)(size_t size);
    static void SetBubbleAllocFunction(BubbleAllocFunction function);

private:
    void AddBubble();

    size_t m_BlockSize;       // bytes, >= 4
    size_t m_BubbleSize;      // bytes per bubble
    size_t m_BlocksPerBubble; // m_BubbleSize / m_BlockStride
    std::vector<char*> m_Bubbles;
    char* m_HeadOfFreeList; // a free block's first pointer-sized bytes hold the next free block

    // Distance between blocks: the block size, but never less than the free-list link.
    // Blocks sit at bubble start + i * stride, so a block is aligned to the largest power
    // of two dividing the stride (at most 16, the heap's alignment).
    size_t m_BlockStride;
};
