// TemporaryAllocator over the process-wide chunk list: chunk sizes and the per-frame rewind.
#include "Runtime/Utilities/TemporaryAllocator.h"

#include "Runtime/Utilities/LinearChunkAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace
{
// Every test starts and ends with an empty global list.
class TemporaryAllocatorTest : public testing::Test
{
protected:
    void SetUp() override { TemporaryAllocator::ReleaseBlocks(true); }
    void TearDown() override { TemporaryAllocator::ReleaseBlocks(true); }

    const LinearChunkAllocator& List() const { return TemporaryAllocator::GetChunkList(); }
    size_t ChunkSize(size_t index) const { return List().GetChunk(index).size; }

    TemporaryAllocator m_Allocator;
};
} // namespace

TEST_F(TemporaryAllocatorTest, LargeRequestGetsAChunkOfExactlyItsSize)
{
    m_Allocator.Allocate(16);
    void* large = m_Allocator.Allocate(131073);
    ASSERT_EQ(2u, List().GetChunkCount());
    EXPECT_EQ(131073u, ChunkSize(1));
    EXPECT_EQ(List().GetChunk(1).start, large);
    std::memset(large, 0, 131073);

    // The large chunk is full: the next small request starts a new default chunk.
    void* small = m_Allocator.Allocate(16);
    ASSERT_EQ(3u, List().GetChunkCount());
    EXPECT_EQ(131072u, ChunkSize(2));
    EXPECT_EQ(List().GetChunk(2).start, small);
}

TEST_F(TemporaryAllocatorTest, FirstRequestOfAnEmptyListMakesTheDefaultChunkFirst)
{
    m_Allocator.Allocate(200000);
    ASSERT_EQ(2u, List().GetChunkCount());
    EXPECT_EQ(131072u, ChunkSize(0)); // the chunk the rewind keeps is always a default one
    EXPECT_EQ(200000u, ChunkSize(1));
}

TEST_F(TemporaryAllocatorTest, FrameRewindKeepsOnlyTheFirstChunk)
{
    TemporaryAllocator::ReleaseBlocks(false);
    EXPECT_EQ(0u, List().GetChunkCount());

    char* first = static_cast<char*>(m_Allocator.Allocate(1));
    // Temporary blocks are pointer-aligned.
    for (size_t size : {3, 5, 8, 70000, 70000, 300000})
        EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(m_Allocator.Allocate(size)) % alignof(void*)) << size;
    ASSERT_EQ(3u, List().GetChunkCount());

    TemporaryAllocator::ReleaseBlocks(false);
    ASSERT_EQ(1u, List().GetChunkCount());
    EXPECT_EQ(first, List().GetChunk(0).start);
    EXPECT_EQ(first, List().GetChunk(0).current);
    EXPECT_EQ(131072u, ChunkSize(0));

    // A frame that used no temporary memory changes nothing.
    TemporaryAllocator::ReleaseBlocks(false);
    ASSERT_EQ(1u, List().GetChunkCount());
    EXPECT_EQ(first, List().GetChunk(0).current);

    // The next frame reuses the kept chunk from its start.
    EXPECT_EQ(first, m_Allocator.Allocate(64));

    TemporaryAllocator::ReleaseBlocks(true);
    EXPECT_EQ(0u, List().GetChunkCount());
}
