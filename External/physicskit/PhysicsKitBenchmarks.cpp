// The kit against plain Bullet on the same scene: 300 boxes and spheres dropped into a walled pit
// and stepped 500 times by 0.02 s, with contact reports on (the kit reports every touching pair
// each step; the plain run walks the same manifolds). Both runs simulate the same physics: friction
// 0.5 between every pair, the kit's sleep thresholds and sleep delay. The goal is the kit at most
// 1.2 times the plain run, measured side by side in one process.
#include "External/physicskit/PhysicsPitBenchSupport.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
class CountingReport : public KitContactReport
{
public:
    size_t points = 0;
    void OnContactNotify(const KitContactPair& pair, uint32_t) override { points += pair.pointCount; }
};

void KitPit(benchmark::State& state)
{
    for (auto _ : state)
    {
        KitSdk* sdk = KitSdk::Create();
        KitScene* scene = sdk->CreateScene();
        scene->SetGravity({0, -9.81f, 0});
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                scene->SetActorGroupPairFlags(a, b, 14);
        CountingReport report;
        scene->SetContactReport(&report);
        KitMaterialDesc material;
        material.dynamicFriction = material.staticFriction = 0.5f;
        scene->SetMaterial(0, material);
        for (const PitPiece& piece : PitPieces())
        {
            KitActorDesc desc;
            desc.globalPose.position = FromBt(piece.center);
            KitShapeDesc shape;
            shape.type = kKitShapeBox;
            shape.halfExtents = FromBt(piece.halfExtents);
            desc.shapes.push_back(shape);
            scene->CreateActor(desc);
        }
        for (int i = 0; i < kPitBodies; ++i)
        {
            KitActorDesc desc;
            desc.globalPose.position = FromBt(PitBodyPosition(i));
            desc.dynamic = true;
            desc.mass = 1.0f;
            desc.group = 2;
            desc.solverIterationCount = 10; // Bullet's own default, as in the plain run
            KitShapeDesc shape;
            shape.type = i % 2 == 0 ? kKitShapeBox : kKitShapeSphere;
            shape.halfExtents = {0.5f, 0.5f, 0.5f};
            shape.radius = 0.5f;
            desc.shapes.push_back(shape);
            scene->CreateActor(desc);
        }
        for (int step = 0; step < kPitSteps; ++step)
            scene->Simulate(kPitStep);
        benchmark::DoNotOptimize(report.points);
        sdk->ReleaseScene(scene);
        sdk->Release();
    }
}
BENCHMARK(KitPit)->Unit(benchmark::kMillisecond)->Iterations(3);

void PlainBulletPit(benchmark::State& state)
{
    // The kit's global settings (sleep delay, friction combination), as in the kit's run.
    KitSdk::Create()->Release();
    KitSdk* parameters = KitSdk::Create();
    const float sleepLinear = std::sqrt(parameters->GetParameter(kKitSleepLinearVelocitySquared));
    const float sleepAngular = std::sqrt(parameters->GetParameter(kKitSleepAngularVelocitySquared));
    parameters->Release();
    // Bodies without kit actors combine friction by product: sqrt(0.5) each gives 0.5.
    const float friction = std::sqrt(0.5f);
    for (auto _ : state)
    {
        PlainPitWorld pit(friction, sleepLinear, sleepAngular);
        btDiscreteDynamicsWorld& world = pit.world;
        size_t points = 0;
        for (int step = 0; step < kPitSteps; ++step)
        {
            world.stepSimulation(kPitStep, 0, kPitStep);
            for (int m = 0; m < pit.dispatcher.getNumManifolds(); ++m)
                points += pit.dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
        }
        benchmark::DoNotOptimize(points);
    }
}
BENCHMARK(PlainBulletPit)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
