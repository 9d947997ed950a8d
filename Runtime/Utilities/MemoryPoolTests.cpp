// MemoryPool and the shared node pools: sizes, refusal, LIFO reuse, growth, out of memory.
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/MemoryPoolAllocator.h"

#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
int s_BubblesBeforeFailure = 0;
void* FailingBubbleAlloc(size_t size)
{
    if (s_BubblesBeforeFailure == 0)
        return nullptr;
    --s_BubblesBeforeFailure;
    return std::malloc(size);
}

// Checks the exact lines the pool logged through the engine log.
class MemoryPoolTest : public testing::Test
{
protected:
    void TearDown() override { MemoryPool::SetBubbleAllocFunction(nullptr); }

    LogCapture m_Log;
};
} // namespace

TEST_F(MemoryPoolTest, BlockSizeIsAtLeastFourAndBoundsTheRequest)
{
    const struct
    {
        size_t given, blockSize;
    } cases[] = {{0, 4}, {1, 4}, {3, 4}, {4, 4}, {5, 5}, {16, 16}, {20, 20}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.given);
        MemoryPool pool(true, "test", c.given, 256);
        EXPECT_EQ(c.blockSize, pool.GetBlockSize());

        void* exact = pool.AllocateSized(c.blockSize);
        ASSERT_NE(nullptr, exact);
        std::memset(exact, 0xAB, c.blockSize);
        EXPECT_TRUE(m_Log.Take().empty());

        EXPECT_EQ(nullptr, pool.AllocateSized(c.blockSize + 1));
        EXPECT_EQ(std::vector<std::string>{"requested larger amount than block size!"}, m_Log.Take());
    }
}

TEST_F(MemoryPoolTest, GivenBackBlockIsHandedOutFirst)
{
    MemoryPool pool(true, "test", 16, 1024);
    char* a = static_cast<char*>(pool.Allocate());
    char* b = static_cast<char*>(pool.Allocate());
    char* c = static_cast<char*>(pool.Allocate());
    // A fresh bubble hands out its blocks in address order.
    EXPECT_EQ(a + 16, b);
    EXPECT_EQ(b + 16, c);

    pool.Deallocate(b);
    EXPECT_EQ(b, pool.Allocate());

    pool.Deallocate(a);
    pool.Deallocate(nullptr); // ignored: must not become the head
    pool.Deallocate(c);
    EXPECT_EQ(c, pool.Allocate());
    EXPECT_EQ(a, pool.Allocate());
    EXPECT_EQ(c + 16, pool.Allocate());
    EXPECT_EQ(1u, pool.GetBubbleCount());
}

// Fills every block of several bubbles with its own byte and reads them all back: catches
// blocks that overlap each other, the free-list link or the end of a bubble.
TEST_F(MemoryPoolTest, GrowsByBubblesOfDisjointBlocks)
{
    const struct
    {
        size_t blockSize, blocksPerBubble;
    } cases[] = {
        {4, 8}, // the free-list link is pointer-sized, so 4-byte blocks sit 8 bytes apart
        {16, 4},
        {20, 3},
        {56, 1},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.blockSize);
        MemoryPool pool(true, "test", c.blockSize, 64);
        EXPECT_EQ(c.blocksPerBubble, pool.GetBlocksPerBubble());

        std::vector<unsigned char*> blocks;
        for (size_t i = 0; i < c.blocksPerBubble * 3; ++i)
        {
            unsigned char* block = static_cast<unsigned char*>(pool.Allocate());
            ASSERT_NE(nullptr, block);
            std::memset(block, static_cast<int>(i + 1), c.blockSize);
            blocks.push_back(block);
        }
        EXPECT_EQ(3u, pool.GetBubbleCount());
        for (size_t i = 0; i < blocks.size(); ++i)
            for (size_t j = 0; j < c.blockSize; ++j)
                ASSERT_EQ(i + 1, blocks[i][j]) << "block " << i << " byte " << j;
    }
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST_F(MemoryPoolTest, BubbleThatCannotBeAllocatedLogsAndAnswersNull)
{
    MemoryPool::SetBubbleAllocFunction(FailingBubbleAlloc);

    s_BubblesBeforeFailure = 0;
    MemoryPool starved(true, "test", 16, 64);
    EXPECT_EQ(std::vector<std::string>{"out of memory!"}, m_Log.Take());
    EXPECT_EQ(nullptr, starved.Allocate());
    EXPECT_EQ(std::vector<std::string>{"out of memory!"}, m_Log.Take());
    EXPECT_EQ(0u, starved.GetBubbleCount());

    s_BubblesBeforeFailure = 1;
    MemoryPool pool(true, "test", 32, 64); // two blocks
    void* first = pool.Allocate();
    void* second = pool.Allocate();
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(nullptr, pool.Allocate());
    EXPECT_EQ(std::vector<std::string>{"out of memory!"}, m_Log.Take());

    // The failed growth left the free list intact: a block given back is served again,
    // and growth resumes once the heap can supply bubbles.
    pool.Deallocate(second);
    EXPECT_EQ(second, pool.Allocate());
    MemoryPool::SetBubbleAllocFunction(nullptr);
    EXPECT_NE(nullptr, pool.Allocate());
    EXPECT_EQ(2u, pool.GetBubbleCount());
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST(NodeMemoryPool, PicksTheSmallestPoolThatHoldsAndAlignsTheNode)
{
    const struct
    {
        size_t size, alignment, blockSize; // 0: no pool, the heap serves it
    } cases[] = {
        // clang-format off
        {1, 1, 16},
        {16, 8, 16},
        {16, 16, 16},
        {17, 4, 20},
        {20, 4, 20},
        {20, 8, 56}, // 20-byte blocks are only 4-byte aligned
        {24, 8, 56},
        {56, 8, 56},
        {57, 1, 0},
        {24, 16, 0},
        {8, 32, 0},  // beyond what the heap aligns bubbles to
        // clang-format on
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.size << " bytes at " << c.alignment);
        MemoryPool* pool = GetNodeMemoryPool(c.size, c.alignment);
        if (c.blockSize == 0)
        {
            EXPECT_EQ(nullptr, pool);
            continue;
        }
        ASSERT_NE(nullptr, pool);
        EXPECT_EQ(c.blockSize, pool->GetBlockSize());
        EXPECT_EQ(32768u, pool->GetBubbleSize());
        EXPECT_EQ(pool, GetNodeMemoryPool(c.size, c.alignment));
    }
}

// Differential against a map on the plain heap: insertions and erasures that reuse freed
// nodes must keep every value intact.
TEST(NodeMemoryPool, MapOnPoolNodesMatchesHeapMap)
{
    typedef std::map<int, int, std::less<int>, MemoryPoolAllocator<std::pair<const int, int>>> PoolMap;
    PoolMap pooled;
    std::map<int, int> reference;
    uint32_t seed = 12345;
    for (int step = 0; step < 20000; ++step)
    {
        seed = seed * 1664525u + 1013904223u;
        int key = static_cast<int>((seed >> 8) % 3000);
        if ((seed >> 4) & 1)
        {
            pooled[key] = step;
            reference[key] = step;
        }
        else
        {
            pooled.erase(key);
            reference.erase(key);
        }
    }
    ASSERT_EQ(reference.size(), pooled.size());
    EXPECT_TRUE(std::equal(reference.begin(), reference.end(), pooled.begin()));
}
