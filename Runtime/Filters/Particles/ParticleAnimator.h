// ParticleAnimator: ages and moves the particles of the emitter on its game object (the emitter
// calls it each frame): kills the spent ones, colours them from five keys over their life, applies
// damping, forces, rotation about two axes and size growth, rebuilds the bounds, and destroys the
// game object once its particles are gone when autodestruct is on.
//
// Threads: main thread only.
#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/Filters/Particles/ParticleStruct.h"

class ParticleAnimator : public Component
{
    ORVIK_DECLARE_OBJECT(ParticleAnimator, Component)

public:
    bool m_DoesAnimateColor = true;
    ColorRGBA32 m_ColorAnimation[5];  // keys from birth (0) to death (4)
    Vector3f m_WorldRotationAxis = Vector3f::zero; // radians per second
    Vector3f m_LocalRotationAxis = Vector3f::zero;
    float m_SizeGrow = 0.0f;
    Vector3f m_RndForce = Vector3f::zero;
    Vector3f m_Force = Vector3f::zero;
    float m_Damping = 1.0f; // the part of the velocity kept per second
    bool m_StopSimulation = false;
    ORVIK_DECLARE_TRANSFER(ParticleAnimator)

public:
    // Autodestruct states.
    enum
    {
        kAutodestructOff = 0,
        kAutodestructArmed = 1,
        kAutodestructSeenParticles = 2
    };

    ParticleAnimator(BaseAllocator* allocator, ObjectCreationMode mode);
    void Reset() override;

    void UpdateAnimator(ParticleArray& particles, ParticleSystemInfo& info, float deltaTime);
    bool ShouldAutodestruct(const ParticleSystemInfo& info) const;
    void AnimateParticles(ParticleArray& particles, ParticleSystemInfo& info, float deltaTime);

    void GetColorAnimation(ColorRGBAf out[5]) const;
    void SetColorAnimation(const ColorRGBAf in[5]);
    bool GetAutodestruct() const { return m_Autodestruct != kAutodestructOff; }
    void SetAutodestruct(bool value) { m_Autodestruct = value ? kAutodestructArmed : kAutodestructOff; }
    int GetAutodestructState() const { return m_Autodestruct; }

protected:
    ~ParticleAnimator() override {}

private:
    int m_Autodestruct = kAutodestructOff;
};

// Destroys the game object in the first delayed-call pass of the frame (it survives to the end of
// the frame). Defined with the game-object utilities it calls.
void DestroyAutodestructedGameObject(GameObject* gameObject);
