// Delayed-call queue: the cost of scheduling and running calls, and of a pass over a queue whose
// calls are not due yet. "heapAllocs" must stay 0: nodes come from the queue's pool.
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "tests/bench/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace
{
void CountRun(Object*, void* userData)
{
    ++*static_cast<int*>(userData);
}

GameClockReading ReadStoppedClock()
{
    return GameClockReading{0.0, 1};
}

// The delayed-call manager in its slot on a stopped game clock, and a target object.
struct QueueFixture
{
    QueueFixture()
    {
        RegisterEngineClassesForTests();
        SetDelayedCallClock(&ReadStoppedClock);
        m_Calls = static_cast<DelayedCallManager*>(
            CreateObjectFromClassId(kClassIDDelayedCallManager, 0, nullptr, kCreateObjectDefault));
        m_Target = CreateObjectFromClassId(kClassIDEditorExtension, 0, nullptr, kCreateObjectDefault);
        GetManagerContext().SetManager(ManagerContext::kDelayedCallManager, m_Calls);
    }
    ~QueueFixture()
    {
        DestroyEngineObject(m_Calls);
        DestroyEngineObject(m_Target);
        SetDelayedCallClock(nullptr);
    }
    DelayedCallManager* m_Calls;
    Object* m_Target;
};

// Schedule N due calls, then one pass runs them all.
void BM_ScheduleAndRunDueCalls(benchmark::State& state)
{
    QueueFixture fixture;
    const int count = static_cast<int>(state.range(0));
    int runs = 0;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const uint64_t before = AllocationCounter::GetCount();
        for (int i = 0; i < count; ++i)
            ScheduleDelayedCall(&CountRun, fixture.m_Target, 0.0f, &runs, 0.0f, nullptr,
                                kDelayedCallFixedStep | kDelayedCallAfterUpdate);
        fixture.m_Calls->Update(kDelayedCallAfterUpdate);
        allocations += AllocationCounter::GetCount() - before;
    }
    benchmark::DoNotOptimize(runs);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["heapAllocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScheduleAndRunDueCalls)->Arg(16)->Arg(1024);

// A pass stops at the first call that is not due: its cost does not grow with the queue.
void BM_PassOverWaitingCalls(benchmark::State& state)
{
    QueueFixture fixture;
    int runs = 0;
    for (int64_t i = 0; i < state.range(0); ++i)
        ScheduleDelayedCall(&CountRun, fixture.m_Target, 1000.0f, &runs, 0.0f, nullptr,
                            kDelayedCallFixedStep | kDelayedCallAfterUpdate);
    for (auto _ : state)
        fixture.m_Calls->Update(kDelayedCallAfterUpdate);
    benchmark::DoNotOptimize(runs);
    fixture.m_Calls->CancelAllCalls(fixture.m_Target);
}
BENCHMARK(BM_PassOverWaitingCalls)->Arg(16)->Arg(100000);
} // namespace
