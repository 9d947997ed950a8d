// LinearChunkAllocator: alignment padding, chunk growth, release.
#include "Runtime/Utilities/LinearChunkAllocator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace
{
size_t OffsetInChunk(const LinearChunkAllocator& list, size_t chunk, const void* p)
{
    return static_cast<size_t>(static_cast<const char*>(p) - list.GetChunk(chunk).start);
}
} // namespace

// Chunk starts come from the heap and are 16-byte aligned, so for alignments up to 16 the
// padding depends only on the bytes already used.
TEST(LinearChunkAllocator, PadsFromTheCurrentPositionOrStartsANewChunk)
{
    const struct
    {
        size_t used, alignment, size;
        size_t chunkCount, offset; // where the block lands
    } cases[] = {
        // clang-format off
        {0, 1, 8, 1, 0},
        {1, 1, 8, 1, 1},
        {1, 2, 8, 1, 2},
        {1, 4, 8, 1, 4},
        {5, 8, 8, 1, 8},
        {9, 16, 8, 1, 16},
        {16, 16, 8, 1, 16},
        {3, 4, 0, 1, 4},
        {248, 8, 8, 1, 248},  // exact fit after no padding
        {244, 4, 12, 1, 244}, // exact fit
        {244, 8, 12, 2, 0},   // 4 bytes of padding push it over the end: new chunk, padded from its start
        {250, 1, 7, 2, 0},    // one byte short
        {0, 1, 257, 2, 0},    // larger than a chunk: a chunk of exactly its size
        // clang-format on
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "used " << c.used << " align " << c.alignment << " size " << c.size);
        LinearChunkAllocator list(256);
        if (c.used != 0)
            list.Allocate(c.used, 1);
        void* block = list.Allocate(c.size, c.alignment);

        ASSERT_EQ(c.chunkCount, list.GetChunkCount());
        size_t newest = c.chunkCount - 1;
        EXPECT_EQ(c.offset, OffsetInChunk(list, newest, block));
        EXPECT_EQ(c.offset + c.size, OffsetInChunk(list, newest, list.GetChunk(newest).current));
        EXPECT_EQ(std::max<size_t>(c.size, 256), list.GetChunk(newest).size);
        std::memset(block, 0x5A, c.size);
    }
}

// An alignment beyond the heap's cannot be met from a chunk of exactly the request's size
// unless the heap happens to align it: the chunk gets the slack instead of overrunning.
TEST(LinearChunkAllocator, OverAlignedRequestStaysInsideItsChunk)
{
    LinearChunkAllocator list(64);
    for (int i = 0; i < 16; ++i)
    {
        char* block = static_cast<char*>(list.Allocate(64, 64));
        const LinearChunkAllocator::Chunk& chunk = list.GetChunk(list.GetChunkCount() - 1);
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block) % 64);
        EXPECT_LE(block + 64, chunk.start + chunk.size);
        std::memset(block, 0x5A, 64);
    }
}

TEST(LinearChunkAllocator, ReleaseKeepsTheFirstChunkOrFreesEverything)
{
    LinearChunkAllocator list(64);
    list.ReleaseChunks(false);
    EXPECT_EQ(0u, list.GetChunkCount()); // nothing to keep: no chunk is made

    char* first = static_cast<char*>(list.Allocate(40, 8));
    list.Allocate(40, 8);
    list.Allocate(500, 8);
    ASSERT_EQ(3u, list.GetChunkCount());

    list.ReleaseChunks(false);
    ASSERT_EQ(1u, list.GetChunkCount());
    EXPECT_EQ(first, list.GetChunk(0).start);
    EXPECT_EQ(first, list.GetChunk(0).current);
    EXPECT_EQ(first, list.Allocate(8, 8));

    list.ReleaseChunks(true);
    EXPECT_EQ(0u, list.GetChunkCount());
    // A list freed entirely serves again from a new chunk, not from the freed bytes.
    char* again = static_cast<char*>(list.Allocate(8, 8));
    ASSERT_EQ(1u, list.GetChunkCount());
    EXPECT_EQ(again, list.GetChunk(0).start);
    std::memset(again, 0, 8);
}
