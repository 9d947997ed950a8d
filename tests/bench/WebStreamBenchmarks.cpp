// Web stream decoding: 32 MiB of level data through OrvikWebStream (fed in 64 KiB download
// chunks, decoded on its thread into 102400-byte blocks) beside one LzmaDec_DecodeToBuf call
// over the same payload into one buffer. Both in wall-clock time, in the same run; the stream
// should reach at least 80 % of the single call's throughput. Main thread.
#include "Runtime/Serialize/OrvikWebStream.h"
#include "tools/databuild/WebStreamPacker.h"

#include <lzma/LzmaDec.h>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const size_t kDataSize = 32 << 20;
const size_t kFeedChunk = 64 << 10;

// Level-like data: records of words and numbers. Packed once per run.
struct PackedStream
{
    // Builds the text, packs it as a single level, then parses the packed header back to learn
    // where the payload starts and how much it decodes to.
    PackedStream()
    {
        static const char* const kWords[] = {"Transform",   "m_LocalPosition", "MeshRenderer", "m_Materials",
                                             "GameObject",  "m_Component",     "Rigidbody",    "m_Mass",
                                             "AudioSource", "m_Volume",        "Camera",       "m_FieldOfView"};
        std::vector<uint8_t> data;
        data.reserve(kDataSize);
        // A fixed, nonzero seed: each run packs the same data, and the xorshift steps below would
        // stay at zero forever if started there.
        uint32_t state = 2463534242u;
        while (data.size() < kDataSize)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            // One state picks both parts: 100025 gives word 5 (100025 % 12) and number 25, so
            // "m_Component 25;".
            const std::string record = std::string(kWords[state % 12]) + " " + std::to_string(state % 100000) + ";";
            data.insert(data.end(), record.begin(), record.end());
        }
        data.resize(kDataSize - 64); // room for the directory
        std::vector<WebStreamPacker::Level> levels(1);
        levels[0].push_back({"BuildPlayer-Bench", std::move(data)});
        WebStreamPacker packer;
        packer.SetLevels(std::move(levels), 1);
        packer.SetCompressionLevel(1); // level 5 would take most of a minute to pack
        std::string error;
        ok = packer.Pack(bytes, error);
        WebStreamHeader header;
        // The header is parsed only if packing succeeded.
        ok = ok &&
             OrvikWebStream::ParseHeader(header, bytes.data(), bytes.data() + bytes.size()) == OrvikWebStream::kParsed;
        payloadOffset = header.headerSize;
        // Level ends are positions in the decoded data, so the last one is its full size.
        decodedSize = size_t(header.levels.back().levelEnd);
    }
    // Stays false unless both packing and parsing succeed; the benchmarks check it before they use
    // the other fields.
    bool ok = false;
    std::vector<uint8_t> bytes;
    size_t payloadOffset = 0;
    size_t decodedSize = 0;
};

// Built on the first call, which both benchmarks make before their timed loop, so packing is never
// measured and the second one reuses the bytes.
const PackedStream& GetPackedStream()
{
    static const PackedStream s_Stream;
    return s_Stream;
}

void* LzmaAlloc(void*, size_t size)
{
    return std::malloc(size);
}
void LzmaFree(void*, void* address)
{
    std::free(address);
}

// The baseline. The output buffer is made once outside the loop, while the decoder's own state is
// allocated and freed in each iteration and so is part of the time.
void BM_WebStreamOneDecodeCall(benchmark::State& state)
{
    const PackedStream& stream = GetPackedStream();
    if (!stream.ok)
    {
        state.SkipWithError("packing failed");
        return;
    }
    ISzAlloc alloc = {LzmaAlloc, LzmaFree};
    std::vector<uint8_t> output(stream.decodedSize);
    const uint8_t* payload = stream.bytes.data() + stream.payloadOffset;
    for (auto _ : state)
    {
        CLzmaDec decoder;
        LzmaDec_Construct(&decoder);
        LzmaDec_Allocate(&decoder, payload, LZMA_PROPS_SIZE, &alloc);
        LzmaDec_Init(&decoder);
        SizeT outSize = output.size();
        // The payload opens with 13 bytes that are not compressed data: 5 of LZMA properties, read
        // by LzmaDec_Allocate above, and 8 of decoded size.
        SizeT inSize = stream.bytes.size() - stream.payloadOffset - 13;
        ELzmaStatus status;
        // Both sizes are in-out: capacity and available input going in, bytes written and consumed
        // coming out. That is why outSize is compared with the buffer size below.
        const SRes result =
            LzmaDec_DecodeToBuf(&decoder, output.data(), &outSize, payload + 13, &inSize, LZMA_FINISH_END, &status);
        LzmaDec_Free(&decoder, &alloc);
        if (result != SZ_OK || outSize != output.size())
            state.SkipWithError("decoding failed");
        benchmark::DoNotOptimize(output.data());
    }
    // Counts decoded bytes, as the other benchmark does, so the two throughputs compare directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.decodedSize));
}
BENCHMARK(BM_WebStreamOneDecodeCall)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WebStreamThroughStream(benchmark::State& state)
{
    const PackedStream& packed = GetPackedStream();
    if (!packed.ok)
    {
        state.SkipWithError("packing failed");
        return;
    }
    for (auto _ : state)
    {
        // Held by reference count: the Retain here is paired with the Release that ends the
        // iteration. Making the stream is timed too.
        OrvikWebStream* stream = new OrvikWebStream(nullptr, 0);
        stream->Retain();
        // Feeds the whole file, header included. The last chunk may be short: 150000 bytes would
        // go in as 65536, 65536 and 18928.
        for (size_t at = 0; at < packed.bytes.size(); at += kFeedChunk)
            stream->FeedData(packed.bytes.data() + at, std::min(kFeedChunk, packed.bytes.size() - at), false);
        // Only this empty call passes true, once all bytes are in; the wait below comes after it.
        stream->FeedData(nullptr, 0, true);
        stream->WaitForDecompression();
        // The data was packed as one level, so a complete decode reports exactly one.
        if (stream->GetLevelsLoaded() != 1 || stream->GetError() != nullptr)
            state.SkipWithError("the stream did not complete");
        stream->Release();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(packed.decodedSize));
}
// Real time matters here: decoding runs on the stream's thread, which the main thread's CPU time
// would leave out.
BENCHMARK(BM_WebStreamThroughStream)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
