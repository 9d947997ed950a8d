// The per-frame temporary allocator over the process-wide chunk list. Main thread only.
#include "Runtime/Utilities/TemporaryAllocator.h"

#include "Runtime/Utilities/LinearChunkAllocator.h"

#include <cstdlib>

namespace
{
void FreeTemporaryChunksAtExit()
{
    TemporaryAllocator::ReleaseBlocks(true);
}

LinearChunkAllocator* MakeTemporaryChunkList()
{
    LinearChunkAllocator* list = new LinearChunkAllocator(TemporaryAllocator::kDefaultChunkSize);
    std::atexit(FreeTemporaryChunksAtExit);
    return list;
}
} // namespace

TemporaryAllocator::TemporaryAllocator() : m_ChunkList(GetChunkList()) {}

void* TemporaryAllocator::Allocate(size_t size)
{
    return m_ChunkList.Allocate(size, kAlignment);
}

void TemporaryAllocator::ReleaseBlocks(bool freeAll)
{
    GetChunkList().ReleaseChunks(freeAll);
}

LinearChunkAllocator& TemporaryAllocator::GetChunkList()
{
    // Never destroyed: static destructors that run after the exit handler may still ask
    // for temporary memory, which then starts a fresh chunk.
    static LinearChunkAllocator* s_ChunkList = MakeTemporaryChunkList();
    return *s_ChunkList;
}
