// ParticleEmitter: emission, the particle array for scripts, the global list and the per-frame
// order of the particle components.
#include "Runtime/Filters/Particles/ParticleEmitter.h"

#include "Runtime/Filters/Misc/Renderer.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Filters/Particles/WorldParticleCollider.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Math/FloatConversion.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rand.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Utilities/LogAssert.h"

#include <algorithm>
#include <cmath>
#include <cstdio>


namespace
{
// Fills and keeps a game object's particle array and runs the frame of each emitter in the global
// list. UpdateAllParticleSystems calls UpdateParticleSystem, where TimedEmit turns the emission
// rate into a count, EmitParticles enlarges the array and the subclass fills the new slots, before
// the animator, collider and renderer take their turn. EmitCount, Emit3 and SetParticles put
// particles in outside that rate. These paths share m_Particles, m_Info and the pair
// m_PreviousEmitterPos and m_EmitterPos, which has to span just the current frame's motion when
// particles are placed.
constexpr float kMaxEnergy = 1e20f;

IntrusiveList<ParticleEmitter>& EmitterList()
{
    static IntrusiveList<ParticleEmitter> s_List;
    return s_List;
}

// The emission rate's generator.
Rand& EmissionRand()
{
    // The fixed seed makes the sequence repeatable, but all emitters draw from it, so the values
    // one emitter gets depend on the update order of the others.
    static Rand s_Rand(5);
    return s_Rand;
}

// The emitter's position; the origin for a game object without a transform.
Vector3f EmitterWorldPosition(const Component& component)
{
    GameObject* gameObject = component.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? GetTransformOf(*gameObject) : nullptr;
    return transform != nullptr ? transform->GetPosition() : Vector3f::zero;
}

// NaN becomes 0, like a negative energy.
float ClampEnergy(float energy)
{
    // Infinity comes out as kMaxEnergy, so the result is finite for any input.
    return energy > 0.0f ? std::min(energy, kMaxEnergy) : 0.0f;
}
} // namespace

// Keeps the low 23 bits, which a float holds exactly, so the result lies in [0, 1): the largest is
// 8388607 / 8388608.
float RandomFraction23(Rand& rand)
{
    return static_cast<float>(rand.Get() & 0x7FFFFF) * (1.0f / 8388608.0f);
}

ColorRGBA32 ParticleColorToBytes(const ColorRGBAf& color)
{
    // Clamped before the conversion, because a float outside the range of uint8_t has no defined
    // result. The added 0.5 rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    auto byte = [](float c) { return static_cast<uint8_t>(Clamp01(c) * 255.0f + 0.5f); };
    return ColorRGBA32(byte(color.r), byte(color.g), byte(color.b), byte(color.a));
}

ColorRGBAf ParticleColorToFloats(const ColorRGBA32& color)
{
    return ColorRGBAf(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, color.a / 255.0f);
}

// The strings are the keys of the saved data and several differ from the member names, so renaming
// one loses the stored value. Live particles, the emission carry and the emitter positions are not
// transferred.
template <class TransferFunction> void ParticleEmitter::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_Enabled, "m_Enabled", kMetaFlagHidden);
    transfer.Transfer(m_Emit, "m_Emit", kMetaFlagSetting);
    // Pads the stream after the two bools, so the floats that follow start aligned; moving a field
    // across this call changes the layout.
    transfer.Align();
    transfer.Transfer(m_MinSize, "minSize", kMetaFlagSetting);
    transfer.Transfer(m_MaxSize, "maxSize", kMetaFlagSetting);
    transfer.Transfer(m_MinEnergy, "minEnergy", kMetaFlagSetting);
    transfer.Transfer(m_MaxEnergy, "maxEnergy", kMetaFlagSetting);
    transfer.Transfer(m_MinEmission, "minEmission", kMetaFlagSetting);
    transfer.Transfer(m_MaxEmission, "maxEmission", kMetaFlagSetting);
    transfer.Transfer(m_WorldVelocity, "worldVelocity", kMetaFlagSetting);
    transfer.Transfer(m_LocalVelocity, "localVelocity", kMetaFlagSetting);
    transfer.Transfer(m_RndVelocity, "rndVelocity", kMetaFlagSetting);
    transfer.Transfer(m_EmitterVelocityScale, "emitterVelocityScale");
    transfer.Transfer(m_TangentVelocity, "tangentVelocity");
    transfer.Transfer(m_AngularVelocity, "angularVelocity", kMetaFlagSetting);
    transfer.Transfer(m_RndAngularVelocity, "rndAngularVelocity", kMetaFlagSetting);
    transfer.Transfer(m_RndRotation, "rndRotation", kMetaFlagSetting);
    transfer.Transfer(m_UseWorldSpace, "Simulate in Worldspace?");
    transfer.Transfer(m_OneShot, "m_OneShot");
}
ORVIK_IMPLEMENT_TRANSFER(ParticleEmitter);

