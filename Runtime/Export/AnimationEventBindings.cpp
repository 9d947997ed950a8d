// The internal calls of OrvikEngine.AnimationEvent, sorted by method name. Main thread (script
// code); Destroy also on the runtime's finalizer thread, where it frees only the record of the
// event being finalized. An event handed to a callback does not own its record: its setters
// raise, and once the callback has returned every member raises "Animation Event is out of scope".
#include "Runtime/Export/AnimationEventBindings.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Export/AnimationBindingSupport.h"
#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Mono/AnimationEventInvocation.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingWrapperLayout.h"

#include <mono/metadata/object.h>

namespace
{
// Shared by the read and write checks so that scripts get one text for both.
// AnimationClip.AddEvent raises the same words from its own literal, and a test compares them
// exactly, so change them together.
const char kOutOfScope[] = "Animation Event is out of scope";

// The record to read; null (with the exception pending) when there is none.
AnimationEvent* Readable(MonoObject* self)
{
    AnimationEvent* record = nullptr;
    int owns = 0;
    if (self == nullptr)
        return RaiseNullException(), nullptr;
    // Unreadable fields and a null record raise the same exception. Ownership is not consulted, so
    // a callback may read the event it was given.
    if (!GetManagedAnimationEventFields(self, record, owns) || record == nullptr)
        return RaiseNullExceptionFormat("%s", kOutOfScope), nullptr;
    return record;
}

// The record to change: refused for an event the engine handed to a callback.
AnimationEvent* Writable(MonoObject* self)
{
    AnimationEvent* record = nullptr;
    int owns = 0;
    if (self == nullptr)
        return RaiseNullException(), nullptr;
    // Ownership is tested before the record. An event that does not own its record is therefore
    // refused as read-only even if the record is null, while an owned event whose record is gone,
    // as after Destroy, is reported as out of scope.
    if (!GetManagedAnimationEventFields(self, record, owns))
        return RaiseNullExceptionFormat("%s", kOutOfScope), nullptr;
    // The constructor below stores 1; any other value refuses the write.
    if (owns != 1)
        return RaiseOrvikException("AnimationEvents sent by an Animation Event callback may not modify the "
                                   "AnimationEvent data"),
               nullptr;
    if (record == nullptr)
        return RaiseNullExceptionFormat("%s", kOutOfScope), nullptr;
    return record;
}
} // namespace

// Frees the record only if the event owns it; a record lent for a callback is left alone. Nothing
// is raised on any path, as there may be no script call to receive an exception when the finalizer
// runs this.
static void OrvikEngine_AnimationEvent_Destroy(MonoObject* self)
{
    AnimationEvent* record = nullptr;
    int owns = 0;
    if (!GetManagedAnimationEventFields(self, record, owns) || record == nullptr || owns == 0)
        return;
    // The field is cleared before the delete, so the managed object never points at a freed
    // record, and a second Destroy stops at the null test. The ownership value is written back
    // unchanged, so later setters report "out of scope" and not "may not modify".
    SetManagedAnimationEventFields(self, nullptr, owns);
    delete record;
}

static MonoObject* OrvikEngine_AnimationEvent_get_animationState(MonoObject* self)
{
    AnimationEvent* record = Readable(self);
    // As in the other getters, the value returned without a record only fills the return slot; the
    // pending exception is the real result.
    return record != nullptr ? AnimationStateToScripting(record->sendingState) : nullptr;
}

static MonoString* OrvikEngine_AnimationEvent_get_data(MonoObject* self)
{
    AnimationEvent* record = Readable(self);
    return record != nullptr ? CreateManagedStringFromString(record->data) : nullptr;
}

static float OrvikEngine_AnimationEvent_get_floatParameter(MonoObject* self)
{
    AnimationEvent* record = Readable(self);
    return record != nullptr ? record->floatParameter : 0.0f;
}

static MonoString* OrvikEngine_AnimationEvent_get_functionName(MonoObject* self)
{
    AnimationEvent* record = Readable(self);
    return record != nullptr ? CreateManagedStringFromString(record->functionName) : nullptr;
}

static int OrvikEngine_AnimationEvent_get_intParameter(MonoObject* self)
{
    AnimationEvent* record = Readable(self);
    return record != nullptr ? record->intParameter : 0;
}

static int OrvikEngine_AnimationEvent_get_messageOptions(MonoObject* self)
{
    AnimationEvent* record = Readable(self);
    return record != nullptr ? record->messageOptions : 0;
}

