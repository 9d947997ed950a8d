// EllipsoidParticleEmitter: spawns particles inside an ellipsoid shell around the emitter, spread
// along the emitter's path over the frame. Threads: main thread only.
#pragma once

#include "Runtime/Filters/Particles/ParticleEmitter.h"

class EllipsoidParticleEmitter : public ParticleEmitter
{
    ORVIK_DECLARE_OBJECT(EllipsoidParticleEmitter, ParticleEmitter)

public:
    Vector3f m_Ellipsoid = Vector3f::one; // semi-axes in the emitter's frame
    float m_MinEmitterRange = 0.0f;       // 0 fills the ellipsoid, 1 only its surface
    ORVIK_DECLARE_TRANSFER(EllipsoidParticleEmitter)

public:
    EllipsoidParticleEmitter(BaseAllocator* allocator, ObjectCreationMode mode);
    void Reset() override;

protected:
    ~EllipsoidParticleEmitter() override {}
    void InitParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                       int first) override;

private:
    void InitParticle(Particle& particle, const Vector3f& velocity, const Matrix3x3f& rotation, float deltaTime);
};