ParticleEmitter::ParticleEmitter(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}

ParticleEmitter::~ParticleEmitter()
{
    // The list node is a member of this object, so it must be unlinked before the memory goes or
    // the list would keep a dangling pointer.
    m_ListNode.RemoveFromList();
}

// Restores the settings only; existing particles and the emission carry stay as they are.
void ParticleEmitter::Reset()
{
    Super::Reset();
    m_Enabled = m_Emit = true;
    m_MinSize = m_MaxSize = 0.1f;
    m_MinEnergy = m_MaxEnergy = 3.0f;
    m_MinEmission = m_MaxEmission = 50.0f;
    m_WorldVelocity = m_LocalVelocity = m_RndVelocity = m_TangentVelocity = Vector3f::zero;
    m_EmitterVelocityScale = 0.05f;
    m_AngularVelocity = m_RndAngularVelocity = 0.0f;
    m_RndRotation = false;
    m_UseWorldSpace = true;
    m_OneShot = false;
}

// Both emitter positions start at the current place, so the first frame after loading sees no
// jump. A one-shot emitter is emptied because TimedEmit fires its burst only into an empty array.
void ParticleEmitter::AfterLoad(AfterLoadMode mode)
{
    Super::AfterLoad(mode);
    if (IsActive())
        ResetEmitterPos();
    if (m_OneShot)
        ClearParticles();
    UpdateManagerState(IsActive());
}

void ParticleEmitter::Deactivate(DeactivateMode mode)
{
    Super::Deactivate(mode);
    // The particles stay in the array; only the record of having emitted is dropped, and the next
    // update with m_Emit set raises it again.
    m_Info.hadEverEmitted = false;
    UpdateManagerState(false);
}

// Brings list membership in line with the argument. Testing IsInList first makes repeated calls
// harmless and keeps a node from being inserted twice.
void ParticleEmitter::UpdateManagerState(bool active)
{
    if (active && !m_ListNode.IsInList())
        EmitterList().PushBack(m_ListNode);
    else if (!active && m_ListNode.IsInList())
        m_ListNode.RemoveFromList();
}

// While emission is off TimedEmit does not run and the stored positions go stale. Resetting them
// on restart keeps the distance travelled meanwhile from being smeared into one frame. Writing
// m_Emit directly skips this.
void ParticleEmitter::SetEmit(bool emit)
{
    if (m_Emit == emit)
        return;
    m_Emit = emit;
    UpdateManagerState(IsActive());
    if (emit)
        ResetEmitterPos();
}

void ParticleEmitter::UpdateAllParticleSystems()
{
    IntrusiveList<ParticleEmitter>& list = EmitterList();
    const float deltaTime = GetTimeManager().GetDeltaTime();
    // The next node is taken first: an emitter may leave the list during its own update.
    for (ListNode<ParticleEmitter>* node = list.GetFirst(); node != nullptr;)
    {
        ListNode<ParticleEmitter>* next = list.GetNextOf(*node);
        node->GetOwner()->UpdateParticleSystem(deltaTime);
        node = next;
    }
}

