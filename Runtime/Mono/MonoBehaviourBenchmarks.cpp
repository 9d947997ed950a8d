// Cost of the per-frame script calls: one update pass over 10,000 behaviours whose Update is
// empty, script behaviours beside native ones, one script Update called through its unmanaged
// thunk and through the runtime's invoke, and one pass resuming 10,000 coroutines that yield null. Run with MONO_THREADS_SUSPEND=preemptive, as the player.
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/GameCode/BehaviourManager.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptManagerBenchSupport.h"
#include "Runtime/Utilities/File.h"

#include <benchmark/benchmark.h>
#include <mono/metadata/object.h>

#include <vector>

namespace
{
// Both populations are built with this count, and PerBehaviour divides by it, so the two must stay
// the same number for the per-behaviour figures to hold.
const int kBehaviourCount = 10000;

// A native behaviour whose Update does nothing: the pass's own cost.
class EmptyNativeBehaviour : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int kClassID = 191;

    // The node gets its owner here because the manager is handed the node and not the behaviour.
    EmptyNativeBehaviour(BaseAllocator* allocator, ObjectCreationMode mode) : Behaviour(allocator, mode), m_Node(this)
    {
    }
    int GetInstanceClassID() const override { return kClassID; }
    // The memory clobber is a compiler barrier: it costs no instruction of its own, yet the body
    // does not count as free of effects.
    void Update() override { benchmark::ClobberMemory(); }

    // Null until GetPopulation sets it. AddToManager dereferences it without a check, so it has to
    // be set before the component is attached to an active object.
    BaseBehaviourManager* m_Manager = nullptr;
    BehaviourListNode m_Node;

protected:
    // Joins the population's own manager instead of the one GetBehaviourManager returns, so that
    // the native pass does not also time the scripts.
    void AddToManager() override { m_Manager->AddBehaviour(m_Node, 0); }
    void RemoveFromManager() override { BaseBehaviourManager::RemoveBehaviour(m_Node); }
    ~EmptyNativeBehaviour() override {}
};

// Two separate managers, one per kind, filled once per process and kept to its end.
struct Population
{
    BehaviourManager m_Native;
    // Stays null when the script class could not be used; the script benchmarks test it and skip
    // with an error.
    MonoBehaviour* m_FirstScript = nullptr;
    // Says that setup was attempted, not that it succeeded.
    bool m_Ready = false;
};

GameObject& MakeActiveGameObject()
{
    GameObject* gameObject =
        static_cast<GameObject*>(CreateObjectFromClassId(kClassIDGameObject, 0, nullptr, kCreateObjectDefault));
    gameObject->Activate();
    return *gameObject;
}

// Builds both populations on the first call and returns the same object afterwards. Each benchmark
// calls it before its timing loop, so the setup cost is not measured.
Population& GetPopulation()
{
    static Population s_Population;
    if (s_Population.m_Ready)
        return s_Population;
    // Set before the work, so that an early return below is final: a second attempt would register
    // the classes and create the managers again.
    s_Population.m_Ready = true;
    RegisterEngineClassesForTests();
    RegisterTestClass<EmptyNativeBehaviour>("EmptyNativeBehaviour");
    GameObject::InitializeMessageIdentifiers();
    CreateBehaviourManagers();

    GetBenchScriptManager();

    MonoScript* script =
        static_cast<MonoScript*>(CreateObjectFromClassId(kClassIDMonoScript, 0, nullptr, kCreateObjectDefault));
    script->SetClassName("EmptyUpdate");
    script->SetNameSpace("ScriptFixture");
    script->SetAssemblyName("OrvikScriptFixture.dll");
    script->AfterLoad(kAfterLoadDefault);
    // Without a usable script class no behaviours are made at all and m_FirstScript stays null.
    if (script->GetScriptType() != kScriptTypeMonoBehaviour)
        return s_Population;

    for (int i = 0; i < kBehaviourCount; ++i)
    {
        EmptyNativeBehaviour* native = static_cast<EmptyNativeBehaviour*>(
            CreateObjectFromClassId(EmptyNativeBehaviour::kClassID, 0, nullptr, kCreateObjectDefault));
        // This has to come before AttachComponent, as the object is already active and
        // AddToManager needs the pointer.
        native->m_Manager = &s_Population.m_Native;
        MakeActiveGameObject().AttachComponent(*native);

        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
            CreateObjectFromClassId(kClassIDMonoBehaviour, 0, nullptr, kCreateObjectDefault));
        behaviour->SetScript(PPtr<MonoScript>(script));
        MakeActiveGameObject().AttachComponent(*behaviour);
        if (s_Population.m_FirstScript == nullptr)
            s_Population.m_FirstScript = behaviour;
    }
    // The first pass moves the new members into the active lists.
    s_Population.m_Native.Update();
    GetBehaviourManager().Update();
    return s_Population;
}

