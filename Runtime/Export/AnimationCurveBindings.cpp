// The internal calls of OrvikEngine.AnimationCurve, sorted by method name. The managed object
// holds the address of its engine curve in m_Ptr. Main thread; Cleanup also on the finalizer
// thread, where it only frees the curve of the object being finalized.
#include "Runtime/Export/AnimationCurveBindings.h"

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
// Gives the address of the m_Ptr field inside the managed object, not its value, so that Init and
// Cleanup can write the field as well as read it. Needs a non-null object, because its class is
// read first. The result is null when the class has no such field.
AnimationCurve<float>** CurvePointer(MonoObject* self)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(self), "m_Ptr");
    return field != nullptr
               ? reinterpret_cast<AnimationCurve<float>**>(reinterpret_cast<uint8_t*>(self) + mono_field_get_offset(field))
               : nullptr;
}

// Null stands for two cases that callers need not tell apart: no m_Ptr field, or a field holding
// null, as after Cleanup.
AnimationCurve<float>* GetCurve(MonoObject* self)
{
    AnimationCurve<float>** pointer = CurvePointer(self);
    return pointer != nullptr ? *pointer : nullptr;
}

// The curve when `index` names one of its keys; else the index exception (empty message) pending.
AnimationCurve<float>* CurveAtIndex(MonoObject* self, int index)
{
    AnimationCurve<float>* curve = GetCurve(self);
    // Valid indexes run from 0 to the key count less one: with three keys, 2 passes and 3 raises.
    // A missing curve raises the same exception. Raising does not replace the callers' null test,
    // since control returns to them.
    if (curve == nullptr || index < 0 || index >= curve->GetKeyCount())
        return RaiseOutOfRangeException("%s", ""), nullptr;
    return curve;
}

// Shared by Init and SetKeys. The keys are read straight from the managed array's storage, so
// Keyframe<float> must keep the same memory layout as the managed struct.
void SetKeysFromArray(AnimationCurve<float>& curve, MonoArray* keys)
{
    const size_t count = GetManagedArrayLengthOrZero(keys);
    // With a count of 0 the array's data is not asked for; the curve gets a null pointer and 0.
    curve.SetKeys(count != 0 ? GetManagedArrayData<Keyframe<float>>(keys) : nullptr, static_cast<int>(count));
}
} // namespace

// Returns -1 when there is no curve; otherwise the curve's own result goes back unchanged.
static int OrvikEngine_AnimationCurve_AddKey(MonoObject* self, float time, float value)
{
    AnimationCurve<float>* curve = GetCurve(self);
    return curve != nullptr ? curve->AddKey(time, value) : -1;
}

// Frees the curve and clears the field. The cleared field makes a second call, say from the
// finalizer after an explicit one, return at the test below, and makes the other calls see "no
// curve" instead of freed memory.
static void OrvikEngine_AnimationCurve_Cleanup(MonoObject* self)
{
    AnimationCurve<float>** pointer = CurvePointer(self);
    if (pointer == nullptr || *pointer == nullptr)
        return;
    delete *pointer;
    *pointer = nullptr;
}

// Without a curve the result is 0, which a script cannot tell from a curve that evaluates to 0.
static float OrvikEngine_AnimationCurve_Evaluate(MonoObject* self, float time)
{
    AnimationCurve<float>* curve = GetCurve(self);
    return curve != nullptr ? curve->Evaluate(time) : 0.0f;
}

static void OrvikEngine_AnimationCurve_GetKey_Internal(MonoObject* self, int index, Keyframe<float>* key)
{
    // The output is written in both cases: a bad index leaves a default key there beside the
    // pending exception, not whatever the caller's memory held.
    AnimationCurve<float>* curve = CurveAtIndex(self, index);
    *key = curve != nullptr ? curve->GetKey(index) : Keyframe<float>();
}

static MonoArray* OrvikEngine_AnimationCurve_GetKeys(MonoObject* self)
{
    AnimationCurve<float>* curve = GetCurve(self);
    // Fetched before the null test because both returns need it: a missing curve gives an empty
    // array with the right element type, not null.
    MonoClass* keyClass = GetCommonScriptingClasses().m_Keyframe;
    if (curve == nullptr)
        return CreateManagedArray(nullptr, 0, keyClass);
    return CreateManagedArray(curve->GetKeys(), static_cast<size_t>(curve->GetKeyCount()), keyClass);
}

