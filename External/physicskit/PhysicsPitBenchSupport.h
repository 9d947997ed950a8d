// The scene of the physics benchmarks: 300 boxes and spheres above a walled 10 x 10 pit, stepped
// 500 times by 0.02 s. Benchmark binaries only.
#pragma once

#include "External/physicskit/KitInternal.h"

#include <memory>
#include <vector>

const int kPitBodies = 300;
const int kPitSteps = 500;
const float kPitStep = 0.02f;

struct PitPiece
{
    btVector3 center;
    btVector3 halfExtents;
};

// The floor and four walls.
inline const std::vector<PitPiece>& PitPieces()
{
    static const std::vector<PitPiece> pieces = {{btVector3(0, -0.5f, 0), btVector3(6, 0.5f, 6)},
                                                 {btVector3(-5.5f, 3, 0), btVector3(0.5f, 3, 6)},
                                                 {btVector3(5.5f, 3, 0), btVector3(0.5f, 3, 6)},
                                                 {btVector3(0, 3, -5.5f), btVector3(6, 3, 0.5f)},
                                                 {btVector3(0, 3, 5.5f), btVector3(6, 3, 0.5f)}};
    return pieces;
}

// Body i: a box on even i, a sphere on odd i, on a 6 x 6 grid of layers above the floor.
inline btVector3 PitBodyPosition(int i)
{
    const int layer = i / 36, cell = i % 36;
    return btVector3(-3.75f + 1.5f * (cell % 6), 1.0f + 1.2f * layer, -3.75f + 1.5f * (cell / 6) + 0.1f * (layer % 2));
}

// The pit in plain Bullet, the anchor the kit and the physics manager are measured against.
// Bodies carry no kit actors, so friction combines by product: pass the square root of the pair's.
struct PlainPitWorld
{
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<btRigidBody*> moving;

    // solverIterations 0 keeps Bullet's default.
    PlainPitWorld(float bodyFriction, float sleepLinear, float sleepAngular, int solverIterations = 0)
    {
        world.setGravity(btVector3(0, -9.81f, 0));
        if (solverIterations > 0)
            world.getSolverInfo().m_numIterations = solverIterations;
        for (const PitPiece& piece : PitPieces())
        {
            shapes.emplace_back(new btBoxShape(piece.halfExtents));
            btRigidBody::btRigidBodyConstructionInfo info(0.0f, nullptr, shapes.back().get());
            info.m_startWorldTransform.setOrigin(piece.center);
            info.m_friction = bodyFriction;
            Add(info);
        }
        for (int i = 0; i < kPitBodies; ++i)
        {
            if (i % 2 == 0)
                shapes.emplace_back(new btBoxShape(btVector3(0.5f, 0.5f, 0.5f)));
            else
                shapes.emplace_back(new btSphereShape(0.5f));
            btVector3 inertia;
            shapes.back()->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, shapes.back().get(), inertia);
            info.m_startWorldTransform.setOrigin(PitBodyPosition(i));
            info.m_friction = bodyFriction;
            info.m_linearSleepingThreshold = sleepLinear;
            info.m_angularSleepingThreshold = sleepAngular;
            moving.push_back(Add(info));
        }
    }
    ~PlainPitWorld()
    {
        for (auto& body : bodies)
            world.removeRigidBody(body.get());
    }
    PlainPitWorld(const PlainPitWorld&) = delete;
    PlainPitWorld& operator=(const PlainPitWorld&) = delete;

private:
    btRigidBody* Add(const btRigidBody::btRigidBodyConstructionInfo& info)
    {
        bodies.emplace_back(new btRigidBody(info));
        world.addRigidBody(bodies.back().get());
        return bodies.back().get();
    }
};
