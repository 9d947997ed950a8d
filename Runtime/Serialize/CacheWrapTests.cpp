// The binary encoding through the cache wrappers: the byte layout of each field kind, reads and
// writes across block boundaries, and the bounds-checked reader on damaged data.
#include "Runtime/Serialize/TransferTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>

namespace
{
// Runs one visit against an empty memory cache and hands back the bytes it produced. The lock
// count is read after CompleteWriting, because that call is what unlocks the writer's last block;
// a count other than 0 means a block crossing kept an earlier one locked. Both checks are
// non-fatal, so the caller still gets the bytes to compare.
std::vector<uint8_t> Write(const std::function<void(BinaryWriteTransfer&)>& write, uint32_t flags = 0)
{
    std::vector<uint8_t> buffer;
    MemoryCacher cacher(buffer, 0);
    BinaryWriteTransfer transfer(flags);
    transfer.SetupWriting(cacher);
    write(transfer);
    EXPECT_TRUE(transfer.CompleteWriting());
    EXPECT_EQ(0, cacher.GetLockCount());
    return buffer;
}

// Expected bytes are copied from the floats in memory, so the comparison covers the order of the
// values and not a hand-written float encoding.
std::vector<uint8_t> FloatBytes(std::initializer_list<float> values)
{
    std::vector<uint8_t> bytes;
    for (float value : values)
    {
        uint8_t raw[4];
        std::memcpy(raw, &value, 4);
        bytes.insert(bytes.end(), raw, raw + 4);
    }
    return bytes;
}

const std::string kCorrupted =
    "The file 'MemoryStream' is corrupted! Remove it and launch orvik again!\n[Position out of bounds!]";

// One row of the layout table: the visit to run and the exact bytes it has to give. The name only
// labels a mismatch.
struct EncodingCase
{
    const char* m_Name;
    std::function<void(BinaryWriteTransfer&)> m_Write;
    std::vector<uint8_t> m_Bytes;
};

TEST(BinaryEncodingTest, EachFieldKindHasItsByteLayout)
{
    RegisterEngineClassesForTests();
    Matrix4x4f matrix;
    // Each element holds its own linear index, so the expected bytes show directly which element
    // was written where: 0, 4, 8, 12 come first, meaning that a row is made of elements four
    // apart.
    for (int i = 0; i < 16; ++i)
        matrix[i] = static_cast<float>(i);
    const EncodingCase cases[] = {
        {"empty string",
         [](BinaryWriteTransfer& t)
         {
             std::string s;
             t.Transfer(s, "s");
         },
         {0, 0, 0, 0}},
        {"one-character string",
         [](BinaryWriteTransfer& t)
         {
             // The count is 1 and excludes the padding; three zero bytes then bring the 5 bytes
             // written to 8.
             std::string s = "a";
             t.Transfer(s, "s");
         },
         {1, 0, 0, 0, 'a', 0, 0, 0}},
        {"four-character string",
         [](BinaryWriteTransfer& t)
         {
             // Already a multiple of 4 after the characters, so no padding follows; a writer that
             // padded unconditionally would give 12 bytes.
             std::string s = "abcd";
             t.Transfer(s, "s");
         },
         {4, 0, 0, 0, 'a', 'b', 'c', 'd'}},
        {"byte vector pads",
         [](BinaryWriteTransfer& t)
         {
             // 4 count bytes and 5 elements make 9, so three zeros follow to reach 12.
             std::vector<uint8_t> v = {1, 2, 3, 4, 5};
             t.Transfer(v, "v");
         },
         {5, 0, 0, 0, 1, 2, 3, 4, 5, 0, 0, 0}},
        {"vector of 2-byte elements does not pad",
         [](BinaryWriteTransfer& t)
         {
             // Stops at 6 bytes: whatever is written next starts unaligned unless the visit calls
             // Align itself.
             std::vector<int16_t> v = {-1};
             t.Transfer(v, "v");
         },
         {1, 0, 0, 0, 0xFF, 0xFF}},
        {"bool alone",
         [](BinaryWriteTransfer& t)
         {
             bool b = true;
             t.Transfer(b, "b");
         },
         {1}},
        {"bool then Align",
         [](BinaryWriteTransfer& t)
         {
             bool b = true;
             t.Transfer(b, "b");
             t.Align();
         },
         {1, 0, 0, 0}},
        {"reference without file references is (instance ID, 0)",
         [](BinaryWriteTransfer& t)
         {
             // -12 is 0xFFFFFFF4, stored lowest byte first; the second word stays 0.
             PPtr<Object> p = PPtr<Object>::FromInstanceID(-12);
             t.Transfer(p, "p");
         },
         {0xF4, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}},
        {"map of pairs",
         [](BinaryWriteTransfer& t)
         {
             // A 4-byte count, then the 4-byte key and the 2-byte value with no gap between or
             // after them, 10 bytes in all.
             std::map<int32_t, uint16_t> m = {{1, 2}};
             t.Transfer(m, "m");
         },
         {1, 0, 0, 0, 1, 0, 0, 0, 2, 0}},
        {"typeless data pads",
         [](BinaryWriteTransfer& t)
         {
             uint8_t data[3] = {9, 8, 7};
             int32_t size = 3;
             t.TransferTypelessDataHeader(size);
             t.TransferTypelessData(size, data);
         },
         {3, 0, 0, 0, 9, 8, 7, 0}},
        {"32-bit colour is one value, r lowest",
         [](BinaryWriteTransfer& t)
         {
             ColorRGBA32 c(1, 2, 3, 4);
             t.Transfer(c, "c");
         },
         {1, 2, 3, 4}},
        {"matrix in row order",
         [matrix](BinaryWriteTransfer& t)
         {
             // The captured matrix is const inside the lambda, so Transfer gets a local copy.
             Matrix4x4f m = matrix;
             t.Transfer(m, "m");
         },
         FloatBytes({0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15})},
    };
    for (const EncodingCase& encoding : cases)
        EXPECT_EQ(encoding.m_Bytes, Write(encoding.m_Write)) << encoding.m_Name;
}

// Writes a reference with the file-reference flag, then reads the same 8 bytes with and without
// it. The mapping of 1002 to 7 must be in place before the write, since the expected second word
// is the mapped 7 and not the instance ID.
TEST(BinaryEncodingTest, ReferencesConvertThroughTheLoaderWithFileReferences)
{
    RegisterEngineClassesForTests();
    MappingLoader loader;
    loader.Map(1002, 7);
    PPtr<Object> written = PPtr<Object>::FromInstanceID(1002);
    std::vector<uint8_t> bytes =
        Write([&](BinaryWriteTransfer& t) { t.Transfer(written, "p"); }, kOptionFileReferences);
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 0, 0, 7, 0, 0, 0}), bytes);

    // The stream doesn't record which form it holds: with the flag the pair (0, 7) maps back to
    // 1002, without it the first word, 0, is taken as the instance ID. Both forms take 8 bytes, so
    // the end position is the same.
    for (uint32_t flags : {0u, static_cast<uint32_t>(kOptionFileReferences)})
    {
        PPtr<Object> read;
        MemoryCacher cacher(bytes, static_cast<int>(bytes.size()));
        BinaryReadTransfer transfer(flags);
        transfer.SetupReading(cacher, 0, static_cast<int>(bytes.size()));
        transfer.Transfer(read, "p");
        EXPECT_EQ(8, transfer.EndReading());
        // Without the flag m_FileID is the instance ID.
        EXPECT_EQ(flags ? 1002 : 0, read.GetInstanceID());
    }
}

