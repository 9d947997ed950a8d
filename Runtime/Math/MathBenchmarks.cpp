// Hot math paths: matrix product, TRS composition, quaternion slerp, box transform and the
// frustum test. Each reports "allocs/iter", which must stay 0.
#include "Runtime/Math/AABB.h"
#include "Runtime/Math/Intersection.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "tests/bench/AllocationCounter.h"

#include <benchmark/benchmark.h>

namespace
{
// Wraps the timed loop: counts allocations made inside it and reports them per iteration.
class AllocationProbe
{
public:
    // Construct it after the setup and right before the loop: the count is taken here, so earlier
    // allocations stay out of the result.
    explicit AllocationProbe(benchmark::State& state) : m_State(state), m_Start(AllocationCounter::GetCount()) {}
    ~AllocationProbe()
    {
        // Read the count before touching the counters map, whose insertion may itself allocate.
        // Three allocations over 1000 iterations would report 0.003.
        double allocations = (double)(AllocationCounter::GetCount() - m_Start);
        m_State.counters["allocs/iter"] = benchmark::Counter(allocations, benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& m_State;
    uint64_t m_Start;
};

// The squares of these components sum to 1.02, and those of the next to 0.9, so both need
// normalising to be rotations.
const Quaternionf kRotationA = Normalize(Quaternionf(0.3f, -0.5f, 0.2f, 0.8f));
const Quaternionf kRotationB = Normalize(Quaternionf(-0.6f, 0.1f, 0.7f, 0.2f));
} // namespace

static void BM_MultiplyMatrices4x4(benchmark::State& state)
{
    Matrix4x4f a, b, out;
    a.SetTRS(Vector3f(1, 2, 3), kRotationA, Vector3f(2, 2, 2));
    b.SetPerspective(60.0f, 1.5f, 0.3f, 1000.0f);
    AllocationProbe probe(state);
    for (auto _ : state)
    {
        // Letting the address escape makes the compiler assume the matrix may have changed;
        // otherwise it could compute the product once and reuse it.
        benchmark::DoNotOptimize(&a);
        benchmark::DoNotOptimize(&b);
        MultiplyMatrices4x4(&out, a, b);
        benchmark::DoNotOptimize(&out);
    }
}
BENCHMARK(BM_MultiplyMatrices4x4);

static void BM_SetTRS(benchmark::State& state)
{
    Vector3f position(1, 2, 3), scale(1, 2, 0.5f);
    // A non-const copy, because the compiler may treat a const object as unchanging even after its
    // address has escaped.
    Quaternionf rotation = kRotationA;
    Matrix4x4f out;
    AllocationProbe probe(state);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(&position);
        benchmark::DoNotOptimize(&rotation);
        out.SetTRS(position, rotation, scale);
        benchmark::DoNotOptimize(&out);
    }
}
BENCHMARK(BM_SetTRS);

static void BM_QuaternionSlerp(benchmark::State& state)
{
    Quaternionf a = kRotationA, b = kRotationB;
    float t = 0.37f;
    AllocationProbe probe(state);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(&a);
        benchmark::DoNotOptimize(&t);
        Quaternionf r = Slerp(a, b, t);
        // Using the result keeps the interpolation from being dropped as dead code.
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_QuaternionSlerp);

static void BM_TransformAABB(benchmark::State& state)
{
    AABB box(Vector3f(1, 0, -2), Vector3f(0.5f, 2, 1));
    Matrix4x4f m;
    // The rotation fills the off-diagonal entries, so the extent on each axis draws on several box
    // axes.
    m.SetTRS(Vector3f(1, 2, 3), kRotationA, Vector3f(2, 2, 2));
    AllocationProbe probe(state);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(&box);
        AABB moved = TransformAABB(box, m);
        benchmark::DoNotOptimize(moved);
    }
}
BENCHMARK(BM_TransformAABB);

static void BM_TestAABBAgainstFrustumPlanes(benchmark::State& state)
{
    const Plane planes[6] = {
        Plane(Vector3f(1, 0, 0), 10),  Plane(Vector3f(-1, 0, 0), 10), Plane(Vector3f(0, 1, 0), 10),
        Plane(Vector3f(0, -1, 0), 10), Plane(Vector3f(0, 0, 1), 10),  Plane(Vector3f(0, 0, -1), 10),
    };
    // The tightest plane is the fifth: distance -2 + 10 plus radius 1 gives 9, still not negative,
    // so no early return shortens the measured work.
    AABB box(Vector3f(1, 0, -2), Vector3f(0.5f, 2, 1)); // visible: all six planes are tested
    AllocationProbe probe(state);
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(&box);
        // The returned bool is consumed directly, since an unused result would let an inlined test
        // vanish.
        benchmark::DoNotOptimize(TestAABBAgainstFrustumPlanes(box, planes));
    }
}
BENCHMARK(BM_TestAABBAgainstFrustumPlanes);
