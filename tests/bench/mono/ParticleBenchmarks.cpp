// Cost of the particle bindings: every particle of a 10,000-particle emitter read into C# and
// written back (a new managed array each read, converted by the emitter both ways), beside the
// engine's own read and write of the same particles into a kept buffer of the managed records.
// The goal is a ratio of at most 1.5 between the two. Each read leaves a 600 KB array behind, so
// nearly every read collects: with the collector's parallel markers (its default) most of the
// managed loop's wall time is spent waking and waiting for them; GC_MARKERS=1 marks on the
// calling thread and shows the binding's own cost. Main thread.
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Mono/ScriptManagerBenchSupport.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingWrapperLayout.h"

#include <benchmark/benchmark.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include <vector>

namespace
{
const int kBenchParticles = 10000;

MonoMethod* ParticleLoop(const char* name)
{
    MonoAssemblyName* assemblyName = mono_assembly_name_new("OrvikMathBench");
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoAssembly* assembly = mono_assembly_load(assemblyName, nullptr, &status);
    mono_assembly_name_free(assemblyName);
    MonoClass* klass = assembly != nullptr
                           ? mono_class_from_name(mono_assembly_get_image(assembly), "OrvikBench", "ParticleLoops")
                           : nullptr;
    return klass != nullptr ? mono_class_get_method_from_name(klass, name, -1) : nullptr;
}

// The emitter's wrapper, made by managed code once and kept alive by a handle.
MonoObject* GetBenchEmitter()
{
    static MonoObject* s_Emitter = nullptr;
    if (s_Emitter != nullptr)
        return s_Emitter;
    GetBenchScriptManager();
    GameObject::InitializeMessageIdentifiers();
    MonoMethod* make = ParticleLoop("MakeEmitter");
    if (make == nullptr)
        return nullptr;
    int count = kBenchParticles;
    void* arguments[] = {&count};
    s_Emitter = mono_runtime_invoke(make, nullptr, arguments, nullptr);
    if (s_Emitter != nullptr)
        mono_gchandle_new(s_Emitter, true);
    return s_Emitter;
}

ParticleEmitter* EngineEmitter(MonoObject* wrapper)
{
    return static_cast<ParticleEmitter*>(GetScriptingObjectCachedPtr(reinterpret_cast<ScriptingObject*>(wrapper)));
}

void ParticleBindings_ReadWriteManaged(benchmark::State& state)
{
    MonoObject* emitter = GetBenchEmitter();
    MonoMethod* method = ParticleLoop("ReadWrite");
    if (emitter == nullptr || method == nullptr || EngineEmitter(emitter) == nullptr ||
        EngineEmitter(emitter)->GetParticleCount() != kBenchParticles)
    {
        state.SkipWithError("no emitter of 10,000 particles or no OrvikMathBench.dll loop");
        return;
    }
    typedef int (*Loop)(MonoObject * emitter, int count, MonoException** exception);
    Loop loop = reinterpret_cast<Loop>(mono_method_get_unmanaged_thunk(method));
    MonoException* exception = nullptr;
    loop(emitter, 1, &exception); // compiles the loop and resolves its calls
    for (auto _ : state)
        benchmark::DoNotOptimize(loop(emitter, 1, &exception));
    if (exception != nullptr || EngineEmitter(emitter)->GetParticleCount() != kBenchParticles)
        state.SkipWithError("the managed loop threw or lost particles");
    state.SetItemsProcessed(state.iterations() * kBenchParticles);
}
BENCHMARK(ParticleBindings_ReadWriteManaged);

void ParticleBindings_ReadWriteNative(benchmark::State& state)
{
    MonoObject* wrapper = GetBenchEmitter();
    ParticleEmitter* emitter = wrapper != nullptr ? EngineEmitter(wrapper) : nullptr;
    if (emitter == nullptr)
    {
        state.SkipWithError("no emitter");
        return;
    }
    std::vector<ManagedParticle> buffer(static_cast<size_t>(kBenchParticles));
    for (auto _ : state)
    {
        emitter->GetParticles(buffer.data(), 0, emitter->GetParticleCount());
        emitter->SetParticles(buffer.data(), kBenchParticles);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBenchParticles);
}
BENCHMARK(ParticleBindings_ReadWriteNative);
} // namespace