// Many fields of mixed sizes over 256-byte blocks: every crossing, the whole-block reads of long
// arrays and fields ending exactly at a block end read back as written.
TEST(CacheWrapTest, FieldsAcrossBlockBoundariesReadBackAsWritten)
{
    // One generic visit serves writer and reader, which keeps the field order identical. It loops
    // over arrays.size() and no element count goes into the stream, so the containers for reading
    // must be sized to kCount beforehand.
    auto visit = [](auto& transfer, std::vector<std::vector<uint8_t>>& arrays, std::vector<int32_t>& ints,
                    std::vector<std::string>& texts)
    {
        for (size_t i = 0; i < arrays.size(); ++i)
        {
            transfer.Transfer(ints[i], "i");
            transfer.Transfer(texts[i], "t");
            transfer.Transfer(arrays[i], "a");
        }
    };
    const int kCount = 300;
    std::vector<std::vector<uint8_t>> arrays(kCount);
    std::vector<int32_t> ints(kCount);
    std::vector<std::string> texts(kCount);
    for (int i = 0; i < kCount; ++i)
    {
        ints[i] = i * 7919;
        // Lengths run from 0 to 8, covering every padding amount as well as the empty string.
        texts[i] = std::string(static_cast<size_t>(i % 9), static_cast<char>('a' + i % 26));
        // Lengths stay below 1100 and, as 37 and 1100 share no factor, all 300 differ. The longer
        // ones span several 256-byte blocks and start at varying offsets within a block.
        arrays[i].resize(static_cast<size_t>((i * 37) % 1100));
        for (size_t b = 0; b < arrays[i].size(); ++b)
            arrays[i][b] = static_cast<uint8_t>(b * 13 + i);
    }
    std::vector<uint8_t> bytes = Write([&](BinaryWriteTransfer& t) { visit(t, arrays, ints, texts); });

    std::vector<std::vector<uint8_t>> readArrays(kCount);
    std::vector<int32_t> readInts(kCount);
    std::vector<std::string> readTexts(kCount);
    LogCapture log;
    MemoryCacher cacher(bytes, static_cast<int>(bytes.size()));
    BinaryReadTransfer transfer;
    transfer.SetupReading(cacher, 0, static_cast<int>(bytes.size()));
    visit(transfer, readArrays, readInts, readTexts);
    // Ending exactly at the buffer size shows that the reader consumed the same padding the writer
    // produced.
    EXPECT_EQ(static_cast<int>(bytes.size()), transfer.EndReading());
    EXPECT_EQ(0, cacher.GetLockCount());
    EXPECT_EQ(arrays, readArrays);
    EXPECT_EQ(ints, readInts);
    EXPECT_EQ(texts, readTexts);
    EXPECT_TRUE(log.Take().empty());
}

