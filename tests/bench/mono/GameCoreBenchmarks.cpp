// Cost of the game core's frame and saving work. One pass calling Update on 200 game behaviours
// (whose per-frame hook is empty) beside the same pass over 200 plain behaviours with an empty
// Update, through the Update thunks as the engine's behaviour pass calls them; then saving an
// event in progress (SaveAndQuit) and the full evaluation at the end of an event, into an
// in-memory store and into the engine's user preferences, where every change is a durable
// write (a scratch store file). "writes" counts the changes of one operation, "first_writes"
// those of the first one. Then an athlete message from the other device received end to end
// beside a bare split of its text. Main thread.
#include "Runtime/Misc/PlayerPrefs.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include <chrono>
#include <vector>

namespace
{
const int kBehaviourCount = 200;

typedef void (*UpdateThunk)(MonoObject* self, MonoException** exception);
typedef int (*LoopThunk)(int count, MonoException** exception);
// Operations per call into the runtime, so that the call's own cost does not dominate.
const int kOperationsPerLoop = 100;

MonoImage* BenchImage()
{
    MonoAssemblyName* name = mono_assembly_name_new("GameCoreBench");
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoAssembly* assembly = mono_assembly_load(name, nullptr, &status);
    mono_assembly_name_free(name);
    return assembly != nullptr ? mono_assembly_get_image(assembly) : nullptr;
}

// The behaviours of one kind and their Update thunk; the instances stay referenced by handles.
struct Population
{
    std::vector<MonoObject*> m_Instances;
    UpdateThunk m_Update = nullptr;
};

bool MakePopulation(Population& population, const char* ns, const char* klassName, const char* declaringNs,
                    const char* declaringClass, MonoImage* declaringImage)
{
    MonoImage* image = BenchImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, ns, klassName) : nullptr;
    MonoClass* declaring =
        declaringImage != nullptr ? mono_class_from_name(declaringImage, declaringNs, declaringClass) : nullptr;
    MonoMethod* update = declaring != nullptr ? mono_class_get_method_from_name(declaring, "Update", 0) : nullptr;
    if (klass == nullptr || update == nullptr)
        return false;
    // Created as the engine creates script instances: fields at their defaults, the instance
    // itself standing for a behaviour whose Update the pass calls.
    for (int i = 0; i < kBehaviourCount; ++i)
    {
        MonoObject* instance = mono_object_new(mono_domain_get(), klass);
        mono_runtime_object_init(instance);
        mono_gchandle_new(instance, 0);
        population.m_Instances.push_back(instance);
    }
    population.m_Update = reinterpret_cast<UpdateThunk>(mono_method_get_unmanaged_thunk(update));
    return true;
}

