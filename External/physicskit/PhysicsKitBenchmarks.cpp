// The kit against plain Bullet on the same scene: 300 boxes and spheres dropped into a walled pit
// and stepped 500 times by 0.02 s, with contact reports on (the kit reports every touching pair
// each step; the plain run walks the same manifolds). Both runs simulate the same physics: friction
// 0.5 between every pair, the kit's sleep thresholds and sleep delay. The goal is the kit at most
// 1.2 times the plain run, measured side by side in one process.
#include "External/physicskit/KitInternal.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
const int kBodies = 300;
const int kSteps = 500;
const float kStep = 0.02f;

struct PitPiece
{
    btVector3 center;
    btVector3 halfExtents;
};

// The floor and four walls of a 10 x 10 pit.
std::vector<PitPiece> Pit()
{
    return {{btVector3(0, -0.5f, 0), btVector3(6, 0.5f, 6)},
            {btVector3(-5.5f, 3, 0), btVector3(0.5f, 3, 6)},
            {btVector3(5.5f, 3, 0), btVector3(0.5f, 3, 6)},
            {btVector3(0, 3, -5.5f), btVector3(6, 3, 0.5f)},
            {btVector3(0, 3, 5.5f), btVector3(6, 3, 0.5f)}};
}

// Body i: a box on even i, a sphere on odd i, on a 6 x 6 grid of layers above the floor.
btVector3 BodyPosition(int i)
{
    const int layer = i / 36, cell = i % 36;
    return btVector3(-3.75f + 1.5f * (cell % 6), 1.0f + 1.2f * layer, -3.75f + 1.5f * (cell / 6) + 0.1f * (layer % 2));
}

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
        for (const PitPiece& piece : Pit())
        {
            KitActorDesc desc;
            desc.globalPose.position = FromBt(piece.center);
            KitShapeDesc shape;
            shape.type = kKitShapeBox;
            shape.halfExtents = FromBt(piece.halfExtents);
            desc.shapes.push_back(shape);
            scene->CreateActor(desc);
        }
        for (int i = 0; i < kBodies; ++i)
        {
            KitActorDesc desc;
            desc.globalPose.position = FromBt(BodyPosition(i));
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
        for (int step = 0; step < kSteps; ++step)
            scene->Simulate(kStep);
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
        btDefaultCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher(&configuration);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
        world.setGravity(btVector3(0, -9.81f, 0));
        std::vector<std::unique_ptr<btCollisionShape>> shapes;
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        for (const PitPiece& piece : Pit())
        {
            shapes.emplace_back(new btBoxShape(piece.halfExtents));
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shapes.back().get());
            info.m_startWorldTransform.setOrigin(piece.center);
            info.m_friction = friction;
            bodies.emplace_back(new btRigidBody(info));
            world.addRigidBody(bodies.back().get());
        }
        for (int i = 0; i < kBodies; ++i)
        {
            if (i % 2 == 0)
                shapes.emplace_back(new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)));
            else
                shapes.emplace_back(new btSphereShape(0.5f));
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes.back().get(), inertia);
            info.m_startWorldTransform.setOrigin(BodyPosition(i));
            info.m_friction = friction;
            info.m_linearSleepingThreshold = sleepLinear;
            info.m_angularSleepingThreshold = sleepAngular;
            bodies.emplace_back(new btRigidBody(info));
            world.addRigidBody(bodies.back().get());
        }
        size_t points = 0;
        for (int step = 0; step < kSteps; ++step)
        {
            world.stepSimulation(kStep, 0, kStep);
            for (int m = 0; m < dispatcher.getNumManifolds(); ++m)
                points += dispatcher.getManifoldByIndexInternal(m)->getNumContacts();
        }
        benchmark::DoNotOptimize(points);
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }
}
BENCHMARK(PlainBulletPit)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