// Drives the writer directly. With an empty block, cursor + 256 equals the block end, so the
// strict comparison in Write sends the copy to the slow path, which has to lock block 1; position
// 256 is then block 1 at offset 0.
TEST(CacheWrapTest, AWriteReachingTheBlockEndExactlyContinuesInTheNextBlock)
{
    std::vector<uint8_t> buffer;
    MemoryCacher cacher(buffer, 0);
    CacheWrapWriter writer;
    writer.InitWrite(cacher);
    std::vector<uint8_t> first(MemoryCacher::kBlockSize, 0xAB);
    writer.Write(first.data(), static_cast<int>(first.size()));
    EXPECT_EQ(MemoryCacher::kBlockSize, writer.GetPosition());
    const uint32_t next = 0x01020304;
    writer.Write(&next, 4);
    EXPECT_TRUE(writer.CompleteWriting());
    // Fatal on mismatch, because the lines below index up to 256.
    ASSERT_EQ(static_cast<size_t>(MemoryCacher::kBlockSize + 4), buffer.size());
    EXPECT_EQ(0xAB, buffer[255]);
    EXPECT_EQ(0x04, buffer[256]);
}

// The object's range is [0, 6) and 2 bytes remain when the second 4-byte read starts.
struct OverrunCase
{
    int m_BufferSize; // bytes after the object make only the range end a violated condition
    // The second read covers bytes 4 to 8. With 16 bytes in the buffer only the range end at 6 is
    // passed, giving 1 line; with 6 bytes the stream end is passed too, giving 2.
    size_t m_Lines;
};

TEST(CacheWrapTest, AnOverrunLogsEachViolatedConditionOnceAndReadsZeros)
{
    for (const OverrunCase& overrun : {OverrunCase{16, 1}, OverrunCase{6, 2}})
    {
        std::vector<uint8_t> bytes(static_cast<size_t>(overrun.m_BufferSize), 0x55);
        const int32_t first = 7;
        std::memcpy(bytes.data(), &first, 4);
        LogCapture log;
        MemoryCacher cacher(bytes, static_cast<int>(bytes.size()));
        BinaryReadTransfer transfer;
        transfer.SetupReading(cacher, 0, 6);
        // Starting from -1 makes the zeros below proof that a failed read stores to its
        // destination.
        int32_t a = -1, b = -1, c = -1;
        transfer.Transfer(a, "a");
        transfer.Transfer(b, "b");
        // The out-of-bounds flag is already set, so this read yields zero without logging and the
        // line count stays as the second read left it.
        transfer.Transfer(c, "c");
        EXPECT_EQ(7, a);
        EXPECT_EQ(0, b);
        EXPECT_EQ(0, c);
        EXPECT_EQ(4, transfer.EndReading()); // failed reads do not move
        std::vector<LogCapture::Entry> entries = log.TakeEntries();
        ASSERT_EQ(overrun.m_Lines, entries.size()) << overrun.m_BufferSize;
        for (const LogCapture::Entry& entry : entries)
        {
            EXPECT_EQ(kCorrupted, entry.message);
            EXPECT_EQ(kLogTypeError, entry.type);
        }
    }
}

