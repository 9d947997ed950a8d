// Cost of the per-frame script service calls from C#: Time.deltaTime, Input.GetKeyByCode and
// Random.value, each one internal call, with a time manager and an input manager in their slots
// as in the player. Compare the per-call figures with ScriptingRuntime_InternalCall (an empty
// internal call registered the same way) from the same run.
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"

#include <benchmark/benchmark.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

namespace
{
const int kCallsPerLoop = 1000;

typedef float (*LoopThunk)(int count, MonoException** exception);

// The managers the calls read, made once per process.
void MakeManagers()
{
    static bool s_Made = false;
    if (s_Made)
        return;
    s_Made = true;
    RegisterAllClasses();
    InitializeClassRegistry();
    GetManagerContext().InitializeClassIds();
    GetManagerContext().SetManager(
        ManagerContext::kTimeManager,
        static_cast<GameManager*>(CreateObjectFromClassId(kClassIDTimeManager, 0, nullptr, kCreateObjectDefault)));
    GetManagerContext().SetManager(
        ManagerContext::kInputManager,
        static_cast<GameManager*>(CreateObjectFromClassId(kClassIDInputManager, 0, nullptr, kCreateObjectDefault)));
}

void RunServiceLoop(benchmark::State& state, const char* name)
{
    MakeManagers();
    MonoAssemblyName* assemblyName = mono_assembly_name_new("OrvikMathBench");
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoAssembly* assembly = mono_assembly_load(assemblyName, nullptr, &status);
    mono_assembly_name_free(assemblyName);
    MonoClass* klass = assembly != nullptr
                           ? mono_class_from_name(mono_assembly_get_image(assembly), "OrvikBench", "ServiceLoops")
                           : nullptr;
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, name, 1) : nullptr;
    if (method == nullptr)
    {
        state.SkipWithError("OrvikMathBench.dll or its loop not found");
        return;
    }
    LoopThunk loop = reinterpret_cast<LoopThunk>(mono_method_get_unmanaged_thunk(method));
    MonoException* exception = nullptr;
    loop(kCallsPerLoop, &exception); // compiles the loop and the calls it makes
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(loop(kCallsPerLoop, &exception));
        if (exception != nullptr)
        {
            state.SkipWithError("the managed loop threw");
            return;
        }
    }
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCallsPerLoop,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ServiceBindings_TimeDeltaTime(benchmark::State& state)
{
    RunServiceLoop(state, "ReadDeltaTime");
}
BENCHMARK(ServiceBindings_TimeDeltaTime);

void ServiceBindings_InputGetKey(benchmark::State& state)
{
    RunServiceLoop(state, "ReadKey");
}
BENCHMARK(ServiceBindings_InputGetKey);

void ServiceBindings_RandomValue(benchmark::State& state)
{
    RunServiceLoop(state, "ReadRandomValue");
}
BENCHMARK(ServiceBindings_RandomValue);
} // namespace
