// Object-table lookups per second: the hot path behind every reference dereference.
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/BaseClasses/PPtr.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace
{
// `count` live objects and a shuffled list of their IDs to look up.
struct LiveObjects
{
    // Afterwards m_IDs[i] no longer belongs to m_Objects[i], since only the IDs are shuffled. The
    // objects stay alive until the destructor, so lookups of m_IDs hit throughout a run.
    explicit LiveObjects(int count)
    {
        // Must come before the first creation, because CreateObjectFromClassId needs the class to
        // be registered.
        RegisterEngineClassesForTests();
        for (int i = 0; i < count; ++i)
        {
            m_Objects.push_back(CreateObjectFromClassId(kClassIDEditorExtension, 0, nullptr, kCreateObjectDefault));
            m_IDs.push_back(m_Objects.back()->GetInstanceID());
        }
        // The fixed seed repeats the same order on every run with the same library. Looking IDs up
        // in creation order would favour neighbouring memory and flatter the timing.
        std::shuffle(m_IDs.begin(), m_IDs.end(), std::mt19937(1));
    }
    ~LiveObjects()
    {
        for (Object* object : m_Objects)
            DestroyEngineObject(object);
    }
    std::vector<Object*> m_Objects;
    std::vector<int> m_IDs;
};

void BM_LookupNoLockHit(benchmark::State& state)
{
    LiveObjects live(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state)
    {
        // DoNotOptimize keeps the compiler from dropping a lookup whose result is unused.
        benchmark::DoNotOptimize(LookupObjectByInstanceIdNoLock(live.m_IDs[i]));
        // Wraps with a compare instead of a modulo, so no division is timed along with the lookup.
        if (++i == live.m_IDs.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["buckets"] = static_cast<double>(GetInstanceIdMapBucketCount());
}
BENCHMARK(BM_LookupNoLockHit)->Arg(1000)->Arg(100000)->Arg(1000000);

void BM_LookupNoLockMiss(benchmark::State& state)
{
    LiveObjects live(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state)
    {
        // Run-time IDs count down in steps of two, so -2000 becomes 2000, which is still even but
        // absent from the table.
        benchmark::DoNotOptimize(LookupObjectByInstanceIdNoLock(-live.m_IDs[i])); // positive: never given
        if (++i == live.m_IDs.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupNoLockMiss)->Arg(100000);

void BM_LookupLocked(benchmark::State& state)
{
    LiveObjects live(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state)
    {
        // Does the same walk as BM_LookupNoLockHit, which also runs with 100000 objects, so the
        // difference between the two is the cost of the locking lookup.
        benchmark::DoNotOptimize(LookupObjectByInstanceId(live.m_IDs[i]));
        if (++i == live.m_IDs.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LookupLocked)->Arg(100000);

void BM_PPtrDereference(benchmark::State& state)
{
    LiveObjects live(static_cast<int>(state.range(0)));
    // Built before the timed loop, so that only the dereference is measured.
    std::vector<PPtr<EditorExtension>> references;
    for (int id : live.m_IDs)
        references.push_back(PPtr<EditorExtension>::FromInstanceID(id));
    size_t i = 0;
    for (auto _ : state)
    {
        // The cast runs PPtr's conversion operator, which is a table lookup plus the class check.
        // Every target is alive, so the loading path is never entered.
        benchmark::DoNotOptimize(static_cast<EditorExtension*>(references[i]));
        if (++i == references.size())
            i = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PPtrDereference)->Arg(100000);
} // namespace
