// Kit joints against the same plain Bullet constraints: 20 chains of 10 boxes on hinges, each chain
// hung from the world and released level so that it swings, stepped 500 times by 0.02 s with the
// same solver iterations and sleep settings. The goal is the kit at most 1.2 times the plain run,
// measured side by side in one process.
#include "External/physicskit/KitInternal.h"
#include "External/physicskit/KitJoints.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
const int kChains = 20;
const int kLinks = 10;
const int kChainSteps = 500;
const float kChainStep = 0.02f;
// Half extents of 0.2 make each box 0.4 wide, so with centres 0.5 apart neighbours start with a
// gap of 0.1 and do not touch.
const float kHalf = 0.2f;
const float kSpacing = 0.5f; // between link centres, along x

btVector3 LinkCentre(int chain, int link)
{
    // Link 0 sits at x = 0.25 and link 9 at x = 4.75; chains lie side by side along z, 1.5 apart,
    // so they swing in parallel planes.
    return btVector3(kSpacing * (link + 0.5f), 10.0f, 1.5f * chain);
}

// The hinge between link - 1 (or the world) and link: at their shared edge, about z.
btVector3 HingePoint(int chain, int link)
{
    // Half a spacing back from the centre: link 0 hinges at x = 0 and link 1 at x = 0.5, midway
    // between the centres at 0.25 and 0.75.
    return LinkCentre(chain, link) - btVector3(kSpacing * 0.5f, 0, 0);
}

void KitChains(benchmark::State& state)
{
    for (auto _ : state)
    {
        // The SDK, scene, actors and joints are built and released inside the timed loop, so
        // set-up and teardown count towards the result, as they do in the plain run.
        KitSdk* sdk = KitSdk::Create();
        KitScene* scene = sdk->CreateScene();
        scene->SetGravity({0, -9.81f, 0});
        for (int chain = 0; chain < kChains; ++chain)
        {
            KitActor* previous = nullptr;
            for (int link = 0; link < kLinks; ++link)
            {
                KitActorDesc desc;
                desc.globalPose.position = FromBt(LinkCentre(chain, link));
                desc.dynamic = true;
                desc.mass = 1.0f;
                KitShapeDesc shape;
                shape.type = kKitShapeBox;
                shape.halfExtents = {kHalf, kHalf, kHalf};
                desc.shapes.push_back(shape);
                KitActor* actor = scene->CreateActor(desc);
                KitRevoluteJointDesc joint;
                joint.actors[0] = actor;
                // For link 0 this is null, which ties the joint to the world, and its second
                // anchor is then a world position.
                joint.actors[1] = previous;
                const btVector3 hinge = HingePoint(chain, link);
                // Subtracting centres gives a local anchor only while the boxes start unrotated.
                // Link 1 gets (-0.25, 0, 0) on itself and (0.25, 0, 0) on link 0; link 0 gets
                // (-0.25, 0, 0) and the world point (0, 10, 1.5 * chain).
                joint.localAnchor[0] = FromBt(hinge - LinkCentre(chain, link));
                joint.localAnchor[1] = previous ? FromBt(hinge - LinkCentre(chain, link - 1)) : FromBt(hinge);
                joint.localAxis[0] = joint.localAxis[1] = {0, 0, 1};
                joint.localNormal[0] = joint.localNormal[1] = {1, 0, 0};
                KitJoint::Create(scene, joint);
                previous = actor;
            }
        }
        for (int step = 0; step < kChainSteps; ++step)
            scene->Simulate(kChainStep);
        benchmark::DoNotOptimize(scene->GetActor(0)->GetGlobalPose());
        sdk->ReleaseScene(scene);
        sdk->Release();
    }
}
BENCHMARK(KitChains)->Unit(benchmark::kMillisecond)->Iterations(3);

void PlainBulletChains(benchmark::State& state)
{
    // Created only to read the kit's sleep settings, before the loop, so that it is not timed.
    KitSdk* parameters = KitSdk::Create();
    // The kit stores squared speeds while Bullet's body thresholds are plain speeds, hence the
    // roots.
    const float sleepLinear = std::sqrt(parameters->GetParameter(kKitSleepLinearVelocitySquared));
    const float sleepAngular = std::sqrt(parameters->GetParameter(kKitSleepAngularVelocitySquared));
    parameters->Release();
    for (auto _ : state)
    {
        btDefaultCollisionConfiguration configuration;
        btCollisionDispatcher dispatcher(&configuration);
        btDbvtBroadphase broadphase;
        btSequentialImpulseConstraintSolver solver;
        btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &configuration);
        world.setGravity(btVector3(0, -9.81f, 0));
        world.getSolverInfo().m_numIterations = 4; // the kit's default per actor
        btBoxShape box(btVector3(kHalf, kHalf, kHalf));
        btVector3 inertia;
        box.calculateLocalInertia(1.0f, inertia);
        // Locals are destroyed in reverse order: the hinges go before the bodies they refer to,
        // and both go before the shape and the world.
        std::vector<std::unique_ptr<btRigidBody>> bodies;
        std::vector<std::unique_ptr<btHingeConstraint>> hinges;
        // The hinge turns about the frames' z axis.
        btMatrix3x3 basis;
        basis.setIdentity();
        for (int chain = 0; chain < kChains; ++chain)
        {
            btRigidBody* previous = nullptr;
            for (int link = 0; link < kLinks; ++link)
            {
                btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &box, inertia);
                info.m_startWorldTransform.setOrigin(LinkCentre(chain, link));
                info.m_linearSleepingThreshold = sleepLinear;
                info.m_angularSleepingThreshold = sleepAngular;
                bodies.emplace_back(new btRigidBody(info));
                btRigidBody* body = bodies.back().get();
                world.addRigidBody(body);
                const btVector3 hinge = HingePoint(chain, link);
                const btTransform frameA(basis, hinge - LinkCentre(chain, link));
                const btTransform frameB(basis, previous ? hinge - LinkCentre(chain, link - 1) : hinge);
                // The fixed body stands at the origin without rotation, so for link 0 frame B can
                // hold the hinge's world position unchanged.
                hinges.emplace_back(new btHingeConstraint(*body, previous ? *previous : btTypedConstraint::getFixedBody(),
                                                          frameA, frameB, false));
                // True switches off collisions between the two bodies that the hinge connects.
                world.addConstraint(hinges.back().get(), true);
                previous = body;
            }
        }
        // With zero substeps allowed, Bullet advances once by exactly the time passed in and
        // neither accumulates nor interpolates, so 500 calls are 500 steps.
        for (int step = 0; step < kChainSteps; ++step)
            world.stepSimulation(kChainStep, 0, kChainStep);
        benchmark::DoNotOptimize(bodies[0]->getWorldTransform());
        // Removing a constraint also updates the two bodies it joins, so this is done while they
        // are still alive and in the world.
        for (auto& hinge : hinges)
            world.removeConstraint(hinge.get());
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }
}
BENCHMARK(PlainBulletChains)->Unit(benchmark::kMillisecond)->Iterations(3);
} // namespace
