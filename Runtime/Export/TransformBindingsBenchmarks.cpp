// The cost of crossing into the engine for a transform: one position read and write from C#
// through the internal calls, the same pair in native code, and empty internal calls registered
// the ordinary way and raw. The per-call cost of the bindings is (C# pair - native pair) / 2.
// Run with MONO_THREADS_SUSPEND=preemptive, as the player. With ORVIK_BENCH_RAW_TRANSFORM=1 the
// transform calls are registered raw instead (before any is resolved), to compare the two modes.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Export/TransformBindings.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptManagerBenchSupport.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/File.h"

#include <benchmark/benchmark.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/object.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace
{
const int kCallsPerLoop = 1000;

int EmptyCall(int value)
{
    return value;
}

MonoMethod* FindLoop(const char* name)
{
    MonoAssemblyName* assemblyName = mono_assembly_name_new("OrvikMathBench");
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoAssembly* assembly = mono_assembly_load(assemblyName, nullptr, &status);
    mono_assembly_name_free(assemblyName);
    MonoClass* klass = assembly != nullptr
                           ? mono_class_from_name(mono_assembly_get_image(assembly), "OrvikBench", "TransformLoops")
                           : nullptr;
    return klass != nullptr ? mono_class_get_method_from_name(klass, name, -1) : nullptr;
}

// One transform on a game object, with the engine assembly loaded by a script manager when no
// other benchmark made one. The wrapper is asked for again by every run: a later script manager
// reloads the assemblies and drops every wrapper.
Transform* GetBenchTransform()
{
    static Transform* s_Transform = nullptr;
    if (s_Transform != nullptr)
        return s_Transform;
    RegisterEngineClassesForTests();
    GameObject::InitializeMessageIdentifiers();
    GetBenchScriptManager();
    mono_add_internal_call("OrvikBench.TransformLoops::Empty", reinterpret_cast<const void*>(&EmptyCall));
    mono_dangerous_add_raw_internal_call("OrvikBench.TransformLoops::EmptyRaw",
                                         reinterpret_cast<const void*>(&EmptyCall));
    if (const char* raw = std::getenv("ORVIK_BENCH_RAW_TRANSFORM"))
    {
        if (raw[0] == '1')
            for (size_t i = 0; i < kTransformBindings.count; ++i)
                mono_dangerous_add_raw_internal_call(kTransformBindings.entries[i].name,
                                                     kTransformBindings.entries[i].function);
    }
    GameObject* gameObject = CreateGameObject("Bench", std::vector<std::string>(1, "Transform"));
    s_Transform = gameObject != nullptr ? GetTransformOf(*gameObject) : nullptr;
    return s_Transform;
}

void PerCall(benchmark::State& state)
{
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(state.iterations()) * kCallsPerLoop,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void TransformBindings_PositionGetSetManaged(benchmark::State& state)
{
    Transform* transform = GetBenchTransform();
    ScriptingObject* wrapper = transform != nullptr ? ObjectToScriptingObject(transform) : nullptr;
    MonoMethod* method = FindLoop("PositionGetSet");
    if (wrapper == nullptr || method == nullptr)
    {
        state.SkipWithError("no transform wrapper or OrvikMathBench.dll loop");
        return;
    }
    typedef float (*Loop)(MonoObject * transform, int count, MonoException** exception);
    Loop loop = reinterpret_cast<Loop>(mono_method_get_unmanaged_thunk(method));
    MonoException* exception = nullptr;
    MonoObject* managed = reinterpret_cast<MonoObject*>(wrapper);
    loop(managed, kCallsPerLoop, &exception); // compiles the loop and resolves its calls
    for (auto _ : state)
        benchmark::DoNotOptimize(loop(managed, kCallsPerLoop, &exception));
    if (exception != nullptr)
        state.SkipWithError("the managed loop threw");
    PerCall(state);
}
BENCHMARK(TransformBindings_PositionGetSetManaged);

void TransformBindings_PositionGetSetNative(benchmark::State& state)
{
    Transform* transform = GetBenchTransform();
    if (transform == nullptr)
    {
        state.SkipWithError("no transform");
        return;
    }
    for (auto _ : state)
    {
        for (int i = 0; i < kCallsPerLoop; ++i)
        {
            Vector3f p = transform->GetPosition();
            p.x += 1.0f;
            transform->SetPosition(p);
        }
        benchmark::ClobberMemory();
    }
    PerCall(state);
}
BENCHMARK(TransformBindings_PositionGetSetNative);

void RunEmptyLoop(benchmark::State& state, const char* name)
{
    GetBenchTransform();
    MonoMethod* method = FindLoop(name);
    if (method == nullptr)
    {
        state.SkipWithError("OrvikMathBench.dll loop not found");
        return;
    }
    typedef int (*Loop)(int count, MonoException** exception);
    Loop loop = reinterpret_cast<Loop>(mono_method_get_unmanaged_thunk(method));
    MonoException* exception = nullptr;
    loop(kCallsPerLoop, &exception);
    for (auto _ : state)
        benchmark::DoNotOptimize(loop(kCallsPerLoop, &exception));
    PerCall(state);
}

void TransformBindings_EmptyInternalCall(benchmark::State& state)
{
    RunEmptyLoop(state, "EmptyCalls");
}
BENCHMARK(TransformBindings_EmptyInternalCall);

void TransformBindings_EmptyRawInternalCall(benchmark::State& state)
{
    RunEmptyLoop(state, "EmptyRawCalls");
}
BENCHMARK(TransformBindings_EmptyRawInternalCall);
} // namespace