// Reports the time per behaviour. The rate is behaviours per second, and kInvert turns it into
// seconds per behaviour: 1,000 iterations over 10,000 behaviours in 0.5 s give 20,000,000 per
// second, shown as 50 ns.
void PerBehaviour(benchmark::State& state, int count)
{
    state.counters["per_behaviour"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void Behaviours_NativeEmptyUpdatePass(benchmark::State& state)
{
    Population& population = GetPopulation();
    for (auto _ : state)
        population.m_Native.Update();
    PerBehaviour(state, kBehaviourCount);
}
BENCHMARK(Behaviours_NativeEmptyUpdatePass);

void Behaviours_ScriptEmptyUpdatePass(benchmark::State& state)
{
    Population& population = GetPopulation();
    if (population.m_FirstScript == nullptr)
    {
        state.SkipWithError("the script fixture did not load");
        return;
    }
    // The coroutine population is made on first use by the benchmark registered last, so in
    // registration order its behaviours do not exist yet while this pass is timed.
    for (auto _ : state)
        GetBehaviourManager().Update();
    PerBehaviour(state, kBehaviourCount);
}
BENCHMARK(Behaviours_ScriptEmptyUpdatePass);

// Times one call through the thunk. The thunk and the instance are fetched before the loop, so
// neither lookup is part of the figure. Behaviours_ScriptUpdateRuntimeInvoke calls Update on the
// same instance, which makes the two comparable.
void Behaviours_ScriptUpdateThunk(benchmark::State& state)
{
    Population& population = GetPopulation();
    MonoBehaviour* behaviour = population.m_FirstScript;
    ScriptMethodThunk thunk = behaviour != nullptr ? behaviour->GetScript()->GetThunk(kScriptUpdate) : nullptr;
    if (thunk == nullptr)
    {
        state.SkipWithError("no thunk");
        return;
    }
    MonoObject* instance = behaviour->GetInstance();
    for (auto _ : state)
    {
        MonoException* exception = nullptr;
        thunk(instance, &exception);
        benchmark::DoNotOptimize(exception);
    }
}
BENCHMARK(Behaviours_ScriptUpdateThunk);

void Behaviours_ScriptUpdateRuntimeInvoke(benchmark::State& state)
{
    Population& population = GetPopulation();
    MonoBehaviour* behaviour = population.m_FirstScript;
    MonoMethod* method = behaviour != nullptr ? behaviour->GetMethod(kScriptUpdate) : nullptr;
    if (method == nullptr)
    {
        state.SkipWithError("no Update");
        return;
    }
    MonoObject* instance = behaviour->GetInstance();
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        // The argument list is null because Update takes no parameters. Passing an address for the
        // exception makes the runtime store a thrown one there and return.
        mono_runtime_invoke(method, instance, nullptr, &exception);
        benchmark::DoNotOptimize(exception);
    }
}
BENCHMARK(Behaviours_ScriptUpdateRuntimeInvoke);
// 10,000 behaviours each running one coroutine that yields null forever; made on first use.
int s_CoroutineFrame = 0;

// The time stands still at 0.0 and the frame number alone moves, so a pass depends on the frame
// count and not on how fast the benchmark runs.
GameClockReading ReadCoroutineClock()
{
    return GameClockReading{0.0, s_CoroutineFrame};
}

// Returns whether the coroutines are running. s_Ready records that the attempt was made and s_Made
// how it ended, so a failed attempt is not repeated and later calls return false again.
bool MakeCoroutinePopulation()
{
    static bool s_Ready = false;
    static bool s_Made = false;
    if (s_Ready)
        return s_Made;
    s_Ready = true;
    // GetPopulation comes first because it registers the classes and starts the script manager
    // that the steps below rely on.
    if (GetPopulation().m_FirstScript == nullptr)
        return false;
    DelayedCallManager* calls = static_cast<DelayedCallManager*>(
        CreateObjectFromClassId(kClassIDDelayedCallManager, 0, nullptr, kCreateObjectDefault));
    // The queue and its clock are installed before the first Loop is called, since the coroutines
    // are resumed through that queue.
    GetManagerContext().SetManager(ManagerContext::kDelayedCallManager, calls);
    SetDelayedCallClock(&ReadCoroutineClock);

    MonoScript* script =
        static_cast<MonoScript*>(CreateObjectFromClassId(kClassIDMonoScript, 0, nullptr, kCreateObjectDefault));
    script->SetClassName("CoroutineLoop");
    script->SetNameSpace("ScriptFixture");
    script->SetAssemblyName("OrvikScriptFixture.dll");
    script->AfterLoad(kAfterLoadDefault);
    if (script->GetScriptType() != kScriptTypeMonoBehaviour)
        return false;
    for (int i = 0; i < kBehaviourCount; ++i)
    {
        MonoBehaviour* behaviour = static_cast<MonoBehaviour*>(
            CreateObjectFromClassId(kClassIDMonoBehaviour, 0, nullptr, kCreateObjectDefault));
        behaviour->SetScript(PPtr<MonoScript>(script));
        MakeActiveGameObject().AttachComponent(*behaviour);
        MonoMethod* loop = mono_class_get_method_from_name(behaviour->GetClass(), "Loop", 0);
        // A single failure gives up the whole population, as the per-behaviour figure would be
        // wrong with fewer than 10,000 coroutines.
        if (loop == nullptr || behaviour->CallMethodWithArgument(loop, nullptr) == nullptr)
            return false;
    }
    s_Made = true;
    return true;
}

void Coroutines_ResumeFromYieldNullPass(benchmark::State& state)
{
    if (!MakeCoroutinePopulation())
    {
        state.SkipWithError("the coroutine fixture did not start");
        return;
    }
    for (auto _ : state)
    {
        // The frame advances before the pass, so that the queue sees a new frame each time and the
        // coroutines that yielded null in the last one can be resumed.
        ++s_CoroutineFrame;
        GetDelayedCallManager().Update(kDelayedCallAfterUpdate);
    }
    PerBehaviour(state, kBehaviourCount);
}
BENCHMARK(Coroutines_ResumeFromYieldNullPass);
} // namespace
