/*
 * Measures StripSourcePath on one absolute path that loses its leading folder and extension.
 */
#include "Runtime/Utilities/LogAssert.h"
#include <benchmark/benchmark.h>

static void BM_StripSourcePath(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(StripSourcePath("/src/Runtime/Utilities/File.cpp"));
}
BENCHMARK(BM_StripSourcePath);
