// Throughput of the script math: four Vector3 operations (add, scale, cross, normalize) and four
// Quaternion operations (product, rotating a vector, Euler, Slerp) per iteration, from C# through
// OrvikEngine.dll and its internal calls, beside the same operations in the engine's math.
// The managed runs report the growth of the managed heap, which stays 0 when nothing allocates.
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

#include <benchmark/benchmark.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>
#include <mono/metadata/image.h>
#include <mono/metadata/mono-gc.h>
#include <mono/metadata/object.h>

namespace
{
// Both the managed loop, which gets this as its count argument, and the native loops have to run
// exactly this many rounds, because ReportRate multiplies by it without measuring. With 4
// operations a round, one benchmark iteration counts as 4000 operations.
const int kIterationsPerLoop = 1000;
const int kOperationsPerIteration = 4;

// An unmanaged thunk takes the managed method's own parameters followed by a MonoException** for
// what it throws. The type must match a static float method with one int. The lookup compares just
// the name and the parameter count, so a wrong parameter type would go unnoticed.
typedef float (*LoopThunk)(int count, MonoException** exception);

// Each step runs only if the one before succeeded, so a missing assembly, class or method ends at
// the single null check. The benchmark is then already marked as skipped, and the caller just has
// to return.
LoopThunk ManagedLoop(benchmark::State& state, const char* name)
{
    MonoAssemblyName* assemblyName = mono_assembly_name_new("OrvikMathBench");
    MonoImageOpenStatus status = MONO_IMAGE_OK;
    MonoAssembly* assembly = mono_assembly_load(assemblyName, nullptr, &status);
    mono_assembly_name_free(assemblyName);
    MonoClass* klass = assembly != nullptr
                           ? mono_class_from_name(mono_assembly_get_image(assembly), "OrvikBench", "MathLoops")
                           : nullptr;
    MonoMethod* method = klass != nullptr ? mono_class_get_method_from_name(klass, name, 1) : nullptr;
    if (method == nullptr)
    {
        state.SkipWithError("OrvikMathBench.dll or its loop not found");
        return nullptr;
    }
    return reinterpret_cast<LoopThunk>(mono_method_get_unmanaged_thunk(method));
}

void ReportRate(benchmark::State& state)
{
    // kIsRate divides the total by the elapsed time, so this is called after the timing loop, when
    // the iteration count is final.
    state.counters["ops_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kIterationsPerLoop * kOperationsPerIteration,
                           benchmark::Counter::kIsRate);
}

void RunManaged(benchmark::State& state, const char* name)
{
    LoopThunk loop = ManagedLoop(state, name);
    if (loop == nullptr)
        return;
    MonoException* exception = nullptr;
    loop(kIterationsPerLoop, &exception); // compiles the loop and the calls it makes
    // Read after the warm-up call, so what compiling and the first run allocate is left out. The
    // figure is a difference in heap use, not a sum of allocations, so a collection during the
    // loop lowers it.
    const int64_t usedBefore = mono_gc_get_used_size();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(loop(kIterationsPerLoop, &exception));
        if (exception != nullptr)
        {
            state.SkipWithError("the managed loop threw");
            return;
        }
    }
    state.counters["managed_bytes"] = static_cast<double>(mono_gc_get_used_size() - usedBefore);
    ReportRate(state);
}

void MathBindings_Vector3Managed(benchmark::State& state)
{
    RunManaged(state, "Vector3Operations");
}
BENCHMARK(MathBindings_Vector3Managed);

void MathBindings_QuaternionManaged(benchmark::State& state)
{
    RunManaged(state, "QuaternionOperations");
}
BENCHMARK(MathBindings_QuaternionManaged);

void MathBindings_Vector3Native(benchmark::State& state)
{
    // The result is fed back into a, so no round can be dropped or moved out of the loop. In the
    // first round the sum is (1.5, 1, 5), scaled (0.75, 0.5, 2.5), and the cross product with b
    // before normalizing is (3.5, -0.25, -1).
    Vector3f a(1.0f, 2.0f, 3.0f);
    const Vector3f b(0.5f, -1.0f, 2.0f);
    for (auto _ : state)
    {
        for (int i = 0; i < kIterationsPerLoop; ++i)
        {
            Vector3f sum = a + b;
            Vector3f scaled = sum * 0.5f;
            Vector3f cross = NormalizeSafe(Cross(scaled, b));
            a = cross + b;
        }
        benchmark::DoNotOptimize(a);
    }
    ReportRate(state);
}
BENCHMARK(MathBindings_Vector3Native);

void MathBindings_QuaternionNative(benchmark::State& state)
{
    Quaternionf q(0.1f, 0.2f, 0.3f, 0.927362f);
    // A turn of one degree about y: sin(0.5°) is 0.0087265 and cos(0.5°) is 0.999962.
    const Quaternionf step(0.0f, 0.0087265f, 0.0f, 0.999962f);
    Vector3f v(0.0f, 0.0f, 1.0f);
    float angle = 0.0f;
    for (auto _ : state)
    {
        for (int i = 0; i < kIterationsPerLoop; ++i)
        {
            Quaternionf product = q * step;
            v = RotateVectorByQuat(product, v);
            Quaternionf euler = EulerToQuaternion(Vector3f(Deg2Rad(angle), Deg2Rad(2.0f * angle), Deg2Rad(30.0f)));
            q = Slerp(product, euler, 0.5f);
            // The angle lives outside the timing loop and carries on from one benchmark iteration
            // to the next. It climbs by 0.25 to 360, then restarts at 0, so the first 1000 rounds
            // end at 250.
            angle = angle < 360.0f ? angle + 0.25f : 0.0f;
        }
        benchmark::DoNotOptimize(q);
        benchmark::DoNotOptimize(v);
    }
    ReportRate(state);
}
BENCHMARK(MathBindings_QuaternionNative);
} // namespace
