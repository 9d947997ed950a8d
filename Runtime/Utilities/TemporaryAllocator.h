// TemporaryAllocator: per-frame scratch memory from the process-wide temporary chunk list.
// The player loop rewinds the list at the end of every frame (ReleaseBlocks(false)), so
// nothing allocated here may be kept past the end of the frame's player loop.
// Main thread only: the list takes no lock.
#pragma once

#include "Runtime/Utilities/BaseAllocator.h"

class LinearChunkAllocator;

class TemporaryAllocator : public BaseAllocator
{
public:
    enum
    {
        kDefaultChunkSize = 131072, // bytes; the chunk the per-frame rewind keeps
        // Every temporary block starts on a multiple of this: enough for pointers and
        // 64-bit values. Data that needs more asks the chunk list with its own alignment.
        kAlignment = alignof(void*),
    };

    TemporaryAllocator();

    // A bump of the chunk list; never null (a heap that cannot supply a chunk ends the process).
    void* Allocate(size_t size) override;
    void Deallocate(void*) override {} // freed with the whole list by ReleaseBlocks
    bool UseHeapInstead(size_t, size_t) override { return false; }

    // freeAll false (end of every frame): keep the first chunk, rewound, and free the rest.
    // freeAll true (process exit): free every chunk. An empty list is left as it is.
    static void ReleaseBlocks(bool freeAll);

    // The temporary chunk list: made on first use with kDefaultChunkSize; an exit handler
    // registered then frees all its memory at process exit. The object itself is never destroyed.
    static LinearChunkAllocator& GetChunkList();

private:
    LinearChunkAllocator& m_ChunkList;
};
