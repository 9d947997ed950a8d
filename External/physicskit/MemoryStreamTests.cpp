/*
 * Exercises the stream's growth, bounds and ownership rules through its public calls, each test on
 * a stream of its own. Most expected numbers follow from the growth step: a first small store into
 * an empty stream leaves a capacity of 4096. Reads are bounded by that capacity, not by the bytes
 * written, so the read position may lie in the zeroed tail.
 */
#include "External/physicskit/MemoryStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

TEST(MemoryStreamTest, GrowsBy4096ForSmallStoresAndTwiceTheLengthForLargeOnes)
{
    MemoryStream stream;
    EXPECT_EQ(0u, stream.GetCapacity());
    const std::vector<uint8_t> bytes(5000, 7);
    stream.StoreBuffer(bytes.data(), 10);
    EXPECT_EQ(4096u, stream.GetCapacity());
    // 10 + 5000 passes 4096, and a length above 4096 grows the block by twice itself.
    stream.StoreBuffer(bytes.data(), 5000);
    EXPECT_EQ(4096u + 10000u, stream.GetCapacity());
    EXPECT_EQ(5010u, stream.GetWritePosition());
}

TEST(MemoryStreamTest, AStoreThatFillsTheBlockExactlyStillGrows)
{
    MemoryStream stream;
    const std::vector<uint8_t> bytes(4096, 1);
    stream.StoreBuffer(bytes.data(), 10);
    // 10 + 4086 is exactly the capacity of 4096.
    stream.StoreBuffer(bytes.data(), 4086);
    EXPECT_EQ(8192u, stream.GetCapacity());
}

TEST(MemoryStreamTest, ReadsPastTheCapacityLeaveDestinationAndPosition)
{
    MemoryStream stream;
    stream.StoreDword(0x11223344u);
    uint8_t destination[8];
    std::memset(destination, 0xAB, sizeof(destination));
    // Six bytes remain before 4096, so a read of 8 must fail whole rather than copy a part.
    stream.SetReadPosition(4090);
    EXPECT_FALSE(stream.ReadBuffer(destination, 8));
    EXPECT_EQ(4090u, stream.GetReadPosition());
    for (uint8_t byte : destination)
        EXPECT_EQ(0xAB, byte);
    // A huge length must not wrap around the bounds test.
    EXPECT_FALSE(stream.ReadBuffer(destination, 0xFFFFFFFFu));
    EXPECT_EQ(4090u, stream.GetReadPosition());
}

TEST(MemoryStreamTest, ValuesReadBackAsStoredAndGrownMemoryIsZero)
{
    MemoryStream stream;
    // 4 + 2 + 8 + 1 bytes: the double sits unaligned at offset 6 and the zeros start at 15.
    stream.StoreFloat(1.5f).StoreWord(0xBEEF).StoreDouble(-2.25).StoreByte(9);
    EXPECT_EQ(1.5f, stream.ReadFloat());
    EXPECT_EQ(0xBEEF, stream.ReadWord());
    EXPECT_EQ(-2.25, stream.ReadDouble());
    EXPECT_EQ(9, stream.ReadByte());
    // Between the written bytes and the capacity readers see zeros.
    for (uint32_t i = stream.GetReadPosition(); i < stream.GetCapacity(); ++i)
        ASSERT_EQ(0, stream.ReadByte());
    EXPECT_EQ(0u, stream.ReadDword()); // past the end: the zeroed value
}

TEST(MemoryStreamTest, AStoreThatWouldPassFourGigabytesWritesNothing)
{
    MemoryStream stream;
    stream.StoreByte(1);
    // One byte is enough, because a refused store must not read its source.
    const uint8_t source = 0;
    // Twice this length is 4 GiB: refused before anything is allocated or copied.
    EXPECT_FALSE(stream.Store(&source, 0x80000000u));
    EXPECT_EQ(1u, stream.GetWritePosition());
    EXPECT_EQ(4096u, stream.GetCapacity());
}

TEST(MemoryStreamTest, ReadsCallerMemoryWithoutOwningIt)
{
    const uint8_t data[4] = {1, 2, 3, 4};
    MemoryStream stream(data, sizeof(data));
    EXPECT_FALSE(stream.OwnsBuffer());
    // The first byte is the lowest: this value holds on a little-endian host.
    EXPECT_EQ(0x04030201u, stream.ReadDword());
    EXPECT_EQ(0, stream.ReadByte()); // past the end
}
