// The internal calls of OrvikEngine.AnimationClip, sorted by method name. Main thread (script
// code).
#include "Runtime/Export/AnimationClipBindings.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Mono/AnimationEventInvocation.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

namespace
{
// The calls below that work on an existing clip resolve it here and treat null as "no clip": void
// calls do nothing, getters return zero. The constructor does not use it, since its managed object
// has no engine clip yet.
AnimationClip* AnimationClipOf(ScriptingObject* self)
{
    return ScriptingObjectToNative<AnimationClip>(self);
}

// The engine curve a managed AnimationCurve holds, or null.
const AnimationCurveFloat* EngineCurve(MonoObject* curve)
{
    if (curve == nullptr)
        return nullptr;
    // The field is looked up by name on the object's runtime class. Mono counts a field's offset
    // from the start of the object, header included, so it is added to the object's own address. A
    // class without m_Ptr gives null instead of a read at an arbitrary place.
    MonoClassField* field = mono_class_get_field_from_name(mono_object_get_class(curve), "m_Ptr");
    return field != nullptr ? *reinterpret_cast<AnimationCurveFloat**>(reinterpret_cast<char*>(curve) +
                                                                       mono_field_get_offset(field))
                            : nullptr;
}
} // namespace

// Adds a copy of the record behind the managed event, so a script may change or drop its event
// afterwards without touching the clip. Ownership is read but not tested, so an event received in
// a callback can be added too while its record is there.
static void OrvikEngine_AnimationClip_AddEvent(ScriptingObject* self, MonoObject* event)
{
    AnimationClip* clip = AnimationClipOf(self);
    // Tested before the event: without a clip, a null event raises nothing here.
    if (clip == nullptr)
        return;
    AnimationEvent* record = nullptr;
    int owns = 0;
    if (event == nullptr)
        return RaiseNullException();
    if (!GetManagedAnimationEventFields(event, record, owns) || record == nullptr)
        return RaiseNullExceptionFormat("Animation Event is out of scope");
    AnimationEvent copy = *record;
    // The sending state belongs to one callback. Left in place, an event passed on from a callback
    // would store a pointer to that state in the clip.
    copy.sendingState = nullptr;
    clip->AddEvent(copy);
}

static void OrvikEngine_AnimationClip_INTERNAL_CALL_ClearCurves(ScriptingObject* self)
{
    if (AnimationClip* clip = AnimationClipOf(self))
        clip->ClearCurves();
}

static void OrvikEngine_AnimationClip_INTERNAL_CALL_EnsureQuaternionContinuity(ScriptingObject* self)
{
    if (AnimationClip* clip = AnimationClipOf(self))
        clip->EnsureQuaternionContinuity();
}

// Turns the managed type into the pair that SetCurve takes, a class ID and a script instance ID.
// The type is resolved before the clip, so a null type raises and an unknown script logs even when
// there is no clip.
static void OrvikEngine_AnimationClip_SetCurve(ScriptingObject* self, MonoString* relativePath, MonoObject* type,
                                               MonoString* propertyName, MonoObject* curve)
{
    if (type == nullptr)
        return RaiseNullException();
    MonoClass* klass = ReflectionTypeToClass(type);
    const int classID = GetNativeClassIDForScriptingClass(klass);
    // Stays 0 for engine classes. Script classes share the one MonoBehaviour class ID, so only the
    // MonoScript's instance ID tells them apart.
    int script = 0;
    if (classID == kClassIDMonoBehaviour)
    {
        MonoManager* manager = GetMonoManagerPtr();
        MonoScript* found = manager != nullptr ? manager->FindScriptByClass(klass) : nullptr;
        // A missing manager ends here as well. The script gets a log entry, not an exception, and
        // the clip keeps its curves as they were.
        if (found == nullptr)
        {
            LogAtSite(kLogSiteScriptClassNotFound, "The script class couldn't be found", kLogModeError);
            return;
        }
        script = found->GetInstanceID();
    }
    AnimationClip* clip = AnimationClipOf(self);
    if (clip == nullptr)
        return;
    // A null managed curve travels on as a null pointer, without an exception from here.
    clip->SetCurve(ManagedStringToString(relativePath), classID, script, ManagedStringToString(propertyName),
                   EngineCurve(curve));
}

static float OrvikEngine_AnimationClip_get_frameRate(ScriptingObject* self)
{
    AnimationClip* clip = AnimationClipOf(self);
    return clip != nullptr ? clip->GetSampleRate() : 0.0f;
}

static float OrvikEngine_AnimationClip_get_length(ScriptingObject* self)
{
    AnimationClip* clip = AnimationClipOf(self);
    return clip != nullptr ? clip->GetLength() : 0.0f;
}

// The mode crosses as a plain int here and in the setter, so the managed enum must use the
// engine's numbers.
static int OrvikEngine_AnimationClip_get_wrapMode(ScriptingObject* self)
{
    AnimationClip* clip = AnimationClipOf(self);
    return clip != nullptr ? clip->GetWrapMode() : 0;
}

static void OrvikEngine_AnimationClip_set_wrapMode(ScriptingObject* self, int mode)
{
    if (AnimationClip* clip = AnimationClipOf(self))
        clip->SetWrapMode(mode);
}

// A new engine clip behind the managed object a script constructed.
static void OrvikEngine_AnimationClip_ctor(ScriptingObject* self)
{
    AnimationClip* clip =
        static_cast<AnimationClip*>(CreateObjectFromClassId(kClassIDAnimationClip, 0, nullptr, kCreateObjectDefault));
    // The managed object then stays unconnected.
    if (clip == nullptr)
        return;
    clip->Reset();
    ConnectScriptingObject(self, clip);
    // Comes last, so that it runs on a clip that has been reset and is already connected to its
    // managed object.
    clip->AfterLoad(kAfterLoadMadeByCode);
}

// The functions above are static, so this table is their way out to the runtime. A new call needs
// both its function and an entry here, in method name order after the constructor, which has a
// macro of its own.
static const InternalCallEntry kAnimationClipBindingsEntries[] = {
    ORVIK_INTERNAL_CALL_CTOR(OrvikEngine, AnimationClip),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationClip, AddEvent),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationClip, INTERNAL_CALL_ClearCurves),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationClip, INTERNAL_CALL_EnsureQuaternionContinuity),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationClip, SetCurve),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationClip, get_frameRate),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationClip, get_length),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationClip, get_wrapMode),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationClip, set_wrapMode),
};

const InternalCallTable kAnimationClipBindings = ORVIK_INTERNAL_CALL_TABLE(kAnimationClipBindingsEntries);