void ParticleEmitter::UpdateParticleSystem(float deltaTime)
{
    if (!IsActive() || !m_Enabled)
        return;
    // The settings are public and may change between frames, so they are copied into m_Info before
    // the animator, collider and bounds code read it.
    m_Info.maxSize = m_Info.maxParticleSize = m_MaxSize;
    m_Info.maxEnergy = ClampEnergy(m_MaxEnergy);
    m_Info.useWorldSpace = m_UseWorldSpace;
    m_Info.isEmitting = m_Emit;
    if (m_Emit)
        m_Info.hadEverEmitted = true;

    GameObject& gameObject = *GetGameObjectPtr();
    ParticleAnimator* animator =
        static_cast<ParticleAnimator*>(gameObject.FindComponentDerivedFrom(kClassIDParticleAnimator));
    // A finished one-shot emitter about to be destroyed never fires again.
    const bool finishedOneShot =
        animator != nullptr && m_OneShot && m_Particles.empty() && animator->ShouldAutodestruct(m_Info);
    // Emission precedes the animator, so new particles are aged in the frame of their birth;
    // InitParticleEnergy adds deltaTime to make up for that.
    if (m_Emit && !finishedOneShot)
        TimedEmit(deltaTime);
    if (animator != nullptr)
        animator->UpdateAnimator(m_Particles, m_Info, deltaTime);
    if (auto* collider = static_cast<WorldParticleCollider*>(
            gameObject.FindComponentDerivedFrom(kClassIDWorldParticleCollider)))
        collider->UpdateParticleCollider(m_Particles, m_Info, deltaTime);
    // Particles change without any renderer property changing, so the renderer has to be told each
    // frame.
    if (auto* renderer = static_cast<Renderer*>(gameObject.FindComponentDerivedFrom(kClassIDParticleRenderer)))
        renderer->SetDirty(true);
}

// The array's capacity doubles as the limit on live particles. A continuous emitter reserves rate
// times lifetime: 50 per second living 3 seconds need about 150 slots. A one-shot emitter reserves
// its largest burst.
void ParticleEmitter::TimedEmit(float deltaTime)
{
    unsigned reserve;
    if (m_OneShot)
        reserve = static_cast<unsigned>(std::min(m_MaxEmission, static_cast<float>(kMaxParticleCount)) + 0.5f);
    else
        reserve = static_cast<unsigned>(
            std::min(m_MaxEmission * m_MaxEnergy, static_cast<float>(kMaxParticleCount)) + 0.99999994f);
    // A negative or NaN rate converts to no capacity at all.
    reserve = std::min<unsigned>(reserve, kMaxParticleCount);
    if (m_Particles.capacity() < reserve)
        m_Particles.reserve(reserve);

    // One value is drawn per call, even when a one-shot emitter has nothing to emit, so the shared
    // sequence advances regardless.
    float emission = RangedRandomFloat(EmissionRand(), m_MinEmission, m_MaxEmission);
    emission = std::min(emission, static_cast<float>(reserve));
    unsigned count;
    if (!m_OneShot)
    {
        // The fraction of a particle is carried to the next frame, so low rates still emit at high
        // frame rates. At 50 per second and 0.016 s each frame adds 0.8: the first emits 0 and
        // carries 0.8, the second reaches 1.6, emits 1 and carries 0.6.
        const float total = emission * deltaTime + m_EmissionCarry;
        count = total > 0.0f ? static_cast<unsigned>(total) : 0u;
        m_EmissionCarry = total - static_cast<float>(count);
    }
    else
        count = m_Particles.empty() && emission > 0.0f ? static_cast<unsigned>(emission + 0.5f) : 0u;
    // Particles that find no room are dropped, not postponed, since the carry has already been
    // reduced by the full count.
    const size_t room = m_Particles.capacity() - m_Particles.size();
    count = static_cast<unsigned>(std::min<size_t>(count, room));

    if (m_UseWorldSpace)
    {
        // Shifted even when nothing is emitted; otherwise a later emission would spread its
        // particles over several frames of movement.
        m_PreviousEmitterPos = m_EmitterPos;
        m_EmitterPos = EmitterWorldPosition(*this);
    }
    else
        m_PreviousEmitterPos = m_EmitterPos = Vector3f::zero;

    // A step near zero would give a huge inverse and fling the particles away, so 1 stands in for
    // it.
    if (count > 0)
        EmitParticles(count, deltaTime > 0.00001f ? 1.0f / deltaTime : 1.0f);
}

