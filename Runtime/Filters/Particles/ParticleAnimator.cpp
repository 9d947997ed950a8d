// ParticleAnimator: the per-particle pass and autodestruct.
#include "Runtime/Filters/Particles/ParticleAnimator.h"

#include "Runtime/Graphics/Transform.h"
#include "Runtime/Math/Rand.h"
#include "Runtime/Serialize/TransferFunctions.h"

#include <algorithm>
#include <cmath>

// Advances the particles by one time step and decides when a finished system destroys its game
// object. UpdateAnimator is the entry point: an empty array leads to the autodestruct check,
// otherwise it resets the bounds and AnimateParticles ages, colours, moves and grows the particles
// while rebuilding them. m_Autodestruct carries memory between frames, moving from armed to seen
// once particles are present.
ORVIK_IMPLEMENT_CLASS(ParticleAnimator);

namespace
{
Rand& AnimatorRand()
{
    static Rand s_Rand(2);
    return s_Rand;
}

// White throughout; the alpha rises from 10 at birth to 255 in mid-life and falls back to 10.
const ColorRGBA32 kDefaultColorAnimation[5] = {{255, 255, 255, 10}, {255, 255, 255, 180}, {255, 255, 255, 255},
                                                {255, 255, 255, 180}, {255, 255, 255, 10}};
} // namespace

template <class TransferFunction> void ParticleAnimator::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_DoesAnimateColor, "Does Animate Color?");
    transfer.Align();
    static const char* const kColorNames[5] = {"colorAnimation[0]", "colorAnimation[1]", "colorAnimation[2]",
                                               "colorAnimation[3]", "colorAnimation[4]"};
    for (int i = 0; i < 5; ++i)
        transfer.Transfer(m_ColorAnimation[i], kColorNames[i], kMetaFlagSetting);
    transfer.Transfer(m_WorldRotationAxis, "worldRotationAxis");
    transfer.Transfer(m_LocalRotationAxis, "localRotationAxis");
    transfer.Transfer(m_SizeGrow, "sizeGrow", kMetaFlagSetting);
    transfer.Transfer(m_RndForce, "rndForce", kMetaFlagSetting);
    transfer.Transfer(m_Force, "force", kMetaFlagSetting);
    transfer.Transfer(m_Damping, "damping", kMetaFlagSetting);
    transfer.Transfer(m_StopSimulation, "stopSimulation", kMetaFlagHidden);
    // Stored as a bool; reading true keeps a state already past "armed".
    bool autodestruct = m_Autodestruct != kAutodestructOff;
    transfer.Transfer(autodestruct, "autodestruct");
    // Writing leaves the state alone, and a saved "seen" state loads into a fresh animator as
    // armed.
    if (TransferFunction::IsReading())
        m_Autodestruct = !autodestruct ? kAutodestructOff
                         : m_Autodestruct == kAutodestructOff ? kAutodestructArmed
                                                              : m_Autodestruct;
}
ORVIK_IMPLEMENT_TRANSFER(ParticleAnimator);

ParticleAnimator::ParticleAnimator(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode)
{
    // The array has no initialiser in the class, so the constructor must fill it.
    for (int i = 0; i < 5; ++i)
        m_ColorAnimation[i] = kDefaultColorAnimation[i];
}

void ParticleAnimator::Reset()
{
    Super::Reset();
    m_DoesAnimateColor = true;
    for (int i = 0; i < 5; ++i)
        m_ColorAnimation[i] = kDefaultColorAnimation[i];
    m_WorldRotationAxis = m_LocalRotationAxis = m_RndForce = m_Force = Vector3f::zero;
    m_SizeGrow = 0.0f;
    m_Damping = 1.0f;
    m_StopSimulation = false;
    m_Autodestruct = kAutodestructOff;
}

bool ParticleAnimator::ShouldAutodestruct(const ParticleSystemInfo& info) const
{
    if (m_Autodestruct == kAutodestructOff || !IsWorldPlaying())
        return false;
    // Says nothing about particles still alive; the caller asks only when the array is empty.
    if (m_Autodestruct == kAutodestructSeenParticles)
        return true;
    // Still armed, so this animator has seen no particles: wait until the emitter has emitted at
    // some time and has stopped.
    return info.hadEverEmitted && !info.isEmitting;
}

