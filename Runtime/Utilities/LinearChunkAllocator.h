// LinearChunkAllocator: scratch memory served by bumping a position through heap chunks,
// released only all at once. The process-wide temporary chunk list is one of these
// (see TemporaryAllocator); short-lived scratch users make local ones.
// No lock: an instance belongs to one thread at a time (the temporary list to the main thread).
#pragma once

#include <cstddef>
#include <vector>

class LinearChunkAllocator
{
public:
    struct Chunk
    {
        char* start;
        char* current; // next free byte; start <= current <= start + size
        size_t size;   // bytes
    };

    explicit LinearChunkAllocator(size_t defaultChunkSize);
    ~LinearChunkAllocator(); // frees every chunk
    LinearChunkAllocator(const LinearChunkAllocator&) = delete;
    LinearChunkAllocator& operator=(const LinearChunkAllocator&) = delete;

    // A block of `size` bytes whose address is a multiple of `alignment` (any value >= 1;
    // 0 is treated as 1). Served from the newest chunk after padding its position up to the
    // alignment; a request that does not fit there gets a new chunk of
    // max(size, default chunk size) bytes, padded from that chunk's own start. Never answers
    // null: a heap that cannot supply a chunk ends the process (FatalOutOfMemory).
    // Alignments above the heap's own (16) widen that new chunk by alignment - 1 bytes.
    void* Allocate(size_t size, size_t alignment);

    // freeAll false: keep the first chunk rewound to its start, free every later one.
    // freeAll true: free every chunk and the chunk records. An empty list is left as it is.
    // Every block handed out before is invalid afterwards.
    void ReleaseChunks(bool freeAll);

    size_t GetDefaultChunkSize() const { return m_DefaultChunkSize; }
    size_t GetChunkCount() const { return m_Chunks.size(); }
    const Chunk& GetChunk(size_t index) const { return m_Chunks[index]; } // oldest first

private:
    void AddChunk(size_t size);

    std::vector<Chunk> m_Chunks; // oldest first
    size_t m_DefaultChunkSize;
};
