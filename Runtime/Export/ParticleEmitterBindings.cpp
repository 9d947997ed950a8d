// The internal calls of OrvikEngine.ParticleEmitter, sorted by method name. Main thread (script
// code).
//
// Particles cross as arrays of the managed 60-byte record (ManagedParticle), converted by the
// emitter itself in both directions. Energies and the random angular velocity store negative
// values as 0. A dead receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/ParticleEmitterBindings.h"

#include "Runtime/Export/BoundPropertyBindings.h"
#include "Runtime/Filters/Particles/ParticleEmitter.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <algorithm>
#include <climits>

namespace
{
// Gives scripts control of a particle emitter: its settings, emitting and stepping on demand, and
// bulk access to its particles. The functions go through this helper to get the native emitter and
// do nothing more when it yields null. Most settings come from the property macros, some with a
// clamp in the setter. Particle arrays are read from and written to managed memory directly, with
// the emitter converting between its own form and the managed record. The table at the end makes
// all of it callable by name.
ParticleEmitter* ParticleEmitterOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<ParticleEmitter>(self);
}
} // namespace

// A count below 0 would turn into a huge unsigned one: it emits nothing.
static void OrvikEngine_ParticleEmitter_Emit2(ScriptingObject* self, int count)
{
    // The clamp has to come before the cast: -1 cast straight to a 32-bit unsigned would ask for
    // 4294967295 particles. A negative count still reaches EmitCount, as 0.
    if (ParticleEmitter* emitter = ParticleEmitterOf(self))
        emitter->EmitCount(static_cast<unsigned>(std::max(count, 0)));
}

// Emits one particle from a record the script passes by reference, so the struct's layout must
// match the managed one. The colour is turned from floats into bytes on the way. Emit3 takes its
// arguments in the record's field order, and as size, energy, rotation and angular velocity are
// all floats, the compiler would not notice two of them swapped.
static void OrvikEngine_ParticleEmitter_Emit3(ScriptingObject* self, const InternalEmitParticleArguments* arguments)
{
    if (ParticleEmitter* emitter = ParticleEmitterOf(self))
        emitter->Emit3(arguments->pos, arguments->velocity, arguments->size, arguments->energy,
                       ParticleColorToBytes(arguments->color), arguments->rotation, arguments->angularVelocity);
}

// Reaches the emitter's own ClearParticles. Assigning null or an empty array to the particles
// property also empties the emitter, but by way of SetParticles.
static void OrvikEngine_ParticleEmitter_INTERNAL_CALL_ClearParticles(ScriptingObject* self)
{
    if (ParticleEmitter* emitter = ParticleEmitterOf(self))
        emitter->ClearParticles();
}

// Advances the particles by the step the script gives, in a single update. The value is passed on
// unchecked, so zero and negative steps reach the emitter as they are.
static void OrvikEngine_ParticleEmitter_Simulate(ScriptingObject* self, float deltaTime)
{
    if (ParticleEmitter* emitter = ParticleEmitterOf(self))
        emitter->UpdateParticleSystem(deltaTime);
}

// Settings that need more than a plain store spell out their expressions: emit goes through the
// emitter's accessors, and the energies and rndAngularVelocity are clamped on writing, so -2.5 is
// stored as 0 and 3 stays 3. Each clamp looks at its own value only; a minimum is not compared
// with its maximum here.
ORVIK_BOOL_FIELD_PROPERTY(ParticleEmitter, enabled, m_Enabled)
ORVIK_BOUND_PROPERTY(ParticleEmitter, emit, mono_bool, object->GetEmit(), object->SetEmit(value != 0))
ORVIK_FIELD_PROPERTY(ParticleEmitter, minSize, float, m_MinSize)
ORVIK_FIELD_PROPERTY(ParticleEmitter, maxSize, float, m_MaxSize)
ORVIK_BOUND_PROPERTY(ParticleEmitter, minEnergy, float, object->m_MinEnergy,
                     object->m_MinEnergy = std::max(value, 0.0f))
ORVIK_BOUND_PROPERTY(ParticleEmitter, maxEnergy, float, object->m_MaxEnergy,
                     object->m_MaxEnergy = std::max(value, 0.0f))
