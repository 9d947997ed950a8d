// Cost of one empty call across the managed boundary, by calling mechanism: the runtime's
// invoke, an unmanaged thunk, and from managed code an internal call registered normally or
// raw. The suspend mode decides whether the runtime switches GC state around each transition:
// the bench runs in the player's (preemptive); MONO_THREADS_SUSPEND=hybrid shows the other
// mode's figures, and that process aborts in the collection at shut-down, after the results.
#include "Runtime/Mono/InternalCallRegistry.h"

#include <benchmark/benchmark.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

namespace
{
// Calls per managed loop: the loop's own cost is the ManagedCall baseline.
const int kCallsPerLoop = 1000;

void OrvikTests_RuntimeCalls_EmptyInternalCall() {}

void OrvikTests_RuntimeCalls_EmptyRawInternalCall() {}

MonoClass* RuntimeCallsClass()
{
    static MonoClass* s_Class = nullptr;
    if (s_Class != nullptr)
        return s_Class;
    const InternalCallEntry calls[] = {ORVIK_INTERNAL_CALL(OrvikTests, RuntimeCalls, EmptyInternalCall)};
    RegisterInternalCallTable(ORVIK_INTERNAL_CALL_TABLE(calls));
    // Raw: no GC-state transition around the call, so the function must never block.
    mono_dangerous_add_raw_internal_call("OrvikTests.RuntimeCalls::EmptyRawInternalCall",
                                         reinterpret_cast<const void*>(&OrvikTests_RuntimeCalls_EmptyRawInternalCall));
    MonoAssemblyName* name = mono_assembly_name_new("OrvikRuntimeTests");
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoAssembly* assembly = mono_assembly_load(name, nullptr, &status);
    mono_assembly_name_free(name);
    if (assembly != nullptr)
        s_Class = mono_class_from_name(mono_assembly_get_image(assembly), "OrvikTests", "RuntimeCalls");
    return s_Class;
}

MonoMethod* Method(benchmark::State& state, const char* name, int argumentCount)
{
    MonoClass* klass = RuntimeCallsClass();
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, name, argumentCount) : nullptr;
    if (method == nullptr)
        state.SkipWithError("test assembly or method not found");
    return method;
}

void ScriptingRuntime_RuntimeInvoke(benchmark::State& state)
{
    MonoMethod* method = Method(state, "Empty", 0);
    if (method == nullptr)
        return;
    for (auto _ : state)
    {
        MonoObject* exception = nullptr;
        mono_runtime_invoke(method, nullptr, nullptr, &exception);
        benchmark::DoNotOptimize(exception);
    }
}
BENCHMARK(ScriptingRuntime_RuntimeInvoke);

void ScriptingRuntime_UnmanagedThunk(benchmark::State& state)
{
    MonoMethod* method = Method(state, "Empty", 0);
    if (method == nullptr)
        return;
    typedef void (*EmptyThunk)(MonoException * *exception);
    EmptyThunk thunk = reinterpret_cast<EmptyThunk>(mono_method_get_unmanaged_thunk(method));
    for (auto _ : state)
    {
        MonoException* exception = nullptr;
        thunk(&exception);
        benchmark::DoNotOptimize(exception);
    }
}
BENCHMARK(ScriptingRuntime_UnmanagedThunk);

// Runs a managed loop of kCallsPerLoop calls; the figure is the time of one call.
void RunManagedLoop(benchmark::State& state, const char* loopMethod)
{
    MonoMethod* method = Method(state, loopMethod, 1);
    if (method == nullptr)
        return;
    typedef void (*LoopThunk)(int count, MonoException** exception);
    LoopThunk thunk = reinterpret_cast<LoopThunk>(mono_method_get_unmanaged_thunk(method));
    for (auto _ : state)
    {
        MonoException* exception = nullptr;
        thunk(kCallsPerLoop, &exception);
        benchmark::DoNotOptimize(exception);
    }
    // Time per call, shown with its SI prefix (for example "3.5n" for 3.5 ns).
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCallsPerLoop,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void ScriptingRuntime_ManagedCall(benchmark::State& state)
{
    RunManagedLoop(state, "CallEmptyManaged");
}
BENCHMARK(ScriptingRuntime_ManagedCall);

void ScriptingRuntime_InternalCall(benchmark::State& state)
{
    RunManagedLoop(state, "CallEmptyInternalCall");
}
BENCHMARK(ScriptingRuntime_InternalCall);

void ScriptingRuntime_RawInternalCall(benchmark::State& state)
{
    RunManagedLoop(state, "CallEmptyRawInternalCall");
}
BENCHMARK(ScriptingRuntime_RawInternalCall);
} // namespace
