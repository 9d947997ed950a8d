// Culling 10,000 box renderers with a camera that sees half of them: the camera's cull plus the
// per-frame release of stale records, beside a flat frustum test of the same boxes (the anchor).
// After the first frame the records exist and a frame allocates nothing ("allocations" counter).
#include "Runtime/Camera/CameraTestSupport.h"
#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/Math/Intersection.h"
#include "tests/bench/AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
const int kRendererCount = 10000;

// Half of the boxes in front of the camera (along +z), half behind it.
AABB BoxAt(int i)
{
    const float z = (i % 2 == 0 ? 1.0f : -1.0f) * (5.0f + static_cast<float>(i % 97));
    return AABB(Vector3f(static_cast<float>(i % 13) - 6.0f, static_cast<float>(i % 7) - 3.0f, z),
                Vector3f(0.5f, 0.5f, 0.5f));
}

void BM_CullAndReleaseStaleRecords(benchmark::State& state)
{
    CameraTestScope scope;
    Camera* camera = scope.MakeCamera("Bench");
    std::vector<std::unique_ptr<TestBoxRenderer>> renderers;
    renderers.reserve(kRendererCount);
    for (int i = 0; i < kRendererCount; ++i)
    {
        renderers.emplace_back(new TestBoxRenderer(BoxAt(i), 0));
        scope.m_Scene->AddRenderer(*renderers.back());
    }
    // The first frame makes the records.
    camera->Cull();
    scope.NextFrame();
    const uint64_t allocationsBefore = AllocationCounter::GetCount();
    for (auto _ : state)
    {
        camera->Cull();
        scope.NextFrame();
        benchmark::DoNotOptimize(camera->GetVisibleList().data());
    }
    state.counters["allocations"] = static_cast<double>(AllocationCounter::GetCount() - allocationsBefore);
    state.counters["visible"] = static_cast<double>(camera->GetVisibleList().size());
    for (auto& renderer : renderers)
        renderer->RemoveFromScene();
}
BENCHMARK(BM_CullAndReleaseStaleRecords);

void BM_FlatFrustumTest(benchmark::State& state)
{
    CameraTestScope scope;
    Camera* camera = scope.MakeCamera("Bench");
    std::vector<AABB> boxes;
    for (int i = 0; i < kRendererCount; ++i)
        boxes.push_back(BoxAt(i));
    Plane planes[6];
    ExtractProjectionPlanes(camera->GetWorldToClipMatrix(), planes);
    std::vector<const AABB*> visible;
    visible.reserve(kRendererCount);
    for (auto _ : state)
    {
        visible.clear();
        for (const AABB& box : boxes)
            if (TestAABBAgainstFrustumPlanes(box, planes))
                visible.push_back(&box);
        benchmark::DoNotOptimize(visible.data());
    }
    state.counters["visible"] = static_cast<double>(visible.size());
}
BENCHMARK(BM_FlatFrustumTest);
} // namespace