void ParticleEmitter::EmitParticles(unsigned count, float invDeltaTime)
{
    if (count == 0)
        return;
    if (m_FirstEmit)
    {
        // The first particles are not smeared from the origin.
        ResetEmitterPos();
        m_FirstEmit = false;
    }
    // Existing particles keep their slots and the new ones take [first, newSize). Passing first to
    // InitParticles is what tells the subclass which to fill.
    const size_t first = m_Particles.size();
    const size_t newSize = std::min<size_t>(first + count, kMaxParticleCount);
    if (newSize <= first)
        return;
    m_Particles.resize(newSize);
    Vector3f velocity;
    Matrix3x3f rotation;
    CalcEmitterVelocityAndRotation(velocity, rotation, invDeltaTime);
    InitParticles(m_Particles, velocity, rotation, static_cast<int>(first));
}

// Making both positions equal removes the path between them, and the zero inverse time step
// removes the inherited velocity. The count is held to kMaxParticleCount, not to the reserved
// capacity.
void ParticleEmitter::EmitCount(unsigned count)
{
    ResetEmitterPos();
    EmitParticles(count, 0.0f);
}

// World-space particles need the local velocity rotated and a share of the emitter's own speed:
// moving 0.2 units in 0.02 s is 10 units per second, and a scale of 0.05 adds 0.5. Local-space
// particles already follow the transform, so the world velocity is turned into its space instead
// and the rotation is identity.
void ParticleEmitter::CalcEmitterVelocityAndRotation(Vector3f& velocity, Matrix3x3f& rotation, float invDeltaTime)
{
    Transform* transform = GetTransformOf(*GetGameObjectPtr());
    if (transform == nullptr)
    {
        rotation.SetIdentity();
        velocity = m_LocalVelocity + m_WorldVelocity;
        return;
    }
    if (m_UseWorldSpace)
    {
        m_EmitterPos = transform->GetPosition();
        rotation = QuaternionToMatrix3x3(transform->GetRotation());
        velocity = rotation.MultiplyVector3(m_LocalVelocity) + m_WorldVelocity +
                   (m_EmitterPos - m_PreviousEmitterPos) * invDeltaTime * m_EmitterVelocityScale;
    }
    else
    {
        rotation.SetIdentity();
        velocity = m_LocalVelocity + transform->InverseTransformDirection(m_WorldVelocity);
    }
}

// Equal positions mean no movement this frame. In local space the emitter is the origin by
// definition.
void ParticleEmitter::ResetEmitterPos()
{
    if (m_UseWorldSpace)
        m_EmitterPos = m_PreviousEmitterPos = EmitterWorldPosition(*this);
    else
        m_EmitterPos = m_PreviousEmitterPos = Vector3f::zero;
}

// With a start energy of 3 and a step of 0.02 the energy is 3.021, which leaves 3.001 once the
// animator has taken the step.
void ParticleEmitter::InitParticleEnergy(Rand& rand, Particle& particle, float deltaTime) const
{
    particle.startEnergy = ClampEnergy(RangedRandomFloat(rand, m_MinEnergy, m_MaxEnergy));
    // The animator takes a frame at once: the first visible frame starts just above startEnergy.
    particle.energy = particle.startEnergy + deltaTime + 0.001f;
}

Vector3f ParticleEmitter::PlaceAlongFrame(Rand& rand, const Vector3f& velocity, float deltaTime) const
{
    // Drawn in its own statement, which fixes the order of the two random draws; inside one
    // expression the compiler could swap them and change the sequence.
    const Vector3f alongTime = velocity * RangedRandomFloat(rand, 0.0f, deltaTime);
    return m_PreviousEmitterPos + alongTime + (m_EmitterPos - m_PreviousEmitterPos) * RandomFraction23(rand);
}

void ParticleEmitter::AddRandomVelocity(Rand& rand, Particle& particle, const Matrix3x3f& rotation) const
{
    // Scaling the unit sphere per axis gives an ellipsoid with m_RndVelocity as its half-axes,
    // which then turns with the emitter in world space.
    const Vector3f random = Scale(RandomPointInsideUnitSphere(rand), m_RndVelocity);
    particle.velocity = particle.velocity + rotation.MultiplyVector3(random);
}

void ParticleEmitter::InitRotation(Rand& rand, Particle& particle) const
{
    // Without random rotation no number is drawn, so this setting also shifts the later values of
    // the generator.
    particle.rotation = m_RndRotation ? RangedRandomFloat(rand, 0.0f, 2.0f * kPI) : 0.0f;
    particle.angularVelocity =
        Deg2Rad(m_AngularVelocity + RangedRandomFloat(rand, -m_RndAngularVelocity, m_RndAngularVelocity));
}