// Counts come from the data: one that cannot fit in the bytes left sizes nothing.
TEST(CacheWrapTest, ACountLargerThanTheBytesLeftReadsAsEmptyAndIsReported)
{
    // INT32_MAX times 4 bytes overflows 32 bits, -1 is negative, and 5 needs 20 bytes where 4 are
    // left; each must be refused before the vector is resized.
    for (int32_t count : {INT32_MAX, -1, 5})
    {
        std::vector<uint8_t> bytes(8, 0);
        std::memcpy(bytes.data(), &count, 4); // 4 bytes follow the count
        LogCapture log;
        MemoryCacher cacher(bytes, 8);
        BinaryReadTransfer transfer;
        transfer.SetupReading(cacher, 0, 8);
        // Starts filled, so an empty result shows that the old elements were dropped.
        std::vector<int32_t> values = {1, 2};
        transfer.Transfer(values, "v");
        EXPECT_TRUE(values.empty()) << count;
        EXPECT_TRUE(transfer.IsOutOfBounds());
        // Only the first line is compared: range and stream both end at 8, so one refusal can log
        // more than once.
        std::vector<std::string> lines = log.Take();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(kCorrupted, lines[0]);
    }
}

// Elements that start with a count or hold a reference take at least 4 or 8 bytes each, so
// 3 strings or 2 references cannot fit in 8 bytes while 2 strings (two empty ones) can.
TEST(CacheWrapTest, CountsAreCheckedAgainstTheSmallestSizeOfTheirElements)
{
    struct Case
    {
        int32_t count;
        bool strings; // else references
        bool fits;
    } const kCases[] = {{3, true, false}, {2, true, true}, {2, false, false}, {1, false, true}};
    for (const Case& c : kCases)
    {
        SCOPED_TRACE(c.count);
        // Zero bytes decode as empty strings or zero references, so a count that fits reads
        // through to the end.
        std::vector<uint8_t> bytes(12, 0);
        std::memcpy(bytes.data(), &c.count, 4); // 8 bytes follow the count
        LogCapture log;
        MemoryCacher cacher(bytes, 12);
        BinaryReadTransfer transfer;
        transfer.SetupReading(cacher, 0, 12);
        size_t size = 0;
        if (c.strings)
        {
            std::vector<std::string> values;
            transfer.Transfer(values, "v");
            size = values.size();
        }
        else
        {
            std::vector<PPtr<Object>> values;
            transfer.Transfer(values, "v");
            size = values.size();
        }
        EXPECT_EQ(c.fits ? static_cast<size_t>(c.count) : 0u, size);
        EXPECT_EQ(!c.fits, transfer.IsOutOfBounds());
        EXPECT_EQ(!c.fits, !log.Take().empty());
    }
}

TEST(CacheWrapTest, AStringLengthPastTheRangeLeavesTheStringEmpty)
{
    std::vector<uint8_t> bytes = {6, 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f', 3, 4}; // 6 > the 4 left in the range
    LogCapture log;
    MemoryCacher cacher(bytes, static_cast<int>(bytes.size()));
    // EndReading isn't called here, so the block is left to the reader's destructor. The cacher
    // must therefore be declared before the transfer, to be destroyed after it.
    BinaryReadTransfer transfer;
    transfer.SetupReading(cacher, 0, 8);
    std::string text = "kept?";
    transfer.Transfer(text, "s");
    EXPECT_EQ("", text);
    // Exactly one line: the text would end at byte 10, past the range end at 8 but inside the
    // 12-byte stream.
    EXPECT_EQ((std::vector<std::string>{kCorrupted}), log.Take());
}

TEST(CacheWrapTest, AMissingResourceImageIsReportedWithTheCachePath)
{
    std::vector<uint8_t> bytes(8, 0);
    LogCapture log;
    MemoryCacher cacher(bytes, 8);
    BinaryReadTransfer transfer;
    transfer.SetupReading(cacher, 0, 8);
    EXPECT_EQ(nullptr, transfer.GetResourceImageData(0, 4));
    EXPECT_EQ((std::vector<std::string>{"Resource image for 'MemoryStream' couldn't be loaded!"}), log.Take());
    transfer.EndReading();
}
} // namespace
