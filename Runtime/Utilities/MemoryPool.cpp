// Fixed-size block pools. Single-threaded per pool.
#include "Runtime/Utilities/MemoryPool.h"

#include "Runtime/Utilities/LogAssert.h"

#include <cstdlib>
#include <cstring>

namespace
{
MemoryPool::BubbleAllocFunction s_BubbleAlloc = nullptr;

// Blocks of sizes like 20 are only 4-byte aligned, so the link is copied, not dereferenced.
char* ReadLink(const char* block)
{
    char* next;
    std::memcpy(&next, block, sizeof(next));
    return next;
}

void WriteLink(char* block, char* next)
{
    std::memcpy(block, &next, sizeof(next));
}
} // namespace

MemoryPool::MemoryPool(bool allowGrowing, const char* label, size_t blockSize, size_t bubbleSize)
    : m_BlockSize(blockSize < 4 ? 4 : blockSize), m_BubbleSize(bubbleSize), m_HeadOfFreeList(nullptr)
{
    m_BlockStride = m_BlockSize < sizeof(char*) ? sizeof(char*) : m_BlockSize;
    m_BlocksPerBubble = m_BubbleSize / m_BlockStride;
    ORVIK_ASSERT(m_BlocksPerBubble > 0);
    AddBubble();
}

MemoryPool::~MemoryPool()
{
    for (char* bubble : m_Bubbles)
        std::free(bubble);
    m_Bubbles.clear();
    m_HeadOfFreeList = nullptr;
}

void* MemoryPool::AllocateSized(size_t size)
{
    if (size > m_BlockSize)
    {
        ErrorString("requested larger amount than block size!");
        return nullptr;
    }
    if (!m_HeadOfFreeList)
        AddBubble();
    char* block = m_HeadOfFreeList;
    if (!block)
        return nullptr;
    m_HeadOfFreeList = ReadLink(block);
    return block;
}

void MemoryPool::Deallocate(void* p)
{
    if (!p)
        return;
    char* block = static_cast<char*>(p);
    WriteLink(block, m_HeadOfFreeList);
    m_HeadOfFreeList = block;
}

void MemoryPool::AddBubble()
{
    // A bubble smaller than one block would hold nothing; growing it would only leak.
    if (m_BlocksPerBubble == 0)
        return;

    char* bubble = static_cast<char*>(s_BubbleAlloc ? s_BubbleAlloc(m_BubbleSize) : std::malloc(m_BubbleSize));
    if (!bubble)
    {
        ErrorString("out of memory!");
        return;
    }
    m_Bubbles.push_back(bubble);

    // Address order, the last block continuing into whatever was free before.
    char* block = bubble;
    for (size_t i = 1; i < m_BlocksPerBubble; ++i)
    {
        char* next = block + m_BlockStride;
        WriteLink(block, next);
        block = next;
    }
    WriteLink(block, m_HeadOfFreeList);
    m_HeadOfFreeList = bubble;
}

void MemoryPool::SetBubbleAllocFunction(BubbleAllocFunction function)
{
    s_BubbleAlloc = function;
}
