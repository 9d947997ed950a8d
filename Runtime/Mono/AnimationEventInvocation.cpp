// Animation event calls into scripts. Main thread only.
#include "Runtime/Mono/AnimationEventInvocation.h"

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <cstdint>

namespace
{
// Calls the script method named by an animation event, choosing the argument from the method's
// single parameter type. For a method that takes the event itself, a managed wrapper is pointed at
// the native record for the length of the call and cleared afterwards. The wrapper's field offsets
// are cached per loaded class and shared by the accessors and the invocation. Script code may
// destroy the behaviour or the clip during the call, so both are looked up again by instance ID
// before further use.
struct EventLayout
{
    MonoClass* klass = nullptr;
    int recordOffset = -1;
    int ownsOffset = -1;
};

// Read once per loaded engine class; a reload brings a new class and new offsets.
const EventLayout& GetEventLayout()
{
    static EventLayout s_Layout;
    MonoClass* klass = GetCommonScriptingClasses().m_AnimationEvent;
    if (klass != s_Layout.klass)
    {
        // Back to -1 first, so that a new class lacking either field does not keep the offsets of
        // the old one.
        s_Layout = EventLayout();
        s_Layout.klass = klass;
        if (klass != nullptr)
        {
            MonoClassField* record = mono_class_get_field_from_name(klass, "m_Ptr");
            MonoClassField* owns = mono_class_get_field_from_name(klass, "m_Source");
            // Both offsets are set or neither is, which lets callers test recordOffset alone.
            if (record != nullptr && owns != nullptr)
            {
                s_Layout.recordOffset = int(mono_field_get_offset(record));
                s_Layout.ownsOffset = int(mono_field_get_offset(owns));
            }
        }
    }
    return s_Layout;
}

enum ArgumentKind
{
    kArgumentNone,
    kArgumentInt,
    kArgumentFloat,
    kArgumentString,
    kArgumentEvent,
    kArgumentObject,
    kArgumentUnsupported,
};

ArgumentKind ClassifyParameters(MonoMethod* method)
{
    MonoMethodSignature* signature = mono_method_signature(method);
    const uint32_t count = mono_signature_get_param_count(signature);
    if (count == 0)
        return kArgumentNone;
    if (count > 1)
        return kArgumentUnsupported;
    // A null iterator makes the signature walk start at the first parameter, the only one left
    // after the count checks.
    void* iterator = nullptr;
    MonoType* type = mono_signature_get_params(signature, &iterator);
    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    switch (mono_type_get_type(type))
    {
    case MONO_TYPE_I4:
        return kArgumentInt;
    case MONO_TYPE_R4:
        return kArgumentFloat;
    case MONO_TYPE_STRING:
        return kArgumentString;
    case MONO_TYPE_VALUETYPE:
    {
        MonoClass* klass = mono_class_from_mono_type(type);
        // Enums share the int path, so the method receives the event's intParameter; other value
        // types are refused.
        return klass != nullptr && mono_class_is_enum(klass) ? kArgumentInt : kArgumentUnsupported;
    }
    case MONO_TYPE_CLASS:
    {
        MonoClass* klass = mono_class_from_mono_type(type);
        // Only the exact event class matches here; the test below also accepts classes derived
        // from the engine's Object.
        if (klass != nullptr && klass == classes.m_AnimationEvent)
            return kArgumentEvent;
        if (klass != nullptr && classes.m_Object != nullptr && mono_class_is_subclass_of(klass, classes.m_Object, false))
            return kArgumentObject;
        return kArgumentUnsupported;
    }
    default:
        return kArgumentUnsupported;
    }
}
} // namespace

// On false, record and owns are left as the caller had them.
bool GetManagedAnimationEventFields(MonoObject* object, AnimationEvent*& record, int& owns)
{
    const EventLayout& layout = GetEventLayout();
    if (object == nullptr || layout.recordOffset < 0)
        return false;
    // Mono's field offsets for a reference type count from the start of the object, header
    // included, so they are added to the object pointer directly.
    char* base = reinterpret_cast<char*>(object);
    record = *reinterpret_cast<AnimationEvent**>(base + layout.recordOffset);
    owns = *reinterpret_cast<int32_t*>(base + layout.ownsOffset);
    return true;
}