ORVIK_FIELD_PROPERTY(ParticleEmitter, minEmission, float, m_MinEmission)
ORVIK_FIELD_PROPERTY(ParticleEmitter, maxEmission, float, m_MaxEmission)
ORVIK_FIELD_PROPERTY(ParticleEmitter, emitterVelocityScale, float, m_EmitterVelocityScale)
ORVIK_FIELD_STRUCT_PROPERTY(ParticleEmitter, worldVelocity, Vector3f, m_WorldVelocity)
ORVIK_FIELD_STRUCT_PROPERTY(ParticleEmitter, localVelocity, Vector3f, m_LocalVelocity)
ORVIK_FIELD_STRUCT_PROPERTY(ParticleEmitter, rndVelocity, Vector3f, m_RndVelocity)
ORVIK_BOOL_FIELD_PROPERTY(ParticleEmitter, useWorldSpace, m_UseWorldSpace)
ORVIK_BOOL_FIELD_PROPERTY(ParticleEmitter, rndRotation, m_RndRotation)
ORVIK_FIELD_PROPERTY(ParticleEmitter, angularVelocity, float, m_AngularVelocity)
ORVIK_BOUND_PROPERTY(ParticleEmitter, rndAngularVelocity, float, object->m_RndAngularVelocity,
                     object->m_RndAngularVelocity = std::max(value, 0.0f))

static int OrvikEngine_ParticleEmitter_get_particleCount(ScriptingObject* self)
{
    ParticleEmitter* emitter = ParticleEmitterOf(self);
    // The 0 for a dead receiver only fills the return value; the script sees the exception.
    return emitter != nullptr ? emitter->GetParticleCount() : 0;
}

static MonoArray* OrvikEngine_ParticleEmitter_get_particles(ScriptingObject* self)
{
    ParticleEmitter* emitter = ParticleEmitterOf(self);
    if (emitter == nullptr)
        return nullptr;
    // If the managed Particle class was not found, the script gets null and this function raises
    // nothing.
    MonoClass* particleClass = GetCommonScriptingClasses().m_Particle;
    if (particleClass == nullptr)
        return nullptr;
    // The count is read once and used for both the allocation and the copy, so the emitter writes
    // exactly as many records as the array holds.
    const int count = emitter->GetParticleCount();
    MonoArray* result = mono_array_new(mono_domain_get(), particleClass, static_cast<uintptr_t>(count));
    // An emitter without particles gives an empty array, not null. Otherwise the records are
    // written straight into the new array's storage: 3 particles fill 180 bytes.
    if (result != nullptr && count > 0)
        emitter->GetParticles(GetManagedArrayData<ManagedParticle>(result), 0, count);
    return result;
}

// Null removes every particle.
static void OrvikEngine_ParticleEmitter_set_particles(ScriptingObject* self, MonoArray* particles)
{
    ParticleEmitter* emitter = ParticleEmitterOf(self);
    if (emitter == nullptr)
        return;
    // A null array counts as length 0 here, so null and an empty array take the same path below.
    const size_t length = GetManagedArrayLengthOrZero(particles);
    // The limit is applied while the length is still a size_t. Cast first, a length of 3000000000
    // would become a negative int; this way it becomes 2147483647.
    const int count = static_cast<int>(std::min<size_t>(length, INT_MAX));
    // The data pointer is taken only when there are elements, so a null array is not dereferenced.
    // With a count of 0 the emitter is given no records, which leaves it empty.
    emitter->SetParticles(count > 0 ? GetManagedArrayData<ManagedParticle>(particles) : nullptr, count);
}

// The accessors generated by the macros are listed beside the handwritten functions. particleCount
// has a getter only, so scripts cannot assign it.
static const InternalCallEntry kParticleEmitterBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, Emit2),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, Emit3),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, INTERNAL_CALL_ClearParticles),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, INTERNAL_get_localVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, INTERNAL_get_rndVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, INTERNAL_get_worldVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, INTERNAL_set_localVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, INTERNAL_set_rndVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, INTERNAL_set_worldVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, Simulate),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, get_angularVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, get_emit),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, get_emitterVelocityScale),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, get_enabled),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, get_maxEmission),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, get_maxEnergy),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, get_maxSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, get_minEmission),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, get_minEnergy),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, get_minSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, get_particleCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, get_particles),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, get_rndAngularVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, get_rndRotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, get_useWorldSpace),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, set_angularVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, set_emit),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, set_emitterVelocityScale),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, set_enabled),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, set_maxEmission),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, set_maxEnergy),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, set_maxSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, set_minEmission),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, set_minEnergy),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, set_minSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, set_particles),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, set_rndAngularVelocity),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, set_rndRotation),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleEmitter, set_useWorldSpace),
};

// A const at namespace scope is private to its source file by default. The extern declaration in
// the included header is what makes this table visible to others.
const InternalCallTable kParticleEmitterBindings = ORVIK_INTERNAL_CALL_TABLE(kParticleEmitterBindingsEntries);
