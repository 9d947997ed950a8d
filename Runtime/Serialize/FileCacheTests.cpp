// Block caches: eviction order, the open-file table, block lengths, reads across block
// boundaries and zero-filled failed reads. Main thread.
#include "Runtime/Serialize/FileCache.h"

#include "Runtime/Utilities/PathNameUtility.h"
#include "tests/LogCapture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>
#include <vector>

namespace
{
// The first term repeats every 256 bytes, which is a divisor of the 16384-byte block size; the
// second makes equal offsets in different blocks differ. Position 0 gives 0 and position 16384
// gives 65, so data from the wrong block shows up in a comparison.
uint8_t PatternByte(int position)
{
    return static_cast<uint8_t>(position * 7 + position / 251);
}

std::vector<uint8_t> Pattern(int length)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(length));
    for (int i = 0; i < length; ++i)
        bytes[static_cast<size_t>(i)] = PatternByte(i);
    return bytes;
}

class FileCacheTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name into this array, so it must be a writable copy and not a
        // pointer to the literal.
        char pattern[] = "/tmp/orvik-filecache-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Folder = pattern;
    }
    void TearDown() override
    {
        std::string command = "rm -rf '" + m_Folder + "'";
        EXPECT_EQ(0, std::system(command.c_str()));
    }

    std::string WritePattern(const std::string& name, int length)
    {
        std::string path = JoinPath(m_Folder, name);
        std::vector<uint8_t> bytes = Pattern(length);
        EXPECT_TRUE(WriteBytesToFile(bytes.data(), length, path));
        return path;
    }

    std::string m_Folder;
    // Each Take hands over the messages logged since the one before, so a test can check one step
    // at a time and end by asserting that nothing else was logged.
    LogCapture m_Log;
};

// Locks and unlocks at once: the block is then only kept for its last use.
void Touch(CacheBase& cache, int block)
{
    uint8_t* start;
    uint8_t* end;
    cache.LockCacheBlock(block, &start, &end);
    cache.UnlockCacheBlock(block);
}
} // namespace

TEST_F(FileCacheTest, EvictsTheLeastRecentlyUsedUnlockedBlock)
{
    // 80 bytes in 16-byte blocks are blocks 0 to 4, of which two may be held.
    FileCacherRead cache(WritePattern("f", 80), 16, 2);
    uint8_t* start;
    uint8_t* end;

    // Block 0 stays locked: loading block 2 evicts block 1.
    ASSERT_TRUE(cache.LockCacheBlock(0, &start, &end));
    Touch(cache, 1);
    Touch(cache, 2);
    EXPECT_TRUE(cache.IsBlockHeld(0));
    EXPECT_FALSE(cache.IsBlockHeld(1));
    EXPECT_TRUE(cache.IsBlockHeld(2));
    cache.UnlockCacheBlock(0);

    // Block 0 used after block 2: block 3 replaces block 2.
    Touch(cache, 0);
    // Block 2 was last locked before block 0, so it has the smaller m_LastUse and goes, although
    // it was loaded later than block 0.
    Touch(cache, 3);
    EXPECT_TRUE(cache.IsBlockHeld(0));
    EXPECT_FALSE(cache.IsBlockHeld(2));
    EXPECT_TRUE(cache.IsBlockHeld(3));
}

