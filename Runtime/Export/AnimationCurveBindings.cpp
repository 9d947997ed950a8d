// The internal calls of OrvikEngine.AnimationCurve, sorted by method name. The managed object
// holds the address of its engine curve in m_Ptr. Main thread; Cleanup also on the finalizer
// thread, where it only frees the curve of the object being finalized.
#include "Runtime/Export/AnimationCurveBindings.h"

#include "Runtime/Animation/AnimationCurve.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
AnimationCurve<float>** CurvePointer(MonoObject* self)
{
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(self), "m_Ptr");
    return field != nullptr
               ? reinterpret_cast<AnimationCurve<float>**>(reinterpret_cast<uint8_t*>(self) + mono_field_get_offset(field))
               : nullptr;
}

AnimationCurve<float>* GetCurve(MonoObject* self)
{
    AnimationCurve<float>** pointer = CurvePointer(self);
    return pointer != nullptr ? *pointer : nullptr;
}

void SetKeysFromArray(AnimationCurve<float>& curve, MonoArray* keys)
{
    const size_t count = GetManagedArrayLengthOrZero(keys);
    curve.SetKeys(count != 0 ? GetManagedArrayData<Keyframe<float>>(keys) : nullptr, static_cast<int>(count));
}
} // namespace

static void OrvikEngine_AnimationCurve_Cleanup(MonoObject* self)
{
    AnimationCurve<float>** pointer = CurvePointer(self);
    if (pointer == nullptr || *pointer == nullptr)
        return;
    delete *pointer;
    *pointer = nullptr;
}

static MonoArray* OrvikEngine_AnimationCurve_GetKeys(MonoObject* self)
{
    AnimationCurve<float>* curve = GetCurve(self);
    MonoClass* keyClass = GetCommonScriptingClasses().m_Keyframe;
    if (curve == nullptr)
        return CreateManagedArray(nullptr, 0, keyClass);
    return CreateManagedArray(curve->GetKeys(), static_cast<size_t>(curve->GetKeyCount()), keyClass);
}

static void OrvikEngine_AnimationCurve_Init(MonoObject* self, MonoArray* keys)
{
    AnimationCurve<float>** pointer = CurvePointer(self);
    if (pointer == nullptr)
        return;
    delete *pointer;
    *pointer = new AnimationCurve<float>();
    SetKeysFromArray(**pointer, keys);
}

static void OrvikEngine_AnimationCurve_SetKeys(MonoObject* self, MonoArray* keys)
{
    if (AnimationCurve<float>* curve = GetCurve(self))
        SetKeysFromArray(*curve, keys);
}

static int OrvikEngine_AnimationCurve_get_length(MonoObject* self)
{
    AnimationCurve<float>* curve = GetCurve(self);
    return curve != nullptr ? curve->GetKeyCount() : 0;
}

static const InternalCallEntry kEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, Cleanup),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, GetKeys),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, Init),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, SetKeys),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationCurve, get_length),
};

const InternalCallTable kAnimationCurveBindings = ORVIK_INTERNAL_CALL_TABLE(kEntries);
