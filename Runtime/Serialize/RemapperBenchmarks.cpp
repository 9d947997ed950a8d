// The remapper on the scale of a level load: numbering thousands of new pairs, translating IDs
// back, and the same through a reservation, which must not touch the maps. Main thread.
#include "Runtime/Serialize/Remapper.h"

#include "Runtime/BaseClasses/BaseObject.h"

#include <benchmark/benchmark.h>

namespace
{
const int kPairs = 10000;

void BM_RemapperNewPairs(benchmark::State& state)
{
    for (auto _ : state)
    {
        // A remapper that already knew the pairs would only look them up, so each iteration starts
        // with a new one. Its construction and destruction stay untimed, but pool growth during
        // numbering is timed.
        state.PauseTiming();
        // With the counter back at its start, every iteration hands out the same IDs, 2 to 20000
        // in steps of two.
        ResetInstanceIdCountersForTests();
        Remapper* remapper = new Remapper();
        state.ResumeTiming();
        for (int pathID = 1; pathID <= kPairs; ++pathID)
            benchmark::DoNotOptimize(remapper->GetOrCreateInstanceID(3, pathID));
        state.PauseTiming();
        delete remapper;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_RemapperNewPairs);

void BM_RemapperInstanceIDToIdentifier(benchmark::State& state)
{
    ResetInstanceIdCountersForTests();
    Remapper remapper;
    std::vector<int> ids;
    // Numbering happens before the timed loop, so every lookup below finds a mapped pair.
    for (int pathID = 1; pathID <= kPairs; ++pathID)
        ids.push_back(remapper.GetOrCreateInstanceID(3, pathID));
    SerializedObjectIdentifier identifier;
    for (auto _ : state)
    {
        for (int id : ids)
            benchmark::DoNotOptimize(remapper.InstanceIDToSerializedObjectIdentifier(id, identifier));
    }
    state.SetItemsProcessed(state.iterations() * kPairs);
    ResetInstanceIdCountersForTests();
}
BENCHMARK(BM_RemapperInstanceIDToIdentifier);

void BM_RemapperReservedPairs(benchmark::State& state)
{
    ResetInstanceIdCountersForTests();
    Remapper remapper;
    SerializedObjectIdentifier identifier;
    for (auto _ : state)
    {
        // Reserves path IDs 0 to kPairs, one more than the loop uses. From base 2, path ID 10000
        // gets ID 20002.
        remapper.PreallocateIDs(3, kPairs);
        for (int pathID = 1; pathID <= kPairs; ++pathID)
        {
            const int id = remapper.GetOrCreateInstanceID(3, pathID);
            benchmark::DoNotOptimize(remapper.InstanceIDToSerializedObjectIdentifier(id, identifier));
        }
        // Only one reservation can exist at a time; without this the next PreallocateIDs would
        // return 0.
        remapper.ClearPreallocatedIDs();
        // Each block moves the counter on by 20002, which would eventually exhaust the ID range.
        ResetInstanceIdCountersForTests();
    }
    // An item here is two calls, numbering and translating back.
    state.SetItemsProcessed(state.iterations() * kPairs);
}
BENCHMARK(BM_RemapperReservedPairs);
} // namespace
