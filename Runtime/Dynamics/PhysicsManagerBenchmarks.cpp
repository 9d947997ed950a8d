// The physics manager's whole fixed step (simulate, pose write-back into the transforms, report
// dispatch) against plain Bullet stepping the same scene and copying the poses out, in one run:
// 300 boxes and spheres as game objects with a Rigidbody and a collider (every other pair
// interpolated) dropped into a walled pit of static box colliders, 500 steps of 0.02 s. Both
// simulate the same physics: the manager's default material (friction 0.6), sleep thresholds and
// solver iteration count. Scene building is not timed. Goal: the manager at most 1.2 times the
// plain run.
#include "External/physicskit/PhysicsPitBenchSupport.h"
#include "Runtime/Dynamics/BoxCollider.h"
#include "Runtime/Dynamics/DynamicsSceneTestSupport.h"
#include "Runtime/Dynamics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

namespace
{
const float kPitFriction = 0.6f;

Vector3f FromBtVector(const btVector3& v)
{
    return Vector3f(v.x(), v.y(), v.z());
}

class ManagedPit : public DynamicsEnvironment
{
public:
    void Build()
    {
        StartDynamics();
        for (const PitPiece& piece : PitPieces())
        {
            GameObject& wall = Make("Wall", {"BoxCollider"}, FromBtVector(piece.center));
            ColliderOf<BoxCollider>(wall).SetSize(FromBtVector(piece.halfExtents) * 2.0f);
        }
        for (int i = 0; i < kPitBodies; ++i)
        {
            GameObject& body = Make("Body", {i % 2 == 0 ? "BoxCollider" : "SphereCollider", "Rigidbody"},
                                    FromBtVector(PitBodyPosition(i)));
            if ((i / 2) % 2 == 0)
                BodyOf(body).SetInterpolation(1);
        }
        GetTimeManager().SetFixedDeltaTime(kPitStep);
        m_Manager->SimulatePhysicsStep(); // takes the new objects in, as the player's first frame does
    }
    void Run()
    {
        for (int step = 0; step < kPitSteps; ++step)
            m_Manager->StepPhysics();
    }
    void Stop() { StopDynamics(); }
    float SleepVelocity() const { return m_Manager->GetSleepVelocity(); }
    float SleepAngularVelocity() const { return m_Manager->GetSleepAngularVelocity(); }
    int SolverIterations() const { return m_Manager->GetSolverIterationCount(); }
};

void ManagerFixedStepPit(benchmark::State& state)
{
    for (auto _ : state)
    {
        state.PauseTiming();
        ManagedPit pit;
        pit.Build();
        state.ResumeTiming();
        pit.Run();
        state.PauseTiming();
        pit.Stop();
        state.ResumeTiming();
    }
}
BENCHMARK(ManagerFixedStepPit)->Unit(benchmark::kMillisecond)->Iterations(3);

struct CopiedPose
{
    btVector3 position;
    btQuaternion rotation;
};

void PlainBulletFixedStepPit(benchmark::State& state)
{
    // The manager's settings, read from a fresh one.
    ManagedPit settings;
    settings.Build();
    const float sleepLinear = settings.SleepVelocity();
    const float sleepAngular = settings.SleepAngularVelocity();
    const int iterations = settings.SolverIterations();
    settings.Stop();
    // Bodies without kit actors combine friction by product.
    const float friction = std::sqrt(kPitFriction);
    for (auto _ : state)
    {
        state.PauseTiming();
        {
            PlainPitWorld pit(friction, sleepLinear, sleepAngular, iterations);
            const std::vector<btRigidBody*>& moving = pit.moving;
            std::vector<CopiedPose> poses(moving.size());
            state.ResumeTiming();
            for (int step = 0; step < kPitSteps; ++step)
            {
                pit.world.stepSimulation(kPitStep, 0, kPitStep);
                for (size_t i = 0; i < moving.size(); ++i)
                {
                    if (!moving[i]->isActive())
                        continue;
                    const btTransform& transform = moving[i]->getWorldTransform();
                    poses[i].position = transform.getOrigin();
                    poses[i].rotation = transform.getRotation();
                }
                benchmark::DoNotOptimize(poses.data());
            }
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}
BENCHMARK(PlainBulletFixedStepPit)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