// The key arrives by address and is read at once. As in AddKey, -1 means there was no curve.
static int OrvikEngine_AnimationCurve_INTERNAL_CALL_AddKey_Internal(MonoObject* self, Keyframe<float>* key)
{
    AnimationCurve<float>* curve = GetCurve(self);
    return curve != nullptr ? curve->AddKey(*key) : -1;
}

static int OrvikEngine_AnimationCurve_INTERNAL_CALL_MoveKey(MonoObject* self, int index, Keyframe<float>* key)
{
    AnimationCurve<float>* curve = CurveAtIndex(self, index);
    // The 0 accompanies a pending exception and is not the index of a key.
    return curve != nullptr ? curve->MoveKey(index, *key) : 0;
}

static void OrvikEngine_AnimationCurve_Init(MonoObject* self, MonoArray* keys)
{
    AnimationCurve<float>** pointer = CurvePointer(self);
    if (pointer == nullptr)
        return;
    // Running Init again on the same object frees the earlier curve first. On a new object the
    // field is still null, and deleting null does nothing.
    delete *pointer;
    *pointer = new AnimationCurve<float>();
    // Runs after the new curve is stored in m_Ptr, so the managed object already holds it while
    // the keys are filled in.
    SetKeysFromArray(**pointer, keys);
}

// RemoveKeyRange takes a half-open range, so index 2 becomes 2 to 3 and removes one key. The index
// check comes first, so the range cannot reach past the last key.
static void OrvikEngine_AnimationCurve_RemoveKey(MonoObject* self, int index)
{
    if (AnimationCurve<float>* curve = CurveAtIndex(self, index))
        curve->RemoveKeyRange(index, index + 1);
}

static void OrvikEngine_AnimationCurve_SmoothTangents(MonoObject* self, int index, float weight)
{
    if (AnimationCurve<float>* curve = CurveAtIndex(self, index))
        curve->SmoothKeySlope(index, weight);
}

// Unlike Init, this does not create a curve: on an object without one the keys are ignored and
// nothing is raised.
static void OrvikEngine_AnimationCurve_SetKeys(MonoObject* self, MonoArray* keys)
{
    if (AnimationCurve<float>* curve = GetCurve(self))
        SetKeysFromArray(*curve, keys);
}

// The number of keys, not a duration as in AnimationClip's length.
static int OrvikEngine_AnimationCurve_get_length(MonoObject* self)
{
    AnimationCurve<float>* curve = GetCurve(self);
    return curve != nullptr ? curve->GetKeyCount() : 0;
}

// What scripts call the wrap mode after the last key is the curve's post-infinity setting. The
// number passes through unconverted, as in the three accessors that follow.
static int OrvikEngine_AnimationCurve_get_postWrapMode(MonoObject* self)
{
    AnimationCurve<float>* curve = GetCurve(self);
    return curve != nullptr ? curve->GetPostInfinity() : 0;
}

static int OrvikEngine_AnimationCurve_get_preWrapMode(MonoObject* self)
{
    AnimationCurve<float>* curve = GetCurve(self);
    return curve != nullptr ? curve->GetPreInfinity() : 0;
}

// Without a curve the new mode is dropped silently; the getter then goes on returning 0.
static void OrvikEngine_AnimationCurve_set_postWrapMode(MonoObject* self, int mode)
{
    if (AnimationCurve<float>* curve = GetCurve(self))
        curve->SetPostInfinity(mode);
}

static void OrvikEngine_AnimationCurve_set_preWrapMode(MonoObject* self, int mode)
{
    if (AnimationCurve<float>* curve = GetCurve(self))
        curve->SetPreInfinity(mode);
}

// Links the static functions above to their managed methods. There is no constructor entry, as
// there is for clips: an engine curve comes into being through Init.
static const InternalCallEntry kAnimationCurveBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, AddKey),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, Cleanup),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, Evaluate),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, GetKey_Internal),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, GetKeys),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, INTERNAL_CALL_AddKey_Internal),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, INTERNAL_CALL_MoveKey),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, Init),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, RemoveKey),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, SetKeys),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, SmoothTangents),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, get_length),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, get_postWrapMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, get_preWrapMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, set_postWrapMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, set_preWrapMode),
};

// Declared extern in the header. Without that include the const would have internal linkage and
// the list of tables could not link to it.
const InternalCallTable kAnimationCurveBindings = ORVIK_INTERNAL_CALL_TABLE(kAnimationCurveBindingsEntries);
