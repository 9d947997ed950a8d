// The internal calls of OrvikEngine.AnimationState, sorted by method name. Main thread (script
// code). A handle whose state is gone raises the null-reference exception (empty message).
#include "Runtime/Export/AnimationStateBindings.h"

#include "Runtime/Export/AnimationBindingSupport.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/object.h>

// The bindings here give scripts access to a native AnimationState. Through this macro a binding
// turns the managed handle in self into the native state, then forwards one call and converts the
// argument or result between managed and native form. No state is kept in between, so each call
// looks the native object up afresh. The macro declares a local named state and returns from the
// enclosing function when there is none; it therefore needs a parameter called self, a place at
// the top of a function body, and a value that fits the return type, left empty in void functions.
// The table at the end publishes the static functions.
#define ORVIK_STATE_OR_RETURN(value)                                                                                   \
    AnimationState* state = ScriptingToAnimationState(self);                                                           \
    if (state == nullptr)                                                                                              \
    return value

// The state is resolved before the transform, so when both are gone it is the missing state that
// ends the call.
static void OrvikEngine_AnimationState_AddMixingTransform(MonoObject* self, ScriptingObject* mix, mono_bool recursive)
{
    ORVIK_STATE_OR_RETURN();
    Transform* transform = ScriptingObjectToNative<Transform>(mix);
    // With no native transform behind mix the call ends here and the state's mixing stays as it
    // was.
    if (transform == nullptr)
        return;
    state->AddMixingTransform(transform, recursive != 0);
}

// Modes cross the boundary as plain int, here and in the wrapMode pair, so the numbers must mean
// the same on the managed and the native side.
static int OrvikEngine_AnimationState_get_blendMode(MonoObject* self)
{
    ORVIK_STATE_OR_RETURN(0);
    return state->GetBlendMode();
}

static MonoObject* OrvikEngine_AnimationState_get_clip(MonoObject* self)
{
    ORVIK_STATE_OR_RETURN(nullptr);
    // The clip goes to the conversion without a check of its own here. The cast changes only the
    // pointer type, to match the signature Mono calls.
    return reinterpret_cast<MonoObject*>(ObjectToScriptingObject(state->GetClip()));
}

// mono_bool is an integer type in Mono's C interface, so the native bool widens to 0 or 1 on
// return. The setter goes the other way with a comparison against 0.
static mono_bool OrvikEngine_AnimationState_get_enabled(MonoObject* self)
{
    ORVIK_STATE_OR_RETURN(false);
    return state->IsEnabled();
}

static int OrvikEngine_AnimationState_get_layer(MonoObject* self)
{
    ORVIK_STATE_OR_RETURN(0);
    return state->GetLayer();
}

static float OrvikEngine_AnimationState_get_length(MonoObject* self)
{
    ORVIK_STATE_OR_RETURN(0.0f);
    return state->GetLength();
}

static MonoString* OrvikEngine_AnimationState_get_name(MonoObject* self)
{
    ORVIK_STATE_OR_RETURN(nullptr);
    // The script receives a managed string built from the native name, so changing the name takes
    // a call to set_name.
    return CreateManagedStringFromString(state->GetName());
}

static float OrvikEngine_AnimationState_get_normalizedSpeed(MonoObject* self)
{
    ORVIK_STATE_OR_RETURN(0.0f);
    return state->GetNormalizedSpeed();
}

static float OrvikEngine_AnimationState_get_normalizedTime(MonoObject* self)
{
    ORVIK_STATE_OR_RETURN(0.0f);
    return state->GetNormalizedTime();
}

static float OrvikEngine_AnimationState_get_speed(MonoObject* self)
{
    ORVIK_STATE_OR_RETURN(0.0f);
    return state->GetSpeed();
}

static float OrvikEngine_AnimationState_get_time(MonoObject* self)
{
    ORVIK_STATE_OR_RETURN(0.0f);
    // The explicit cast fixes the result as float, the type of this binding's signature; any finer
    // precision the native time has ends here.
    return float(state->GetTime());
}

static float OrvikEngine_AnimationState_get_weight(MonoObject* self)
{
    ORVIK_STATE_OR_RETURN(0.0f);
    return state->GetWeight();
}

static int OrvikEngine_AnimationState_get_wrapMode(MonoObject* self)
{
    ORVIK_STATE_OR_RETURN(0);
    return state->GetWrapMode();
}

// The mode is handed on as it comes. Whatever range rule applies is up to SetBlendMode, because
// this layer does not look at the number.
static void OrvikEngine_AnimationState_set_blendMode(MonoObject* self, int mode)
{
    ORVIK_STATE_OR_RETURN();
    state->SetBlendMode(mode);
}

static void OrvikEngine_AnimationState_set_enabled(MonoObject* self, mono_bool enabled)
{
    ORVIK_STATE_OR_RETURN();
    state->SetEnabled(enabled != 0);
}

static void OrvikEngine_AnimationState_set_layer(MonoObject* self, int layer)
{
    ORVIK_STATE_OR_RETURN();
    state->SetLayer(layer);
}

// The name is converted only after the state has been found, so a handle without a state costs no
// conversion.
static void OrvikEngine_AnimationState_set_name(MonoObject* self, MonoString* name)
{
    ORVIK_STATE_OR_RETURN();
    state->SetName(ManagedStringToString(name));
}

static void OrvikEngine_AnimationState_set_normalizedSpeed(MonoObject* self, float value)
{
    ORVIK_STATE_OR_RETURN();
    state->SetNormalizedSpeed(value);
}

static void OrvikEngine_AnimationState_set_normalizedTime(MonoObject* self, float value)
{
    ORVIK_STATE_OR_RETURN();
    state->SetNormalizedTime(value);
}

static void OrvikEngine_AnimationState_set_speed(MonoObject* self, float value)
{
    ORVIK_STATE_OR_RETURN();
    state->SetSpeed(value);
}

// Time arrives as float, as it leaves in get_time, and goes on without clamping or wrapping at
// this level.
static void OrvikEngine_AnimationState_set_time(MonoObject* self, float value)
{
    ORVIK_STATE_OR_RETURN();
    state->SetTime(value);
}

static void OrvikEngine_AnimationState_set_weight(MonoObject* self, float value)
{
    ORVIK_STATE_OR_RETURN();
    state->SetWeight(value);
}

static void OrvikEngine_AnimationState_set_wrapMode(MonoObject* self, int mode)
{
    ORVIK_STATE_OR_RETURN();
    state->SetWrapMode(mode);
}

#undef ORVIK_STATE_OR_RETURN

// The functions above are static, so this table is their way out of the file: a binding without an
// entry would compile but could not be reached. Entries follow byte order, which puts the capital
// A of AddMixingTransform before the lower-case get_ and set_ names.
static const InternalCallEntry kAnimationStateBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, AddMixingTransform),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, get_blendMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, get_clip),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, get_enabled),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, get_layer),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, get_length),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, get_name),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, get_normalizedSpeed),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, get_normalizedTime),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, get_speed),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, get_time),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, get_weight),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, get_wrapMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, set_blendMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, set_enabled),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, set_layer),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, set_name),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, set_normalizedSpeed),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, set_normalizedTime),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, set_speed),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, set_time),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, set_weight),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationState, set_wrapMode),
};

// A const at namespace scope has internal linkage unless an extern declaration came first, so
// other files can link to this table only through one seen before this line.
const InternalCallTable kAnimationStateBindings = ORVIK_INTERNAL_CALL_TABLE(kAnimationStateBindingsEntries);
