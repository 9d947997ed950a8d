// The per-frame work of time and input: time update, axis update and the frame reset.
// "heapAllocs" must stay 0: none of it allocates.
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "tests/bench/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace
{
void BM_TimeAndInputFrame(benchmark::State& state)
{
    RegisterEngineClassesForTests();
    TimeManager* time =
        static_cast<TimeManager*>(CreateObjectFromClassId(kClassIDTimeManager, 0, nullptr, kCreateObjectDefault));
    InputManager* input =
        static_cast<InputManager*>(CreateObjectFromClassId(kClassIDInputManager, 0, nullptr, kCreateObjectDefault));
    // ProcessInput gets its delta time through GetTimeManager, so the time manager has to be in
    // its slot before the loop. The input manager is called directly.
    GetManagerContext().SetManager(ManagerContext::kTimeManager, time);
    bool down = false;
    uint64_t allocations = 0;
    for (auto _ : state)
    {
        const uint64_t before = AllocationCounter::GetCount();
        // Switching the key each round makes press and release frames alternate, so both the rise
        // and the fall of the axis are measured.
        down = !down;
        input->SetKeyState(323, down);
        time->Update();
        input->ProcessInput();
        // The temporary string for this short name fits the in-place buffer of the common standard
        // libraries, so it does not allocate.
        benchmark::DoNotOptimize(input->GetAxis("Fire1"));
        // This comes last because it clears the presses that ProcessInput reads.
        input->NextFrame();
        allocations += AllocationCounter::GetCount() - before;
    }
    state.counters["heapAllocs"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    DestroyEngineObject(input);
    DestroyEngineObject(time);
}
BENCHMARK(BM_TimeAndInputFrame);
} // namespace