static MonoObject* OrvikEngine_AnimationEvent_get_objectReferenceParameter(MonoObject* self)
{
    AnimationEvent* record = Readable(self);
    if (record == nullptr)
        return nullptr;
    // The record keeps an instance ID, not an address. This conversion looks the object up on each
    // read.
    Object* target = record->objectReferenceParameter;
    return reinterpret_cast<MonoObject*>(ObjectToScriptingObject(target));
}

// Another name for the data field: both properties read and write the same string, so setting one
// changes the other.
static MonoString* OrvikEngine_AnimationEvent_get_stringParameter(MonoObject* self)
{
    return OrvikEngine_AnimationEvent_get_data(self);
}

static float OrvikEngine_AnimationEvent_get_time(MonoObject* self)
{
    AnimationEvent* record = Readable(self);
    return record != nullptr ? record->time : 0.0f;
}

// The record takes a native string made from the managed one, so it does not depend on the garbage
// collector keeping the script's string alive.
static void OrvikEngine_AnimationEvent_set_data(MonoObject* self, MonoString* value)
{
    if (AnimationEvent* record = Writable(self))
        record->data = ManagedStringToString(value);
}

static void OrvikEngine_AnimationEvent_set_floatParameter(MonoObject* self, float value)
{
    if (AnimationEvent* record = Writable(self))
        record->floatParameter = value;
}

static void OrvikEngine_AnimationEvent_set_functionName(MonoObject* self, MonoString* value)
{
    if (AnimationEvent* record = Writable(self))
        record->functionName = ManagedStringToString(value);
}

static void OrvikEngine_AnimationEvent_set_intParameter(MonoObject* self, int value)
{
    if (AnimationEvent* record = Writable(self))
        record->intParameter = value;
}

static void OrvikEngine_AnimationEvent_set_messageOptions(MonoObject* self, int value)
{
    if (AnimationEvent* record = Writable(self))
        record->messageOptions = value;
}

// Stored as the instance ID: 0 for null and for a destroyed object.
static void OrvikEngine_AnimationEvent_set_objectReferenceParameter(MonoObject* self, ScriptingObject* value)
{
    // Checked first, so a read-only event raises before the value is looked at.
    AnimationEvent* record = Writable(self);
    if (record == nullptr)
        return;
    Object* target = ScriptingObjectToNativeOrNull<Object>(value);
    record->objectReferenceParameter.SetInstanceID(target != nullptr ? target->GetInstanceID() : 0);
}

// Goes through the data setter and so has the same ownership check.
static void OrvikEngine_AnimationEvent_set_stringParameter(MonoObject* self, MonoString* value)
{
    OrvikEngine_AnimationEvent_set_data(self, value);
}

// Changes only the script's own record. A clip that was given this event holds the copy made by
// AddEvent and keeps its old time.
static void OrvikEngine_AnimationEvent_set_time(MonoObject* self, float value)
{
    if (AnimationEvent* record = Writable(self))
        record->time = value;
}

// A record of its own for an event a script makes.
static void OrvikEngine_AnimationEvent_ctor(MonoObject* self)
{
    // The 1 marks the record as owned: it lets Writable accept the event and makes Destroy delete
    // the record. Without a later Destroy the record would leak.
    SetManagedAnimationEventFields(self, new AnimationEvent(), 1);
}

// Both string properties have entries of their own although they share one field. A static
// function without an entry here cannot be called from scripts.
static const InternalCallEntry kAnimationEventBindingsEntries[] = {
    ORVIK_INTERNAL_CALL_CTOR(OrvikEngine, AnimationEvent),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationEvent, Destroy),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationEvent, get_animationState),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationEvent, get_data),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationEvent, get_floatParameter),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationEvent, get_functionName),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationEvent, get_intParameter),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationEvent, get_messageOptions),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationEvent, get_objectReferenceParameter),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationEvent, get_stringParameter),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationEvent, get_time),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationEvent, set_data),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationEvent, set_floatParameter),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationEvent, set_functionName),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationEvent, set_intParameter),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationEvent, set_messageOptions),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationEvent, set_objectReferenceParameter),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationEvent, set_stringParameter),
    ORVIK_INTERNAL_CALL(OrvikEngine, AnimationEvent, set_time),
};

const InternalCallTable kAnimationEventBindings = ORVIK_INTERNAL_CALL_TABLE(kAnimationEventBindingsEntries);
