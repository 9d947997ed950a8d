// The web stream over the packed test stream: feeding by any chunk size, levels completing in
// order, the header cases and every stream error text, and the block pool's bound.
#include "Runtime/Serialize/CompressedFileStream.h"
#include "Runtime/Serialize/OrvikWebStream.h"
#include "tests/Deadline.h"
#include "tests/LogCapture.h"
#include "tests/TestPaths.h"

#include <lzma/LzmaDec.h>

#include <gtest/gtest.h>

#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
#define ORVIK_WEBSTREAM_TESTS_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVIK_WEBSTREAM_TESTS_ASAN 1
#endif
#endif
#ifdef ORVIK_WEBSTREAM_TESTS_ASAN
// The sanitizer runtime's count of the bytes its allocator hands out.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
std::vector<uint8_t> ReadPacked(const char* name)
{
    std::ifstream in(std::string(ORVIK_TEST_WEBSTREAM_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void PutWord(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(uint8_t(value >> shift));
}

// The packed two-level test stream, split into its header and payload, so that tests can wrap
// the payload in headers of their own.
struct TestStream
{
    TestStream() : bytes(ReadPacked("two-levels.orvik3d"))
    {
        EXPECT_EQ(OrvikWebStream::kParsed,
                  OrvikWebStream::ParseHeader(header, bytes.data(), bytes.data() + bytes.size()));
        payload.assign(bytes.begin() + header.headerSize, bytes.end());
    }

    struct Options
    {
        uint32_t version = 2;
        uint32_t levelsBeforeReady = 1;
        uint32_t headerSize = 0; // 0: no padding
        const char* signature = "OrvikWeb";
    };
    // A header over the same levels; padding fills up to headerSize.
    std::vector<uint8_t> MakeHeader(const Options& options) const
    {
        std::vector<uint8_t> out(options.signature, options.signature + std::strlen(options.signature) + 1);
        PutWord(out, options.version);
        out.insert(out.end(), {'t', 0, 0});
        PutWord(out, 0);
        const size_t headerSizeAt = out.size();
        PutWord(out, 0);
        PutWord(out, options.levelsBeforeReady);
        PutWord(out, uint32_t(header.levels.size()));
        for (const WebStreamLevel& level : header.levels)
        {
            PutWord(out, 0);
            PutWord(out, uint32_t(level.levelEnd));
        }
        if (options.version >= 2)
            PutWord(out, 7);
        const uint32_t headerSize = options.headerSize != 0 ? options.headerSize : uint32_t(out.size());
        out.resize(std::max<size_t>(out.size(), headerSize), 0xEE);
        for (int i = 0; i < 4; ++i)
            out[headerSizeAt + i] = uint8_t(headerSize >> (24 - 8 * i));
        return out;
    }
    std::vector<uint8_t> Make(const Options& options, const std::vector<uint8_t>& body) const
    {
        std::vector<uint8_t> out = MakeHeader(options);
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }

    // The fewest payload bytes from which the decoder produces all of level 0.
    size_t PayloadBytesForFirstLevel() const
    {
        CLzmaDec decoder;
        LzmaDec_Construct(&decoder);
        ISzAlloc alloc = {[](void*, size_t size) { return std::malloc(size); },
                          [](void*, void* address) { std::free(address); }};
        EXPECT_EQ(SZ_OK, LzmaDec_Allocate(&decoder, payload.data(), LZMA_PROPS_SIZE, &alloc));
        LzmaDec_Init(&decoder);
        std::vector<uint8_t> output(size_t(header.levels.back().levelEnd));
        size_t produced = 0, consumed = 13;
        while (produced < size_t(header.levels[0].levelEnd) && consumed < payload.size())
        {
            SizeT outSize = output.size() - produced, inSize = 1;
            ELzmaStatus status;
            EXPECT_EQ(SZ_OK, LzmaDec_DecodeToBuf(&decoder, output.data() + produced, &outSize,
                                                 payload.data() + consumed, &inSize, LZMA_FINISH_ANY, &status));
            produced += outSize;
            consumed += inSize;
        }
        LzmaDec_Free(&decoder, &alloc);
        return consumed;
    }

    WebStreamHeader header;
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> payload; // the LZMA header and the compressed data
};

// A stream as the download makes it: one reference, fed in chunks of `chunk` bytes.
OrvikWebStream* Feed(const std::vector<uint8_t>& bytes, size_t chunk, bool last)
{
    OrvikWebStream* stream = new OrvikWebStream(nullptr, 0);
    stream->Retain();
    for (size_t at = 0; at < bytes.size(); at += chunk)
        stream->FeedData(bytes.data() + at, std::min(chunk, bytes.size() - at), false);
    if (last)
        stream->FeedData(nullptr, 0, true);
    return stream;
}

// Runs update passes until the stream has `levels` levels or an error.
bool WaitForLevels(OrvikWebStream& stream, int levels)
{
    return WaitUntil(
        [&]
        {
            OrvikWebStream::UpdateAll();
            stream.Update();
            return stream.GetLevelsLoaded() >= levels || stream.GetError() != nullptr;
        });
}

std::string ErrorText(const OrvikWebStream& stream)
{
    return stream.GetError() != nullptr ? stream.GetError() : "";
}

// Bytes the process holds from its heap now (the sanitizer's allocator has its own count).
int64_t HeapBytesInUse()
{
#ifdef ORVIK_WEBSTREAM_TESTS_ASAN
    return int64_t(__sanitizer_get_current_allocated_bytes());
#else
    const struct mallinfo2 info = mallinfo2();
    return int64_t(info.uordblks + info.hblkhd);
#endif
}
} // namespace

TEST(OrvikWebStream, AWholeStreamReachesEveryLevelFedAtOnceByOneAndBy1000Bytes)
{
    LogCapture log;
    const TestStream test;
    ASSERT_EQ(2u, test.header.levels.size());
    for (size_t chunk : {test.bytes.size(), size_t(1), size_t(1000)})
    {
        SCOPED_TRACE(chunk);
        const int liveBefore = OrvikWebStream::GetLiveStreamCount();
        OrvikWebStream* stream = Feed(test.bytes, chunk, true);
        EXPECT_EQ(liveBefore + 1, OrvikWebStream::GetLiveStreamCount());
        EXPECT_TRUE(stream->GetHeader().parsed);
        ASSERT_TRUE(WaitForLevels(*stream, 2));
        EXPECT_EQ(2, stream->GetLevelsLoaded());
        EXPECT_TRUE(stream->IsReadyToStream());
        EXPECT_EQ("", ErrorText(*stream));
        const CompressedFileStream::Directory& directory = stream->GetDecompressor().GetDirectory();
        ASSERT_EQ(3u, directory.size());
        EXPECT_EQ("BuildPlayer-Start", directory.begin()->first); // byte-wise name order
        // Complete streams leave the list of live streams.
        EXPECT_EQ(liveBefore, OrvikWebStream::GetLiveStreamCount());
        stream->WaitForDecompression();
        EXPECT_TRUE(stream->IsDecompressionDone());
        EXPECT_EQ("", ErrorText(*stream));
        stream->Release();
    }
    EXPECT_TRUE(log.Take().empty());
}

TEST(OrvikWebStream, DataUpToTheFirstLevelsEndCompletesOneLevelOnly)
{
    const TestStream test;
    const size_t payloadBytes = test.PayloadBytesForFirstLevel();
    ASSERT_LT(payloadBytes, test.payload.size());
    // A padded header makes the first block end exactly where level 0's data is decodable, so
    // the thread decodes it without the rest of the download.
    TestStream::Options options;
    options.headerSize = uint32_t(OrvikWebStream::kBlockSize - payloadBytes);
    const std::vector<uint8_t> bytes = test.Make(options, test.payload);
    OrvikWebStream* stream =
        Feed(std::vector<uint8_t>(bytes.begin(), bytes.begin() + OrvikWebStream::kBlockSize), 4096, false);
    ASSERT_TRUE(WaitUntil([&] { return stream->GetCompressedBytesConsumed() == int(payloadBytes); }));
    stream->Update();
    EXPECT_EQ(1, stream->GetLevelsLoaded());
    EXPECT_TRUE(stream->IsReadyToStream());
    EXPECT_EQ(2u, stream->GetDecompressor().GetDirectory().size()); // level 0's files only
    EXPECT_FALSE(stream->IsDecompressionDone());

    stream->FeedData(bytes.data() + OrvikWebStream::kBlockSize, bytes.size() - OrvikWebStream::kBlockSize, true);
    ASSERT_TRUE(WaitForLevels(*stream, 2));
    EXPECT_EQ(2, stream->GetLevelsLoaded());
    stream->Release();
}

TEST(OrvikWebStream, HeaderCases)
{
    const TestStream test;
    struct Case
    {
        const char* name;
        TestStream::Options options;
        OrvikWebStream::ParseResult expected;
    };
    TestStream::Options badSignature;
    badSignature.signature = "OrvikWed";
    TestStream::Options allLevels;
    allLevels.levelsBeforeReady = 2;
    TestStream::Options tooMany;
    tooMany.levelsBeforeReady = 3;
    TestStream::Options version1;
    version1.version = 1;
    const Case cases[] = {
        {"bad signature", badSignature, OrvikWebStream::kNotWebStream},
        {"levelsBeforeReady = count", allLevels, OrvikWebStream::kParsed},
        {"levelsBeforeReady = count + 1", tooMany, OrvikWebStream::kNotWebStream},
        {"version 1 without word2", version1, OrvikWebStream::kParsed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> bytes = test.Make(c.options, test.payload);
        WebStreamHeader header;
        EXPECT_EQ(c.expected, OrvikWebStream::ParseHeader(header, bytes.data(), bytes.data() + bytes.size()));
        if (c.expected != OrvikWebStream::kParsed)
            continue;
        EXPECT_EQ(c.options.version >= 2 ? 7u : 0u, header.word2);
        // Every prefix shorter than the header asks for more bytes.
        const size_t headerSize = header.headerSize;
        for (size_t length = 0; length < headerSize; ++length)
        {
            WebStreamHeader partial;
            ASSERT_EQ(OrvikWebStream::kNeedMoreBytes,
                      OrvikWebStream::ParseHeader(partial, bytes.data(), bytes.data() + length))
                << length;
        }
        OrvikWebStream* stream = Feed(bytes, 1000, true);
        ASSERT_TRUE(WaitForLevels(*stream, 2));
        EXPECT_EQ(2, stream->GetLevelsLoaded());
        EXPECT_EQ("", ErrorText(*stream));
        stream->Release();
    }
}

TEST(OrvikWebStream, ReadyOnlyOnceALevelCompletesEvenWithNoLevelsRequired)
{
    const TestStream test;
    TestStream::Options none;
    none.levelsBeforeReady = 0;
    OrvikWebStream* stream = Feed(test.Make(none, test.payload), 100000, false);
    stream->Update();
    EXPECT_FALSE(stream->IsReadyToStream());
    stream->FeedData(nullptr, 0, true);
    ASSERT_TRUE(WaitForLevels(*stream, 1));
    EXPECT_TRUE(stream->IsReadyToStream());
    stream->Release();
}

TEST(OrvikWebStream, BrokenStreamsKeepTheirErrorTextUnlogged)
{
    LogCapture log;
    const TestStream test;
    TestStream::Options plain;
    TestStream::Options oversized;
    oversized.headerSize = OrvikWebStream::kBlockSize + 100;
    std::vector<uint8_t> nonzeroFirstByte = test.payload;
    nonzeroFirstByte[13] = 1;
    std::vector<uint8_t> badProperties = test.payload;
    badProperties[0] = 225; // lc/lp/pb beyond their ranges
    const std::vector<uint8_t> truncated(test.payload.begin(), test.payload.begin() + test.payload.size() / 2);
    std::vector<uint8_t> large(OrvikWebStream::kBlockSize + 50, 0);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* expected;
    };
    const Case cases[] = {
        {"header beyond the first block", test.Make(oversized, large), "Invalid Orvik Web File (Can't parse header)."},
        {"12-byte payload", test.Make(plain, std::vector<uint8_t>(test.payload.begin(), test.payload.begin() + 12)),
         "Invalid Orvik Web File (Couldn't Decode Properties)."},
        {"bad properties", test.Make(plain, badProperties), "Invalid Orvik Web File (Couldn't Decode Properties)."},
        {"nonzero first byte after the LZMA header", test.Make(plain, nonzeroFirstByte),
         "Invalid Orvik Web File (Decompression Failure)."},
        {"truncated payload", test.Make(plain, truncated), "Bad file length."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (size_t chunk : {c.bytes.size(), size_t(1000)})
        {
            OrvikWebStream* stream = Feed(c.bytes, chunk, true);
            ASSERT_TRUE(WaitUntil([&] { return stream->GetError() != nullptr; }));
            EXPECT_EQ(c.expected, ErrorText(*stream));
            stream->Update();
            EXPECT_EQ(0, stream->GetLevelsLoaded());
            EXPECT_FALSE(stream->IsReadyToStream());
            stream->Release();
        }
    }
    EXPECT_TRUE(log.Take().empty());
}

TEST(OrvikWebStream, AStreamWhoseDownloadNeverEndsIsDestroyedWithoutWaiting)
{
    const TestStream test;
    // Half a block: the thread waits for more data until the stream goes.
    OrvikWebStream* stream = Feed(test.bytes, 1000, false);
    stream->Update();
    EXPECT_EQ(0, stream->GetLevelsLoaded());
    EXPECT_EQ("", ErrorText(*stream));
    stream->Release();
}

TEST(OrvikWebStream, FiveStreamsFinishingKeepFourPooledBlocks)
{
    const TestStream test;
    // Each stream holds a block until its last chunk arrives, so five buffers are out at once.
    std::vector<OrvikWebStream*> streams;
    for (int i = 0; i < 5; ++i)
        streams.push_back(Feed(test.bytes, test.bytes.size(), false));
    for (OrvikWebStream* stream : streams)
        stream->FeedData(nullptr, 0, true);
    for (OrvikWebStream* stream : streams)
    {
        stream->WaitForDecompression();
        EXPECT_EQ(2, stream->GetLevelsLoaded());
    }
    EXPECT_EQ(OrvikWebStream::kMaxPooledBlocks, OrvikWebStream::GetPooledBlockCount());
    for (OrvikWebStream* stream : streams)
        stream->Release();
    EXPECT_EQ(OrvikWebStream::kMaxPooledBlocks, OrvikWebStream::GetPooledBlockCount());
}

TEST(OrvikWebStream, HugeAnnouncedSizesReserveNoMemoryUpFront)
{
    const TestStream test;
    const uint32_t decodedSize = uint32_t(test.header.levels.back().levelEnd);
    struct Case
    {
        const char* name;
        uint32_t dictionary; // 0: as packed
        uint32_t size;       // 0: as packed
        const char* expected;
        uint32_t decoded;
    };
    const Case cases[] = {
        // Blocks are made as the data arrives; the data then ends short of the size.
        {"size 0xFFFFFFF0", 0, 0xFFFFFFF0u, "Bad file length.", decodedSize},
        // No match reaches beyond the data: the dictionary is cut to the size.
        {"dictionary 0xFFFFFFFF", 0xFFFFFFFFu, 0, "", decodedSize},
        {"both", 0xFFFFFFFFu, 0xFFFFFFF0u, "Invalid Orvik Web File (Couldn't Decode Properties).", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> payload = test.payload;
        for (int i = 0; i < 4; ++i)
        {
            if (c.dictionary != 0)
                payload[1 + i] = uint8_t(c.dictionary >> (8 * i));
            if (c.size != 0)
                payload[5 + i] = uint8_t(c.size >> (8 * i));
        }
        const int64_t before = HeapBytesInUse();
        OrvikWebStream* stream = Feed(test.Make(TestStream::Options(), payload), 1000, true);
        stream->WaitForDecompression();
        // The stream is still alive: whatever it made is still held.
        const int64_t held = HeapBytesInUse() - before;
        EXPECT_EQ(c.expected, ErrorText(*stream));
        EXPECT_EQ(c.decoded, stream->GetDecompressor().GetDecodedSize());
        // The data and a few buffers, never gigabytes.
        EXPECT_LT(held, int64_t(8) << 20);
        stream->Release();
    }
}

TEST(OrvikWebStream, AStreamThatFailedToDecodeTakesNoMoreBytes)
{
    const TestStream test;
    std::vector<uint8_t> broken = test.payload;
    broken[13] = 1; // the range decoder's first byte must be 0
    std::vector<uint8_t> bytes = test.Make(TestStream::Options(), broken);
    bytes.resize(OrvikWebStream::kBlockSize + 10, 0); // a full first block goes to the decoder at once
    OrvikWebStream* stream = Feed(bytes, bytes.size(), false);
    ASSERT_TRUE(WaitUntil([&] { return stream->GetError() != nullptr; }));
    EXPECT_EQ("Invalid Orvik Web File (Decompression Failure).", ErrorText(*stream));

    const int64_t before = HeapBytesInUse();
    const std::vector<uint8_t> more(65536, 7);
    for (int i = 0; i < 64; ++i) // 4 MiB
        stream->FeedData(more.data(), more.size(), false);
    // None of the 4 MiB is kept (the margin is for other threads of the process).
    EXPECT_LT(HeapBytesInUse() - before, int64_t(1) << 20);
    stream->FeedData(nullptr, 0, true);
    EXPECT_EQ(0, stream->GetLevelsLoaded());
    stream->Release();
}
