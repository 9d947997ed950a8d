// Bump allocation through a list of heap chunks. Single-threaded per instance.
#include "Runtime/Utilities/LinearChunkAllocator.h"

#include "Runtime/Utilities/BaseAllocator.h"
#include "Runtime/Utilities/LogAssert.h"

#include <cstdint>
#include <cstdlib>

namespace
{
size_t PaddingFor(const char* position, size_t alignment)
{
    size_t remainder = reinterpret_cast<uintptr_t>(position) % alignment;
    return remainder == 0 ? 0 : alignment - remainder;
}
} // namespace

LinearChunkAllocator::LinearChunkAllocator(size_t defaultChunkSize) : m_DefaultChunkSize(defaultChunkSize) {}

LinearChunkAllocator::~LinearChunkAllocator()
{
    ReleaseChunks(true);
}

void* LinearChunkAllocator::Allocate(size_t size, size_t alignment)
{
    ORVIK_ASSERT(alignment != 0);
    if (alignment == 0)
        alignment = 1;

    if (m_Chunks.empty())
        AddChunk(m_DefaultChunkSize);

    Chunk* chunk = &m_Chunks.back();
    size_t padding = PaddingFor(chunk->current, alignment);
    size_t remaining = chunk->size - static_cast<size_t>(chunk->current - chunk->start);
    if (padding > remaining || size > remaining - padding)
    {
        // A chunk exactly `size` long only holds the block when its start needs no padding,
        // which the heap guarantees up to its own alignment.
        size_t slack = alignment > kHeapAlignment ? alignment - 1 : 0;
        if (size > SIZE_MAX - slack)
            FatalOutOfMemory(size, "LinearChunkAllocator");
        size_t needed = size + slack;
        AddChunk(needed > m_DefaultChunkSize ? needed : m_DefaultChunkSize);
        chunk = &m_Chunks.back();
        padding = PaddingFor(chunk->current, alignment);
    }

    char* block = chunk->current + padding;
    chunk->current = block + size;
    return block;
}

void LinearChunkAllocator::ReleaseChunks(bool freeAll)
{
    if (m_Chunks.empty())
        return;

    size_t firstFreed = freeAll ? 0 : 1;
    for (size_t i = firstFreed; i < m_Chunks.size(); ++i)
        std::free(m_Chunks[i].start);

    if (freeAll)
    {
        // Records too: a later Allocate must not find a chunk whose bytes are gone.
        std::vector<Chunk>().swap(m_Chunks);
        return;
    }
    m_Chunks.resize(1);
    m_Chunks[0].current = m_Chunks[0].start;
}

void LinearChunkAllocator::AddChunk(size_t size)
{
    // malloc(0) may answer null; a zero default still needs a distinct, freeable chunk.
    char* bytes = static_cast<char*>(std::malloc(size != 0 ? size : 1));
    if (!bytes)
        FatalOutOfMemory(size, "LinearChunkAllocator");
    Chunk chunk = {bytes, bytes, size};
    m_Chunks.push_back(chunk);
}
