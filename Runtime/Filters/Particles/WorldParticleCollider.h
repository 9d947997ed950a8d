// WorldParticleCollider: bounces the particles of the emitter on its game object off the physics
// scene. Each frame (called by the emitter, after the animator) it casts one ray per moving
// particle along the path covered that frame; on a hit it reflects and damps the velocity, puts
// the particle just off the surface, takes energy, kills slow or spent particles and can tell both
// game objects with "OnParticleCollision".
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/Filters/Particles/ParticleStruct.h"
#include "Runtime/Math/BitField.h"

struct Ray;

class WorldParticleCollider : public Component
{
    ORVIK_DECLARE_OBJECT(WorldParticleCollider, Component)

public:
    float m_BounceFactor = 0.5f;
    float m_CollisionEnergyLoss = 0.0f; // seconds of energy per hit
    BitField m_CollidesWith{0xFFFFFFFFu}; // layer mask
    bool m_SendCollisionMessage = false;
    float m_MinKillVelocity = 0.0f;
    ORVIK_DECLARE_TRANSFER(WorldParticleCollider)

public:
    WorldParticleCollider(BaseAllocator* allocator, ObjectCreationMode mode);
    void Reset() override;

    void UpdateParticleCollider(ParticleArray& particles, ParticleSystemInfo& info, float deltaTime);

    // Tests put a scene of their own in place of the physics manager's; null restores it.
    using RaycastFunction = bool (*)(const Ray& ray, float distance, int layerMask, RaycastHitPoint& hit);
    static void SetRaycastFunction(RaycastFunction function);

protected:
    ~WorldParticleCollider() override {}
};
