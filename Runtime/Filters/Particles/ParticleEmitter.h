// ParticleEmitter: the abstract component that owns a game object's particles. Each frame it
// emits at a random rate (or once, as a burst), lets its subclass place the new particles, then
// drives the animator, the world collider and the renderer of the same game object in that
// order. Every emitter of an active game object sits in one global list that the player loop
// updates once per frame. Errors log with the source "Runtime/Filters/Particles/ParticleEmitter".
//
// Threads: main thread only (the list and the module's generator are unguarded).
#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/IntrusiveList.h"
#include "Runtime/Filters/Particles/ParticleStruct.h"
#include "Runtime/Math/Matrix3x3.h"

class Rand;

class ParticleEmitter : public Component
{
    ORVIK_DECLARE_OBJECT(ParticleEmitter, Component)

public:
    bool m_Enabled = true;
    bool m_Emit = true;
    float m_MinSize = 0.1f;
    float m_MaxSize = 0.1f;
    float m_MinEnergy = 3.0f;
    float m_MaxEnergy = 3.0f;
    float m_MinEmission = 50.0f;
    float m_MaxEmission = 50.0f;
    Vector3f m_WorldVelocity = Vector3f::zero;
    Vector3f m_LocalVelocity = Vector3f::zero;
    Vector3f m_RndVelocity = Vector3f::zero;
    float m_EmitterVelocityScale = 0.05f;
    Vector3f m_TangentVelocity = Vector3f::zero;
    float m_AngularVelocity = 0.0f;    // degrees per second
    float m_RndAngularVelocity = 0.0f; // degrees per second
    bool m_RndRotation = false;
    bool m_UseWorldSpace = true;
    bool m_OneShot = false;
    ORVIK_DECLARE_TRANSFER(ParticleEmitter)

public:
    ParticleEmitter(BaseAllocator* allocator, ObjectCreationMode mode);

    void AfterLoad(AfterLoadMode mode) override;
    void Reset() override;
    void Deactivate(DeactivateMode mode) override;

    // Every emitter in the list, first to last, with the time manager's delta time.
    static void UpdateAllParticleSystems();
    // One emitter's frame (also the script's Simulate).
    void UpdateParticleSystem(float deltaTime);
    void TimedEmit(float deltaTime);
    // Appends up to count particles (never past the cap) and lets the subclass place them.
    void EmitParticles(unsigned count, float invDeltaTime);
    // The script's Emit(count): no emitter motion is inherited.
    void EmitCount(unsigned count);
    // Appends one explicit particle (rotation in degrees, angular velocity in degrees per second).
    void Emit3(const Vector3f& position, const Vector3f& velocity, float size, float energy, const ColorRGBA32& color,
               float rotation, float angularVelocity);
    void ClearParticles();
    // Bulk copies in the managed form; a bad range logs "Reading out of bounds particles".
    void GetParticles(ManagedParticle* out, int first, int count) const;
    void SetParticles(const ManagedParticle* in, int count);
    int GetParticleCount() const { return static_cast<int>(m_Particles.size()); }

    void SetEnabled(bool enabled) { m_Enabled = enabled; }
    bool GetEmit() const { return m_Emit; }
    void SetEmit(bool emit);

    ParticleArray& GetParticles() { return m_Particles; }
    ParticleSystemInfo& GetInfo() { return m_Info; }
    const ParticleSystemInfo& GetInfo() const { return m_Info; }
    bool IsInList() const { return m_ListNode.IsInList(); }

protected:
    ~ParticleEmitter() override;

    // The subclass initialises particles [first, end) and grows the bounds.
    virtual void InitParticles(ParticleArray& particles, const Vector3f& velocity, const Matrix3x3f& rotation,
                               int first) = 0;

    void ResetEmitterPos();
    void UpdateManagerState(bool active);
    void CalcEmitterVelocityAndRotation(Vector3f& velocity, Matrix3x3f& rotation, float invDeltaTime);
    void InitParticleEnergy(Rand& rand, Particle& particle, float deltaTime) const;
    // The placement common to both subclasses: along the frame's path and time step.
    Vector3f PlaceAlongFrame(Rand& rand, const Vector3f& velocity, float deltaTime) const;
    // Random velocity, rotation and angular velocity in the subclasses' order.
    void AddRandomVelocity(Rand& rand, Particle& particle, const Matrix3x3f& rotation) const;
    void InitRotation(Rand& rand, Particle& particle) const;
    void InitColorAndSize(Rand& rand, Particle& particle) const;

    ParticleArray m_Particles;
    ParticleSystemInfo m_Info;
    Vector3f m_EmitterPos = Vector3f::zero;
    Vector3f m_PreviousEmitterPos = Vector3f::zero;

private:
    float m_EmissionCarry = 0.0f;
    bool m_FirstEmit = true;
    ListNode<ParticleEmitter> m_ListNode{this};
};

// The draws a subclass placement uses: s = (Get() & 0x7FFFFF) × 2^-23.
float RandomFraction23(Rand& rand);