void SetManagedAnimationEventFields(MonoObject* object, AnimationEvent* record, int owns)
{
    const EventLayout& layout = GetEventLayout();
    if (object == nullptr || layout.recordOffset < 0)
        return;
    char* base = reinterpret_cast<char*>(object);
    *reinterpret_cast<AnimationEvent**>(base + layout.recordOffset) = record;
    *reinterpret_cast<int32_t*>(base + layout.ownsOffset) = owns;
}

void InvokeAnimationEvent(MonoBehaviour& behaviour, AnimationClip& clip, AnimationEvent& event,
                          AnimationState* sendingState)
{
    // Read before the call, because afterwards the clip may be gone and its ID could not be asked
    // for.
    const int clipID = clip.GetInstanceID();
    MonoObject* instance = behaviour.GetInstance();
    if (instance == nullptr)
        return;
    MonoMethod* method = behaviour.FindScriptMethod(event.functionName.c_str());
    if (method == nullptr)
        return;
    const int instanceID = behaviour.GetInstanceID();
    // Mono takes value-type arguments as pointers to their storage and reference types as the
    // object pointer itself. These locals are that storage and outlive the call.
    int intArgument = event.intParameter;
    float floatArgument = event.floatParameter;
    void* arguments[1] = {nullptr};
    MonoObject* managedEvent = nullptr;
    switch (ClassifyParameters(method))
    {
    case kArgumentNone:
        break;
    case kArgumentInt:
        arguments[0] = &intArgument;
        break;
    case kArgumentFloat:
        arguments[0] = &floatArgument;
        break;
    case kArgumentString:
        arguments[0] = CreateManagedStringFromString(event.data);
        break;
    case kArgumentEvent:
    {
        const EventLayout& layout = GetEventLayout();
        if (layout.recordOffset < 0)
            return;
        managedEvent = mono_object_new(mono_domain_get(), layout.klass);
        if (managedEvent == nullptr)
            return;
        // Owns is 0 because the record is only lent to the wrapper.
        SetManagedAnimationEventFields(managedEvent, &event, 0);
        // Written into the clip's own record, so it has to be taken out again after the call.
        event.sendingState = sendingState;
        arguments[0] = managedEvent;
        break;
    }
    case kArgumentObject:
    {
        Object* target = event.objectReferenceParameter;
        arguments[0] = ObjectToScriptingObject(target);
        break;
    }
    default:
        // Reached for two or more parameters or an unsupported type; the method is not called.
        ErrorStringObject(FormatString("Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 "
                                       "or 1 parameters and the parameter can only be: string, float, int, enum, "
                                       "Object and AnimationEvent.",
                                       event.functionName.c_str(), behaviour.GetScriptClassName().c_str()),
                          instanceID);
        return;
    }

    // With this out parameter, Mono hands back a script exception here instead of letting it pass
    // through native code.
    MonoObject* thrown = nullptr;
    MonoObject* result = mono_runtime_invoke(method, instance, arguments, &thrown);
    if (managedEvent != nullptr)
    {
        // The record belongs to the clip: the wrapper must not reach it after the call. The call
        // may have destroyed the clip or grown its event list.
        SetManagedAnimationEventFields(managedEvent, nullptr, 0);
        // The clip's address is only compared, not followed, until the lookup has shown that the
        // same object is still registered under its ID.
        if (LookupObjectByInstanceIdNoLock(clipID) == &clip)
        {
            const AnimationClip::Events& events = clip.GetEvents();
            // The event refers into the clip's list, which the script may have emptied or moved.
            // Only a record still between the first and last entry is written; the empty test
            // comes first because front and back need an element.
            if (!events.empty() && &event >= &events.front() && &event <= &events.back())
                event.sendingState = nullptr;
        }
    }
    if (thrown != nullptr)
    {
        // Leaves before the coroutine step, so a call that threw starts none.
        LogManagedException(thrown, instanceID, "");
        return;
    }
    // A void method or a null return gives no result and starts nothing. The lookup guards against
    // a method that destroyed its own behaviour.
    if (result != nullptr && LookupObjectByInstanceIdNoLock(instanceID) == &behaviour)
        behaviour.CreateCoroutine(method, result);
}