TEST_F(FileCacheTest, AllBlocksLockedGrowsByOneAndShrinksOnTheNextUnlock)
{
    FileCacherRead cache(WritePattern("f", 80), 16, 2);
    uint8_t* start;
    uint8_t* end;
    cache.LockCacheBlock(0, &start, &end);
    cache.LockCacheBlock(1, &start, &end);
    // The cache is full and both blocks are locked, so EvictOne finds no victim and a third block
    // is added.
    cache.LockCacheBlock(2, &start, &end);
    EXPECT_EQ(3, cache.GetHeldBlockCount());

    // A second lock of block 2: its first unlock leaves it locked, nothing shrinks.
    cache.LockCacheBlock(2, &start, &end);
    cache.UnlockCacheBlock(2);
    EXPECT_EQ(3, cache.GetHeldBlockCount());
    // The last lock of block 2 ends with three blocks held. Block 2 is the most recently used, yet
    // it is the one evicted, because blocks 0 and 1 are still locked.
    cache.UnlockCacheBlock(2);
    EXPECT_EQ(2, cache.GetHeldBlockCount());
    EXPECT_TRUE(cache.IsBlockHeld(0));
    EXPECT_TRUE(cache.IsBlockHeld(1));
    cache.UnlockCacheBlock(0);
    cache.UnlockCacheBlock(1);
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST_F(FileCacheTest, BlocksHoldTheFileBytesAndTheLastBlockIsShort)
{
    FileCacherRead cache(WritePattern("f", 20000), 16384, 2);
    EXPECT_EQ(20000, cache.GetFileLength());
    EXPECT_EQ(16384, cache.GetCacheSize());
    EXPECT_EQ(JoinPath(m_Folder, "f"), cache.GetPathName());

    uint8_t* start;
    uint8_t* end;
    ASSERT_TRUE(cache.LockCacheBlock(1, &start, &end));
    // 20000 - 16384 = 3616 bytes are left for the second block.
    ASSERT_EQ(3616, end - start);
    EXPECT_EQ(0, std::memcmp(start, Pattern(20000).data() + 16384, 3616));
    cache.UnlockCacheBlock(1);

    // Past the end: an empty block that answers false.
    EXPECT_FALSE(cache.LockCacheBlock(2, &start, &end));
    EXPECT_EQ(start, end);
    // The refused lock was counted too; without this unlock the block would stay locked and could
    // not be evicted.
    cache.UnlockCacheBlock(2);
    EXPECT_FALSE(cache.LockCacheBlock(-1, &start, &end));
    EXPECT_EQ(start, end);
    cache.UnlockCacheBlock(-1);
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST_F(FileCacheTest, ReadFileCacheCopiesRangesAcrossBlocksOfEitherCache)
{
    // The memory cache's blocks are 102400 bytes: a stream of three blocks.
    const int length = 2 * MemoryCacherReadBlocks::kBlockSize + 1000;
    const std::vector<uint8_t> expected = Pattern(length);
    // Every block has its full size, the last one too; only its first 1000 bytes belong to the
    // stream of 205800.
    std::vector<std::vector<uint8_t>> storage(3, std::vector<uint8_t>(MemoryCacherReadBlocks::kBlockSize));
    std::vector<uint8_t*> blocks;
    for (size_t b = 0; b < storage.size(); ++b)
    {
        std::copy(expected.begin() + b * MemoryCacherReadBlocks::kBlockSize,
                  expected.begin() + std::min<size_t>(length, (b + 1) * MemoryCacherReadBlocks::kBlockSize),
                  storage[b].begin());
        blocks.push_back(storage[b].data());
    }
    MemoryCacherReadBlocks memory(blocks, length);
    FileCacherRead file(WritePattern("f", length), 16384, 2);

    struct Range
    {
        int position, size;
        bool inside;
    };
    // Chosen around the block edges: 16380 with size 8 takes 4 bytes from each side of the file
    // cache's first edge, and 102390 with size 20 takes 10 from each side of the memory cache's.
    // The range at length - 4 with size 5 runs one byte past the end, and an empty range inside
    // the stream succeeds.
    const Range ranges[] = {
        {0, 12, true},      {16380, 8, true},      {16384, 16384, true}, {100, 60000, true},
        {102390, 20, true}, {length - 5, 5, true}, {0, length, true},    {length - 4, 5, false},
        {-1, 4, false},     {length, 1, false},    {5, 0, true},
    };
    // The casts give both list elements the same type, which the loop needs to deduce the list.
    for (CacheBase* cache : {static_cast<CacheBase*>(&memory), static_cast<CacheBase*>(&file)})
    {
        for (const Range& range : ranges)
        {
            SCOPED_TRACE(cache->GetPathName() + " at " + std::to_string(range.position) + " size " +
                         std::to_string(range.size));
            // At least one byte, so that out[0] exists for the empty range. The 0xEE filler tells
            // an untouched buffer from one that was zeroed.
            std::vector<uint8_t> out(static_cast<size_t>(std::max(range.size, 1)), 0xEE);
            EXPECT_EQ(range.inside, ReadFileCache(*cache, out.data(), range.position, range.size));
            if (range.inside && range.size > 0)
            {
                EXPECT_EQ(0, std::memcmp(out.data(), expected.data() + range.position, range.size));
            }
            if (!range.inside)
            {
                EXPECT_EQ(0xEE, out[0]) << "a refused range touches nothing";
            }
        }
        std::vector<uint8_t> direct(50000);
        // Bytes 90000 to 139999 cross the memory cache's edge at 102400. The file cache reads them
        // straight from disk, the memory cache through ReadFileCache.
        EXPECT_TRUE(cache->DirectRead(direct.data(), 90000, 50000));
        EXPECT_EQ(0, std::memcmp(direct.data(), expected.data() + 90000, 50000));
    }
    EXPECT_EQ("none", memory.GetPathName());
    std::vector<uint8_t> outside(8, 0xEE);
    // Four of the eight bytes lie inside the stream, yet all eight come back as zeros: DirectRead
    // clears the whole range once ReadFileCache has refused it, where ReadFileCache alone leaves
    // the buffer as it was.
    EXPECT_FALSE(memory.DirectRead(outside.data(), length - 4, 8));
    EXPECT_EQ(std::vector<uint8_t>(8, 0), outside);
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST_F(FileCacheTest, MemoryBlocksAreCutToTheStreamLength)
{
    std::vector<uint8_t> a(MemoryCacherReadBlocks::kBlockSize), b(MemoryCacherReadBlocks::kBlockSize);
    uint8_t* start;
    uint8_t* end;

    // A length of exactly one block: block 1 would start at 102400, which is not below the length,
    // so it is refused.
    MemoryCacherReadBlocks one({a.data()}, 102400);
    ASSERT_TRUE(one.LockCacheBlock(0, &start, &end));
    EXPECT_EQ(a.data(), start);
    EXPECT_EQ(102400, end - start);
    EXPECT_FALSE(one.LockCacheBlock(1, &start, &end));

    // One byte more makes block 1 valid with a single byte.
    MemoryCacherReadBlocks two({a.data(), b.data()}, 102401);
    ASSERT_TRUE(two.LockCacheBlock(1, &start, &end));
    EXPECT_EQ(b.data(), start);
    EXPECT_EQ(1, end - start);
    EXPECT_FALSE(two.SetFileLength(5));
    EXPECT_EQ(102401, two.GetFileLength());
}

TEST_F(FileCacheTest, ABlockTheFileCannotFillIsZeroFilledAndFails)
{
    const std::string path = WritePattern("f", 64);
    FileCacherRead cache(path, 16, 2);
    // The file shrinks to 40 bytes after it was measured.
    ASSERT_EQ(0, truncate(path.c_str(), 40));

    uint8_t* start;
    uint8_t* end;
    // Block 2 covers bytes 32 to 47, and the file now ends at 40. The block keeps its 16 bytes,
    // since its length follows the size measured at construction: 8 from the file, then 8 zeros.
    EXPECT_FALSE(cache.LockCacheBlock(2, &start, &end));
    ASSERT_EQ(16, end - start);
    EXPECT_EQ(0, std::memcmp(start, Pattern(64).data() + 32, 8));
    for (int i = 8; i < 16; ++i)
        EXPECT_EQ(0, start[i]) << i;
    cache.UnlockCacheBlock(2);
    // Still held: every lock of it keeps failing.
    EXPECT_FALSE(cache.LockCacheBlock(2, &start, &end));
    cache.UnlockCacheBlock(2);

    std::vector<uint8_t> out(32, 0xEE);
    // Bytes 24 to 47 take 8 from block 1 and 16 from block 2. The failed lock makes the answer
    // false, but the copy is still made: 16 file bytes, then the 8 zeros of block 2.
    EXPECT_FALSE(ReadFileCache(cache, out.data(), 24, 24));
    EXPECT_EQ(0, std::memcmp(out.data(), Pattern(64).data() + 24, 16));
    EXPECT_EQ(std::vector<uint8_t>(8, 0), std::vector<uint8_t>(out.begin() + 16, out.begin() + 24));

    // DirectRead inside the measured length but past the shrunken file.
    std::vector<uint8_t> direct(24, 0xEE);
    // 32 + 24 = 56 is within the measured 64, so no assertion is logged; the file supplies 8 bytes
    // and the other 16 are zeroed.
    EXPECT_FALSE(cache.DirectRead(direct.data(), 32, 24));
    EXPECT_EQ(0, std::memcmp(direct.data(), Pattern(64).data() + 32, 8));
    EXPECT_EQ(std::vector<uint8_t>(16, 0), std::vector<uint8_t>(direct.begin() + 8, direct.end()));
    EXPECT_TRUE(m_Log.Take().empty());
    // Past the measured length: the assertion, and still a read.
    std::vector<uint8_t> pastEnd(8, 0xEE);
    // Only 4 of the measured bytes follow position 60, so the size of 8 logs the assertion. The
    // file ends at 40, so nothing is read.
    EXPECT_FALSE(cache.DirectRead(pastEnd.data(), 60, 8));
    EXPECT_EQ(std::vector<std::string>{"m_FileSize - position < size"}, m_Log.Take());
    EXPECT_EQ(std::vector<uint8_t>(8, 0), pastEnd);
}

TEST_F(FileCacheTest, AFileThatCannotBeOpenedLogsOnceAndReadsZeros)
{
    const std::string path = WritePattern("f", 32);
    FileCacherRead cache(path, 16, 2);
    // Removed after the constructor measured it: the length stays 32, so the lock does try to open
    // the file.
    ASSERT_EQ(0, unlink(path.c_str()));

    uint8_t* start;
    uint8_t* end;
    EXPECT_FALSE(cache.LockCacheBlock(0, &start, &end));
    EXPECT_EQ(std::vector<uint8_t>(16, 0), std::vector<uint8_t>(start, end));
    cache.UnlockCacheBlock(0);
    EXPECT_EQ(std::vector<std::string>{"Could not open file " + path + " for read"}, m_Log.Take());

    // The failed open left no dead handle in the table: the next load tries again.
    WritePattern("f", 32);
    // Block 1 and not block 0, which is still held as incomplete and would answer false without
    // another read.
    EXPECT_TRUE(cache.LockCacheBlock(1, &start, &end));
    EXPECT_EQ(0, std::memcmp(start, Pattern(32).data() + 16, 16));
    cache.UnlockCacheBlock(1);
    EXPECT_TRUE(m_Log.Take().empty());

    // A file missing at construction reads as length 0.
    FileCacherRead missing(JoinPath(m_Folder, "missing"), 16, 2);
    EXPECT_EQ(0, missing.GetFileLength());
}

TEST_F(FileCacheTest, ASixthFileClosesTheLeastRecentlyUsedHandleAndReopensItOnDemand)
{
    std::vector<std::unique_ptr<FileCacherRead>> caches;
    for (int i = 0; i < 6; ++i)
        caches.emplace_back(new FileCacherRead(WritePattern("f" + std::to_string(i), 64), 16, 1));
    // Constructing the caches opened nothing; these first block loads open files 0 to 4, in that
    // order of use.
    for (int i = 0; i < 5; ++i)
        Touch(*caches[i], 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(caches[i]->IsFileOpen()) << i;

    // File 0 was used first: the sixth takes its slot.
    Touch(*caches[5], 0);
    EXPECT_FALSE(caches[0]->IsFileOpen());
    for (int i = 1; i < 6; ++i)
        EXPECT_TRUE(caches[i]->IsFileOpen()) << i;

    // Reading file 0 again reopens it and closes file 1, now the least recently used.
    uint8_t* start;
    uint8_t* end;
    // Block 2 is not held, so the lock has to read the file. Block 0 would have been served from
    // memory and left the handle closed.
    ASSERT_TRUE(caches[0]->LockCacheBlock(2, &start, &end));
    EXPECT_EQ(0, std::memcmp(start, Pattern(64).data() + 32, 16));
    caches[0]->UnlockCacheBlock(2);
    EXPECT_TRUE(caches[0]->IsFileOpen());
    EXPECT_FALSE(caches[1]->IsFileOpen());

    // A destroyed cache frees its slot: the next file opens without closing another.
    caches[3].reset();
    // Block 1 for the same reason: cache 1 still holds block 0 from before its handle was closed.
    Touch(*caches[1], 1);
    for (int i : {0, 1, 2, 4, 5})
        EXPECT_TRUE(caches[i]->IsFileOpen()) << i;
    EXPECT_TRUE(m_Log.Take().empty());
}
