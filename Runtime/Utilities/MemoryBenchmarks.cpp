// The pools and the temporary allocator against malloc/free, same sizes and patterns.
// Main thread only, like the allocators themselves.
#include "Runtime/Utilities/MemoryPool.h"
#include "Runtime/Utilities/MemoryPoolAllocator.h"
#include "Runtime/Utilities/TemporaryAllocator.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <list>
#include <map>
#include <vector>

namespace
{
const int kLiveBlocks = 512;

// Node churn: allocate a batch of blocks, touch them, give them back with the even ones
// first so the free list is not a plain stack.
template <class Allocate, class Free> void Churn(benchmark::State& state, size_t size, Allocate allocate, Free free)
{
    std::vector<char*> blocks(kLiveBlocks);
    for (auto _ : state)
    {
        for (int i = 0; i < kLiveBlocks; ++i)
        {
            blocks[i] = static_cast<char*>(allocate());
            blocks[i][0] = static_cast<char>(i);
            blocks[i][size - 1] = static_cast<char>(i);
        }
        benchmark::ClobberMemory();
        for (int i = 0; i < kLiveBlocks; i += 2)
            free(blocks[i]);
        for (int i = 1; i < kLiveBlocks; i += 2)
            free(blocks[i]);
    }
    state.SetItemsProcessed(state.iterations() * kLiveBlocks);
}

void BM_PoolChurn(benchmark::State& state)
{
    size_t size = static_cast<size_t>(state.range(0));
    MemoryPool pool(true, "bench", size, 32768);
    Churn(
        state, size, [&] { return pool.Allocate(); }, [&](void* p) { pool.Deallocate(p); });
}

void BM_MallocChurn(benchmark::State& state)
{
    size_t size = static_cast<size_t>(state.range(0));
    Churn(
        state, size, [&] { return std::malloc(size); }, [](void* p) { std::free(p); });
}

// One node made and dropped at a time: the best case for the heap's per-thread cache.
void BM_PoolPair(benchmark::State& state)
{
    MemoryPool pool(true, "bench", static_cast<size_t>(state.range(0)), 32768);
    for (auto _ : state)
    {
        void* p = pool.Allocate();
        benchmark::DoNotOptimize(p);
        pool.Deallocate(p);
    }
}

void BM_MallocPair(benchmark::State& state)
{
    size_t size = static_cast<size_t>(state.range(0));
    for (auto _ : state)
    {
        void* p = std::malloc(size);
        benchmark::DoNotOptimize(p);
        std::free(p);
    }
}

// Node containers: fill and empty a list, then a map.
template <class List> void ListFillClear(benchmark::State& state)
{
    List list;
    for (auto _ : state)
    {
        for (int i = 0; i < kLiveBlocks; ++i)
            list.push_back(i);
        benchmark::DoNotOptimize(list.back());
        list.clear();
    }
    state.SetItemsProcessed(state.iterations() * kLiveBlocks);
}

template <class Map> void MapInsertErase(benchmark::State& state)
{
    Map map;
    for (auto _ : state)
    {
        for (int i = 0; i < kLiveBlocks; ++i)
            map[(i * 7919) % kLiveBlocks] = i;
        benchmark::DoNotOptimize(map.size());
        for (int i = 0; i < kLiveBlocks; ++i)
            map.erase(i);
    }
    state.SetItemsProcessed(state.iterations() * kLiveBlocks);
}

typedef std::map<int, int, std::less<int>, MemoryPoolAllocator<std::pair<const int, int>>> PoolMap;

void BM_ListPool(benchmark::State& state)
{
    ListFillClear<std::list<int, MemoryPoolAllocator<int>>>(state);
}
void BM_ListHeap(benchmark::State& state)
{
    ListFillClear<std::list<int>>(state);
}
void BM_MapPool(benchmark::State& state)
{
    MapInsertErase<PoolMap>(state);
}
void BM_MapHeap(benchmark::State& state)
{
    MapInsertErase<std::map<int, int>>(state);
}

// A frame of scratch memory: range(0) small blocks of 16..240 bytes, touched, then released
// all at once. 1000 blocks fit the kept 128 KiB chunk; 4000 need more chunks every frame.
size_t ScratchSize(int i)
{
    return 16 + static_cast<size_t>(i % 8) * 32;
}

void BM_TemporaryFrame(benchmark::State& state)
{
    int count = static_cast<int>(state.range(0));
    TemporaryAllocator::ReleaseBlocks(true);
    TemporaryAllocator allocator;
    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
        {
            char* p = static_cast<char*>(allocator.Allocate(ScratchSize(i)));
            p[0] = static_cast<char>(i);
        }
        benchmark::ClobberMemory();
        TemporaryAllocator::ReleaseBlocks(false);
    }
    TemporaryAllocator::ReleaseBlocks(true);
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_MallocFrame(benchmark::State& state)
{
    int count = static_cast<int>(state.range(0));
    std::vector<void*> blocks(static_cast<size_t>(count));
    for (auto _ : state)
    {
        for (int i = 0; i < count; ++i)
        {
            char* p = static_cast<char*>(std::malloc(ScratchSize(i)));
            p[0] = static_cast<char>(i);
            blocks[static_cast<size_t>(i)] = p;
        }
        benchmark::ClobberMemory();
        for (void* p : blocks)
            std::free(p);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
} // namespace

BENCHMARK(BM_PoolChurn)->Arg(16)->Arg(20)->Arg(56);
BENCHMARK(BM_MallocChurn)->Arg(16)->Arg(20)->Arg(56);
BENCHMARK(BM_PoolPair)->Arg(16)->Arg(56);
BENCHMARK(BM_MallocPair)->Arg(16)->Arg(56);
BENCHMARK(BM_ListPool);
BENCHMARK(BM_ListHeap);
BENCHMARK(BM_MapPool);
BENCHMARK(BM_MapHeap);
BENCHMARK(BM_TemporaryFrame)->Arg(1000)->Arg(4000);
BENCHMARK(BM_MallocFrame)->Arg(1000)->Arg(4000);