void RunPass(benchmark::State& state, const char* klassName, const char* declaringNs, const char* declaringClass)
{
    Population population;
    MonoImage* image = BenchImage();
    if (!MakePopulation(population, "GameBench", klassName, declaringNs, declaringClass, image))
    {
        state.SkipWithError("GameCoreBench.dll or its behaviours not found");
        return;
    }
    for (auto _ : state)
    {
        for (MonoObject* instance : population.m_Instances)
        {
            MonoException* exception = nullptr;
            population.m_Update(instance, &exception);
            benchmark::DoNotOptimize(exception);
        }
    }
    state.counters["per_behaviour"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBehaviourCount,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void GameCore_GameBehaviourUpdatePass(benchmark::State& state)
{
    RunPass(state, "IdleGameBehaviour", "", "GameBehaviour");
}
BENCHMARK(GameCore_GameBehaviourUpdatePass);

void GameCore_PlainBehaviourUpdatePass(benchmark::State& state)
{
    RunPass(state, "PlainBehaviour", "GameBench", "PlainBehaviour");
}
BENCHMARK(GameCore_PlainBehaviourUpdatePass);

void RunLoop(benchmark::State& state, const char* name, bool durable)
{
    if (durable)
    {
        char scratch[] = "/tmp/orvik-gamecore-bench-XXXXXX";
        if (mkdtemp(scratch) == nullptr)
        {
            state.SkipWithError("no scratch folder");
            return;
        }
        PlayerPrefs::SetStorePath(std::string(scratch) + "/prefs");
    }
    MonoImage* image = BenchImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "GameBench", "GameCoreLoops") : nullptr;
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, name, 1) : nullptr;
    if (method == nullptr)
    {
        state.SkipWithError("GameCoreBench.dll or its loop not found");
        return;
    }
    LoopThunk loop = reinterpret_cast<LoopThunk>(mono_method_get_unmanaged_thunk(method));
    MonoException* exception = nullptr;
    const int firstWrites = loop(1, &exception); // prepares the scene and compiles the calls
    const int operations = durable ? 1 : kOperationsPerLoop;
    int writes = 0;
    for (auto _ : state)
    {
        writes = loop(operations, &exception);
        if (exception != nullptr)
        {
            state.SkipWithError("the managed loop threw");
            return;
        }
    }
    state.counters["per_operation"] = benchmark::Counter(static_cast<double>(state.iterations()) * operations,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["writes"] = writes;
    state.counters["first_writes"] = firstWrites;
    if (durable)
        PlayerPrefs::SetStorePath(std::string());
}

void GameCore_SaveAndQuit(benchmark::State& state)
{
    RunLoop(state, "SaveAndQuit", false);
}
BENCHMARK(GameCore_SaveAndQuit);

void GameCore_SaveAndQuitDurable(benchmark::State& state)
{
    RunLoop(state, "SaveAndQuitDurable", true);
}
BENCHMARK(GameCore_SaveAndQuitDurable)->Unit(benchmark::kMillisecond);

void GameCore_EventOverEvaluation(benchmark::State& state)
{
    RunLoop(state, "EvaluateEventOver", false);
}
BENCHMARK(GameCore_EventOverEvaluation);

void GameCore_EventOverEvaluationDurable(benchmark::State& state)
{
    RunLoop(state, "EvaluateEventOverDurable", true);
}
BENCHMARK(GameCore_EventOverEvaluationDurable)->Unit(benchmark::kMillisecond);

LoopThunk FindLoop(const char* name)
{
    MonoImage* image = BenchImage();
    MonoClass* klass = image != nullptr ? mono_class_from_name(image, "GameBench", "GameCoreLoops") : nullptr;
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, name, 1) : nullptr;
    return method != nullptr ? reinterpret_cast<LoopThunk>(mono_method_get_unmanaged_thunk(method)) : nullptr;
}

// An athlete message received end to end (peer link, the discipline's handler, the
// interpolation's buffer) against a bare split of the same text, in alternating runs of
// kOperationsPerLoop messages each: "received_ns" and "split_ns" per message, and their ratio.
void GameCore_PeerMessageVsSplit(benchmark::State& state)
{
    LoopThunk received = FindLoop("PeerMessageReceived");
    LoopThunk split = FindLoop("PeerMessageBareSplit");
    if (received == nullptr || split == nullptr)
    {
        state.SkipWithError("GameCoreBench.dll or its loops not found");
        return;
    }
    MonoException* exception = nullptr;
    received(1, &exception); // compiles the calls and makes the receiver
    split(1, &exception);
    double receivedSeconds = 0.0;
    double splitSeconds = 0.0;
    bool receivedFirst = false;
    for (auto _ : state)
    {
        LoopThunk order[2] = {receivedFirst ? received : split, receivedFirst ? split : received};
        double* spent[2] = {receivedFirst ? &receivedSeconds : &splitSeconds,
                            receivedFirst ? &splitSeconds : &receivedSeconds};
        for (int k = 0; k < 2; ++k)
        {
            const auto begin = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(order[k](kOperationsPerLoop, &exception));
            *spent[k] += std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
        }
        if (exception != nullptr)
        {
            state.SkipWithError("a managed loop threw");
            return;
        }
        receivedFirst = !receivedFirst;
    }
    const double messages = static_cast<double>(state.iterations()) * kOperationsPerLoop;
    state.counters["received_ns"] = receivedSeconds * 1e9 / messages;
    state.counters["split_ns"] = splitSeconds * 1e9 / messages;
    state.counters["ratio"] = splitSeconds > 0.0 ? receivedSeconds / splitSeconds : 0.0;
}
BENCHMARK(GameCore_PeerMessageVsSplit);
} // namespace
