// One update pass over many enabled behaviours with an empty native Update: the fixed cost the
// update lists add per behaviour per frame (list moves and one virtual call).
#include "Runtime/GameCode/BehaviourTestSupport.h"

#include <benchmark/benchmark.h>

namespace
{
class EmptyUpdateBehaviour : public TestBehaviour
{
public:
    typedef TestBehaviour Super;
    static constexpr int kClassID = 188;
    using TestBehaviour::TestBehaviour;
    int GetInstanceClassID() const override { return kClassID; }
    void Update() override {}
};

void BM_BehaviourUpdatePass(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    BehaviourTestScope scope;
    RegisterTestClass<EmptyUpdateBehaviour>("EmptyUpdateBehaviour");
    for (int i = 0; i < count; ++i)
        scope.MakeBehaviour<EmptyUpdateBehaviour>(*scope.MakeGameObject("B", true));
    BaseBehaviourManager& manager = GetBehaviourManager();
    manager.Update(); // the first pass also moves the pending members into the active list

    for (auto _ : state)
        manager.Update();

    state.SetItemsProcessed(state.iterations() * count);
    state.counters["per_behaviour"] =
        benchmark::Counter(count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BehaviourUpdatePass)->Arg(100000)->Unit(benchmark::kMicrosecond);
} // namespace
