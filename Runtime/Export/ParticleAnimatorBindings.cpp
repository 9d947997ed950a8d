// The internal calls of OrvikEngine.ParticleAnimator, sorted by method name. Main thread (script
// code).
//
// The colour animation crosses as exactly five managed colours; the animator keeps them as bytes.
// A dead receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/ParticleAnimatorBindings.h"

#include "Runtime/Export/BoundPropertyBindings.h"
#include "Runtime/Filters/Particles/ParticleAnimator.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

namespace
{
// Lets scripts read and write a particle animator's settings and its colour keys. Most settings
// are plain members whose accessors come from the property macros, while the colour keys have
// handwritten functions because they cross as a managed array. Both of those resolve the receiver
// first and work on exactly this many keys: the getter fills a local buffer and copies it into a
// new array, the setter checks the array before handing over its data. The table at the end names
// the generated and the handwritten functions alike.
constexpr int kColorAnimationKeys = 5;
} // namespace

// The macro supplies the names "object" (the resolved animator) and "value" (the incoming
// argument) to these expressions. A mono_bool is an integer, so comparing it with 0 turns any
// non-zero value into true.
ORVIK_BOUND_PROPERTY(ParticleAnimator, autodestruct, mono_bool, object->GetAutodestruct(),
                     object->SetAutodestruct(value != 0))
ORVIK_FIELD_PROPERTY(ParticleAnimator, damping, float, m_Damping)
ORVIK_BOOL_FIELD_PROPERTY(ParticleAnimator, doesAnimateColor, m_DoesAnimateColor)
ORVIK_FIELD_STRUCT_PROPERTY(ParticleAnimator, force, Vector3f, m_Force)
ORVIK_FIELD_STRUCT_PROPERTY(ParticleAnimator, localRotationAxis, Vector3f, m_LocalRotationAxis)
ORVIK_FIELD_STRUCT_PROPERTY(ParticleAnimator, rndForce, Vector3f, m_RndForce)
ORVIK_FIELD_PROPERTY(ParticleAnimator, sizeGrow, float, m_SizeGrow)
ORVIK_FIELD_STRUCT_PROPERTY(ParticleAnimator, worldRotationAxis, Vector3f, m_WorldRotationAxis)

static MonoArray* OrvikEngine_ParticleAnimator_get_colorAnimation(ScriptingObject* self)
{
    ParticleAnimator* animator = ScriptingObjectToNative<ParticleAnimator>(self);
    // The null returned here is not an answer for the script, which gets the pending exception
    // instead.
    if (animator == nullptr)
        return nullptr;
    // The keys are read out as floats. As they are stored as bytes, a colour may come back
    // slightly changed: 0.5 is no whole multiple of 1/255.
    ColorRGBAf colors[kColorAnimationKeys];
    animator->GetColorAnimation(colors);
    // The script gets an array of its own. Changing an element leaves the animator alone until the
    // array is assigned back.
    return CreateManagedArray(colors, kColorAnimationKeys, GetCommonScriptingClasses().m_Color);
}

// Null and a length other than five raise and keep the old colours.
static void OrvikEngine_ParticleAnimator_set_colorAnimation(ScriptingObject* self, MonoArray* colors)
{
    ParticleAnimator* animator = ScriptingObjectToNative<ParticleAnimator>(self);
    if (animator == nullptr)
        return;
    // Null is tested before the length, which can only be read from an actual array.
    if (colors == nullptr)
        return RaiseNullException();
    // Arrays of 4 and of 6 are both refused: nothing is padded or cut.
    if (GetManagedArrayLength(colors) != kColorAnimationKeys)
        return RaiseOrvikException(" Array needs to contain exactly 5 Colors for colorAnimation.");
    // Only a pointer is passed, without a length, so the check above is what guarantees five
    // readable colours behind it.
    animator->SetColorAnimation(GetManagedArrayData<ColorRGBAf>(colors));
}

// The struct properties appear under INTERNAL_get_ and INTERNAL_set_ names, the others under get_
// and set_. Capitals sort before small letters, which puts the INTERNAL_ entries first.
static const InternalCallEntry kParticleAnimatorBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleAnimator, INTERNAL_get_force),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleAnimator, INTERNAL_get_localRotationAxis),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleAnimator, INTERNAL_get_rndForce),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleAnimator, INTERNAL_get_worldRotationAxis),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleAnimator, INTERNAL_set_force),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleAnimator, INTERNAL_set_localRotationAxis),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleAnimator, INTERNAL_set_rndForce),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleAnimator, INTERNAL_set_worldRotationAxis),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleAnimator, get_autodestruct),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleAnimator, get_colorAnimation),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleAnimator, get_damping),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleAnimator, get_doesAnimateColor),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleAnimator, get_sizeGrow),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleAnimator, set_autodestruct),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleAnimator, set_colorAnimation),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleAnimator, set_damping),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleAnimator, set_doesAnimateColor),
    ORVIK_INTERNAL_CALL(OrvikEngine, ParticleAnimator, set_sizeGrow),
};

const InternalCallTable kParticleAnimatorBindings = ORVIK_INTERNAL_CALL_TABLE(kParticleAnimatorBindingsEntries);
