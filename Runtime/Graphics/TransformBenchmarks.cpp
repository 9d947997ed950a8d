// Transform queries and changes against hierarchy size: the world position of a deep leaf (one
// walk up the chain per call) and moving a root, which clears the caches and tells every game
// object below it.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Graphics/Transform.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{
// Active game objects with a transform each, destroyed with the scope.
class TransformScope
{
public:
    TransformScope() { RegisterEngineClassesForTests(); }
    ~TransformScope()
    {
        for (size_t i = m_Objects.size(); i-- > 0;)
            DestroyEngineObject(m_Objects[i]);
    }

    Transform* Make(Transform* parent)
    {
        GameObject* gameObject =
            static_cast<GameObject*>(CreateObjectFromClassId(kClassIDGameObject, 0, nullptr, kCreateObjectDefault));
        gameObject->Activate();
        Transform* transform =
            static_cast<Transform*>(CreateObjectFromClassId(kClassIDTransform, 0, nullptr, kCreateObjectDefault));
        transform->Reset();
        gameObject->AttachComponent(*transform);
        m_Objects.push_back(transform);
        m_Objects.push_back(gameObject);
        if (parent)
            transform->SetParent(parent, 0);
        transform->SetLocalTRS(Vector3f(1, 0.5f, -0.25f), NormalizeSafe(EulerToQuaternion(Vector3f(0.1f, 0.2f, 0.3f))),
                               Vector3f(1.5f, 1.5f, 1.5f));
        return transform;
    }

private:
    std::vector<Object*> m_Objects;
};

void BM_TransformWorldPositionAtDepth(benchmark::State& state)
{
    TransformScope scope;
    Transform* leaf = nullptr;
    for (int depth = 0; depth <= state.range(0); ++depth)
        leaf = scope.Make(leaf);
    for (auto _ : state)
        benchmark::DoNotOptimize(leaf->GetPosition());
}
BENCHMARK(BM_TransformWorldPositionAtDepth)->Arg(16);

void BM_TransformSetRootPosition(benchmark::State& state)
{
    // 100 children of 99 grandchildren each: 10,000 descendants.
    TransformScope scope;
    Transform* root = scope.Make(nullptr);
    for (int i = 0; i < 100; ++i)
    {
        Transform* child = scope.Make(root);
        for (int j = 0; j < 99; ++j)
            scope.Make(child);
    }
    float x = 0;
    for (auto _ : state)
        root->SetPosition(Vector3f(x += 1.0f, 0, 0));
    state.counters["descendants"] = 10000;
}
BENCHMARK(BM_TransformSetRootPosition)->Unit(benchmark::kMicrosecond);
} // namespace
