// Raw read throughput of the block caches over a 32 MiB file of large byte arrays (in the
// page cache after the first pass), beside a plain memcpy of the same bytes. Main thread.
#include "Runtime/Serialize/FileCache.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
const int kFileSize = 32 << 20;
const int kFileBlockSize = 16384;

// The source bytes and the file holding them, made once per run and removed at exit.
struct BenchmarkFile
{
    BenchmarkFile() : m_Bytes(kFileSize), m_Destination(kFileSize)
    {
        for (int i = 0; i < kFileSize; ++i)
            m_Bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 12));
        char pattern[] = "/tmp/orvik-filecache-bench-XXXXXX";
        int descriptor = mkstemp(pattern);
        m_Path = pattern;
        if (descriptor >= 0)
            close(descriptor);
        WriteBytesToFile(m_Bytes.data(), kFileSize, m_Path);
    }
    ~BenchmarkFile() { unlink(m_Path.c_str()); }

    std::vector<uint8_t> m_Bytes;
    std::vector<uint8_t> m_Destination;
    std::string m_Path;
};

BenchmarkFile& GetBenchmarkFile()
{
    static BenchmarkFile s_File;
    return s_File;
}

// Locks every 16 KiB block in order and copies it out, as a reader walking the file does.
void BM_FileCacherReadLockBlocks(benchmark::State& state)
{
    BenchmarkFile& file = GetBenchmarkFile();
    for (auto _ : state)
    {
        FileCacherRead cache(file.m_Path, kFileBlockSize, 2);
        for (int block = 0; block < kFileSize / kFileBlockSize; ++block)
        {
            uint8_t* start;
            uint8_t* end;
            cache.LockCacheBlock(block, &start, &end);
            std::memcpy(file.m_Destination.data() + block * kFileBlockSize, start, end - start);
            cache.UnlockCacheBlock(block);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kFileSize));
}

// The large-array path: whole blocks straight from the file into the destination.
void BM_FileCacherReadDirectRead(benchmark::State& state)
{
    BenchmarkFile& file = GetBenchmarkFile();
    const int chunk = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        FileCacherRead cache(file.m_Path, kFileBlockSize, 2);
        for (int position = 0; position < kFileSize; position += chunk)
            cache.DirectRead(file.m_Destination.data() + position, position, chunk);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kFileSize));
}

// The same bytes as 100 KiB memory blocks (a decompressed web stream).
void BM_MemoryCacherReadBlocksLockBlocks(benchmark::State& state)
{
    BenchmarkFile& file = GetBenchmarkFile();
    const int blockSize = MemoryCacherReadBlocks::kBlockSize;
    std::vector<std::vector<uint8_t>> storage;
    std::vector<uint8_t*> blocks;
    for (int start = 0; start < kFileSize; start += blockSize)
    {
        storage.emplace_back(file.m_Bytes.begin() + start,
                             file.m_Bytes.begin() + std::min(kFileSize, start + blockSize));
        storage.back().resize(blockSize);
        blocks.push_back(storage.back().data());
    }
    MemoryCacherReadBlocks cache(blocks, kFileSize);
    for (auto _ : state)
    {
        for (int block = 0; block < static_cast<int>(blocks.size()); ++block)
        {
            uint8_t* start;
            uint8_t* end;
            cache.LockCacheBlock(block, &start, &end);
            std::memcpy(file.m_Destination.data() + int64_t(block) * blockSize, start, end - start);
            cache.UnlockCacheBlock(block);
        }
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kFileSize));
}

void BM_MemcpySameBytes(benchmark::State& state)
{
    BenchmarkFile& file = GetBenchmarkFile();
    for (auto _ : state)
    {
        std::memcpy(file.m_Destination.data(), file.m_Bytes.data(), kFileSize);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kFileSize));
}
} // namespace

BENCHMARK(BM_FileCacherReadLockBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FileCacherReadDirectRead)->Arg(16384)->Arg(1 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryCacherReadBlocksLockBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpySameBytes)->Unit(benchmark::kMillisecond);