void ParticleAnimator::UpdateAnimator(ParticleArray& particles, ParticleSystemInfo& info, float deltaTime)
{
    if (particles.empty())
    {
        if (ShouldAutodestruct(info))
            DestroyAutodestructedGameObject(GetGameObjectPtr());
        return;
    }
    // Comes before the stop check, so a stopped animator still records that it saw particles.
    if (m_Autodestruct == kAutodestructArmed)
        m_Autodestruct = kAutodestructSeenParticles;
    // A stopped simulation also stops ageing: particles neither move nor die, and the bounds keep
    // their last value.
    if (m_StopSimulation)
        return;
    // The bounds must be reset first, since the pass only ever enlarges them by the survivors'
    // positions.
    info.bounds.Init();
    AnimateParticles(particles, info, deltaTime);
    info.maxParticleSize = info.maxSize + std::pow(1.0f + m_SizeGrow, info.maxEnergy);
}

void ParticleAnimator::AnimateParticles(ParticleArray& particles, ParticleSystemInfo& info, float dt)
{
    const Vector3f forceStep = m_Force * dt;
    const Vector3f randomStep = m_RndForce * dt;
    const Transform& transform = *GetTransformOf(*GetGameObjectPtr());
    // Brings both axes into the space the particles are simulated in: the local axis goes to world
    // space, or the world axis to local space.
    const Vector3f axisStep = info.useWorldSpace
                                  ? (m_WorldRotationAxis + transform.TransformDirection(m_LocalRotationAxis)) * dt
                                  : (m_LocalRotationAxis + transform.InverseTransformDirection(m_WorldRotationAxis)) * dt;
    // The power makes damping independent of the frame rate: with 0.5, two half-second steps each
    // keep about 0.707, together 0.5. Growth works alike, so m_SizeGrow 1 doubles the size per
    // second.
    const float damp = std::pow(m_Damping, dt);
    const float grow = std::pow(1.0f + m_SizeGrow, dt);
    // Keys in life order from death to birth.
    const ColorRGBA32 keys[5] = {m_ColorAnimation[4], m_ColorAnimation[3], m_ColorAnimation[2], m_ColorAnimation[1],
                                 m_ColorAnimation[0]};
    Rand& rand = AnimatorRand();
    for (size_t i = 0; i < particles.size();)
    {
        Particle& p = particles[i];
        p.energy -= dt;
        if (p.energy <= 0.0f)
        {
            KillParticle(particles, i);
            // The index stays put after a kill, because slot i may now hold a particle not yet
            // processed. The reference p must not be used past this point.
            continue;
        }
        if (m_DoesAnimateColor)
        {
            float t = ScaledLifeLeft(p, 4.0f);
            // A newborn has t = 4, which would make k = 4 and read keys[5].
            t = std::min(t, 4.0f - 0.00001f);
            t = std::max(t, 0.0f); // a start energy of 0 or less would index outside the keys
            const int k = static_cast<int>(t);
            // Rounds the fraction to 0..255: t = 2.5 gives k = 2 and weight 128, about halfway
            // between keys[2] and keys[3].
            const unsigned weight = static_cast<unsigned>((t - static_cast<float>(k)) * 255.0f + 0.5f);
            p.color = LerpColorRGBA32(keys[k], keys[k + 1], weight);
        }
        // The force is added after damping, so this step's push is not damped until the next one.
        p.velocity = p.velocity * damp + forceStep;
        // Separate variables fix the order of the draws, as C++ does not fix the order in which
        // function arguments are evaluated. With m_RndForce 2 and a step of 0.02 the range is
        // ±0.04.
        const float rx = RangedRandomFloat(rand, -randomStep.x, randomStep.x);
        const float ry = RangedRandomFloat(rand, -randomStep.y, randomStep.y);
        const float rz = RangedRandomFloat(rand, -randomStep.z, randomStep.z);
        p.velocity = p.velocity + Vector3f(rx, ry, rz);
        // Turns the velocity by a small step about the axis: axisStep (0, 0.1, 0) and velocity (1,
        // 0, 0) give (1, 0, -0.1).
        p.velocity = p.velocity + Cross(axisStep, p.velocity);
        // Uses the velocity just updated, so forces act on the position within the same step.
        p.position = p.position + p.velocity * dt;
        p.size *= grow;
        info.bounds.Encapsulate(p.position);
        p.rotation += p.angularVelocity * dt;
        ++i;
    }
}

// The language does not enforce the [5] in the parameter, here or in the setter: callers must pass
// five elements.
void ParticleAnimator::GetColorAnimation(ColorRGBAf out[5]) const
{
    for (int i = 0; i < 5; ++i)
        out[i] = ParticleColorToFloats(m_ColorAnimation[i]);
}

// Colours are stored as bytes, so reading them back may give slightly different floats.
void ParticleAnimator::SetColorAnimation(const ColorRGBAf in[5])
{
    for (int i = 0; i < 5; ++i)
        m_ColorAnimation[i] = ParticleColorToBytes(in[i]);
}
