// EllipsoidParticleEmitter: placement in the shell and the tangent velocity.
#include "Runtime/Filters/Particles/EllipsoidParticleEmitter.h"

#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/Rand.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <cmath>

// Places newly emitted particles in an ellipsoid shell and gives them their starting velocity.
// InitParticles fetches the frame time once, runs InitParticle on the new tail of the array and
// grows the shared bounds by each resulting position. The random draws come from one generator
// shared by the emitters of this class, so the order of the calls that use it decides which values
// a particle gets.
ORVIK_IMPLEMENT_CLASS(EllipsoidParticleEmitter);

namespace
{
Rand& EllipsoidRand()
{
    static Rand s_Rand(3);
    return s_Rand;
}
} // namespace

template <class TransferFunction> void EllipsoidParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Align();
    transfer.Transfer(m_Ellipsoid, "m_Ellipsoid", kMetaFlagSetting);
    transfer.Transfer(m_MinEmitterRange, "m_MinEmitterRange");
}
ORVIK_IMPLEMENT_TRANSFER(EllipsoidParticleEmitter);

EllipsoidParticleEmitter::EllipsoidParticleEmitter(BaseAllocator* allocator, ObjectCreationMode mode)
    : ParticleEmitter(allocator, mode)
{
}

void EllipsoidParticleEmitter::Reset()
{
    Super::Reset();
    m_Ellipsoid = Vector3f::one;
    m_MinEmitterRange = 0.0f;
}

void EllipsoidParticleEmitter::InitParticles(ParticleArray& particles, const Vector3f& velocity,
                                             const Matrix3x3f& rotation, int first)
{
    const float deltaTime = GetTimeManager().GetDeltaTime();
    // Particles before first are already alive and must keep their state.
    for (size_t i = static_cast<size_t>(first); i < particles.size(); ++i)
    {
        InitParticle(particles[i], velocity, rotation, deltaTime);
        // Must follow InitParticle, which sets the position.
        m_Info.bounds.Encapsulate(particles[i].position);
    }
}

void EllipsoidParticleEmitter::InitParticle(Particle& particle, const Vector3f& velocity, const Matrix3x3f& rotation,
                                            float deltaTime)
{
    Rand& rand = EllipsoidRand();
    InitParticleEnergy(rand, particle, deltaTime);
    particle.position = PlaceAlongFrame(rand, velocity, deltaTime);
    // The cube root makes the density uniform over the shell's volume.
    const Vector3f direction = Scale(RandomUnitVector(rand), m_Ellipsoid);
    // The range limits the value under the root, not the radius: a minimum of 0.125 puts the inner
    // surface at cbrt(0.125) = 0.5 of the semi-axes.
    const Vector3f offset = direction * std::cbrt(RangedRandomFloat(rand, m_MinEmitterRange, 1.0f));
    // The offset is rotated here, so the ellipsoid's axes turn with the emitter.
    particle.position = particle.position + rotation.MultiplyVector3(offset);
    particle.velocity = velocity;
    AddRandomVelocity(rand, particle, rotation);
    InitRotation(rand, particle);
    // Horizontal and at right angles to the offset: (1, 0, 0) gives (0, 0, -1). An offset straight
    // up or down gives a zero vector, hence NormalizeSafe.
    const Vector3f t1 = NormalizeSafe(Vector3f(offset.z, 0.0f, -offset.x));
    const Vector3f t2 = NormalizeSafe(Vector3f(offset.x, 0.0f, -offset.y));
    // Points away from the centre, which on a stretched ellipsoid differs from the surface normal.
    const Vector3f outward = NormalizeSafe(offset);
    particle.velocity = particle.velocity + rotation.MultiplyVector3(t1 * m_TangentVelocity.x) +
                        rotation.MultiplyVector3(t2 * m_TangentVelocity.y) +
                        rotation.MultiplyVector3(outward * m_TangentVelocity.z);
    InitColorAndSize(rand, particle);
}