void ParticleEmitter::InitColorAndSize(Rand& rand, Particle& particle) const
{
    particle.color = ColorRGBA32(255, 255, 255, 255);
    particle.size = RangedRandomFloat(rand, m_MinSize, m_MaxSize);
}

// Stores the values as given, bypassing subclass placement and the energy clamp, with the position
// taken in simulation space. At the particle cap the call does nothing.
void ParticleEmitter::Emit3(const Vector3f& position, const Vector3f& velocity, float size, float energy,
                            const ColorRGBA32& color, float rotation, float angularVelocity)
{
    if (m_Particles.size() >= static_cast<size_t>(kMaxParticleCount))
        return;
    // Infinite energy is a particle that lives for ever; NaN has no life to count down.
    if (std::isnan(energy))
    {
        ErrorStringObject("ParticleEmitter.Emit: the energy is not a number; no particle is emitted", GetInstanceID());
        return;
    }
    Particle p;
    p.position = position;
    p.velocity = velocity;
    p.size = size;
    p.rotation = Deg2Rad(rotation);
    p.angularVelocity = Deg2Rad(angularVelocity);
    p.energy = p.startEnergy = energy;
    p.color = color;
    m_Particles.push_back(p);
    m_Info.bounds.Encapsulate(position);
    UpdateManagerState(IsActive());
}

void ParticleEmitter::ClearParticles()
{
    m_Particles.clear();
    UpdateManagerState(IsActive());
}

// Replaces the whole array. Records are written to slot kept, which advances only for positive
// energy, so the next record overwrites a dead one: energies 1, 0, 2 end as two particles, 1 and
// 2. A NaN energy fails the test and is dropped too. A negative count empties the array.
void ParticleEmitter::SetParticles(const ManagedParticle* in, int count)
{
    if (count > kMaxParticleCount)
    {
        char message[96];
        std::snprintf(message, sizeof(message), "You are assigning more than %d particles", kMaxParticleCount);
        ErrorStringObject(message, GetInstanceID());
        count = kMaxParticleCount;
    }
    count = std::max(count, 0);
    m_Info.bounds.Init();
    m_Particles.resize(static_cast<size_t>(count));
    size_t kept = 0;
    for (int i = 0; i < count; ++i)
    {
        const ManagedParticle& record = in[i];
        Particle& p = m_Particles[kept];
        p.position = record.position;
        p.velocity = record.velocity;
        p.size = record.size;
        p.rotation = Deg2Rad(record.rotation);
        p.angularVelocity = Deg2Rad(record.angularVelocity);
        p.energy = record.energy;
        // Raised to at least the energy; a NaN start energy becomes the energy.
        p.startEnergy = record.startEnergy >= record.energy ? record.startEnergy : record.energy;
        p.color = ParticleColorToBytes(record.color);
        // Done before the energy test, so the bounds also take in the positions of dropped
        // records.
        m_Info.bounds.Encapsulate(p.position);
        if (record.energy > 0.0f)
            ++kept;
    }
    m_Particles.resize(kept);
}

// Undoes the unit conversions of SetParticles. The sum is formed in size_t so that large arguments
// cannot overflow int, and a bad range leaves out untouched.
void ParticleEmitter::GetParticles(ManagedParticle* out, int first, int count) const
{
    if (first < 0 || count < 0 || static_cast<size_t>(first) + static_cast<size_t>(count) > m_Particles.size())
    {
        ErrorStringObject("Reading out of bounds particles", GetInstanceID());
        return;
    }
    for (int i = 0; i < count; ++i)
    {
        const Particle& p = m_Particles[static_cast<size_t>(first + i)];
        ManagedParticle& record = out[i];
        record.position = p.position;
        record.velocity = p.velocity;
        record.size = p.size;
        record.rotation = Rad2Deg(p.rotation);
        record.angularVelocity = Rad2Deg(p.angularVelocity);
        record.energy = p.energy;
        record.startEnergy = p.startEnergy;
        record.color = ParticleColorToFloats(p.color);
    }
}
