// The internal calls of OrvikEngine.MonoBehaviour, sorted by method name. Main thread (script
// code). A dead receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/MonoBehaviourBindings.h"

#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Mono/MonoBehaviour.h"

#include "Runtime/Mono/ScriptingExceptions.h"

#include <mono/metadata/object.h>

namespace
{
// A UTF-8 copy of a managed string for the length of one call.
class Utf8Name
{
public:
    // A null managed string is not handed to mono_string_to_utf8; m_Text stays null instead and
    // Get() supplies the text for that case.
    explicit Utf8Name(MonoString* text) : m_Text(text != nullptr ? mono_string_to_utf8(text) : nullptr) {}
    // The buffer from mono_string_to_utf8 is owned by the caller and has to go back through
    // mono_free, not free or delete.
    ~Utf8Name() { mono_free(m_Text); }
    // Copying is deleted because two holders of the same pointer would each release it.
    Utf8Name(const Utf8Name&) = delete;
    Utf8Name& operator=(const Utf8Name&) = delete;
    // The result is never null, so a null name and an empty name look the same to the callee. The
    // pointer is good only while this object lives.
    const char* Get() const { return m_Text != nullptr ? m_Text : ""; }

private:
    // Owned by this object; null when the managed string was null.
    char* m_Text;
};
} // namespace

// Script behaviours are made by the engine, which connects the instance itself.
static void OrvikEngine_MonoBehaviour_ctor(ScriptingObject*) {}

// Cancels by method name; the form without a name has its own entry, Internal_CancelInvokeAll.
static void OrvikEngine_MonoBehaviour_CancelInvoke(ScriptingObject* self, MonoString* methodName)
{
    MonoBehaviour* behaviour = ScriptingObjectToNative<MonoBehaviour>(self);
    // The receiver is tested before the name is converted, so a dead one costs no string copy. The
    // other calls that take a name keep this order.
    if (behaviour == nullptr)
        return;
    Utf8Name name(methodName);
    behaviour->CancelInvoke(name.Get());
}

static void OrvikEngine_MonoBehaviour_Internal_CancelInvokeAll(ScriptingObject* self)
{
    if (MonoBehaviour* behaviour = ScriptingObjectToNative<MonoBehaviour>(self))
        behaviour->CancelInvokeAll();
}

static mono_bool OrvikEngine_MonoBehaviour_Internal_IsInvokingAll(ScriptingObject* self)
{
    MonoBehaviour* behaviour = ScriptingObjectToNative<MonoBehaviour>(self);
    // The short circuit answers false for a dead receiver without touching it.
    return behaviour != nullptr && behaviour->IsInvokingAll();
}

// A single delayed call is InvokeDelayed with a repeat rate of zero: Invoke("Fire", 2) becomes
// InvokeDelayed("Fire", 2, 0).
static void OrvikEngine_MonoBehaviour_Invoke(ScriptingObject* self, MonoString* methodName, float time)
{
    MonoBehaviour* behaviour = ScriptingObjectToNative<MonoBehaviour>(self);
    if (behaviour == nullptr)
        return;
    Utf8Name name(methodName);
    behaviour->InvokeDelayed(name.Get(), time, 0.0f);
}

static void OrvikEngine_MonoBehaviour_InvokeRepeating(ScriptingObject* self, MonoString* methodName, float time,
                                                      float repeatRate)
{
    MonoBehaviour* behaviour = ScriptingObjectToNative<MonoBehaviour>(self);
    if (behaviour == nullptr)
        return;
    Utf8Name name(methodName);
    // Neither time nor rate is checked here. A repeatRate of 0 makes exactly the native call that
    // Invoke makes.
    behaviour->InvokeDelayed(name.Get(), time, repeatRate);
}

static mono_bool OrvikEngine_MonoBehaviour_IsInvoking(ScriptingObject* self, MonoString* methodName)
{
    MonoBehaviour* behaviour = ScriptingObjectToNative<MonoBehaviour>(self);
    if (behaviour == nullptr)
        return false;
    Utf8Name name(methodName);
    return behaviour->IsInvoking(name.Get());
}

static MonoObject* OrvikEngine_MonoBehaviour_StartCoroutine(ScriptingObject* self, MonoString* methodName,
                                                            MonoObject* value)
{
    MonoBehaviour* behaviour = ScriptingObjectToNative<MonoBehaviour>(self);
    if (behaviour == nullptr)
        return nullptr;
    Utf8Name name(methodName);
    // The argument goes on as it came, null included. The UTF-8 name is released when this
    // function returns, so nothing that outlives the call may keep its pointer.
    return behaviour->StartCoroutine(name.Get(), value);
}

// Takes the routine object itself rather than a method name, so no UTF-8 copy is needed.
static MonoObject* OrvikEngine_MonoBehaviour_StartCoroutine_Auto(ScriptingObject* self, MonoObject* routine)
{
    MonoBehaviour* behaviour = ScriptingObjectToNative<MonoBehaviour>(self);
    if (behaviour == nullptr)
        return nullptr;
    // Tested after the receiver, so a dead receiver is reported first even when the routine is
    // null as well.
    if (routine == nullptr)
    {
        RaiseNullException();
        // Keeps the null routine from reaching StartCoroutineManaged should the raise return here.
        return nullptr;
    }
    return behaviour->StartCoroutineManaged(routine);
}

static void OrvikEngine_MonoBehaviour_StopAllCoroutines(ScriptingObject* self)
{
    if (MonoBehaviour* behaviour = ScriptingObjectToNative<MonoBehaviour>(self))
        behaviour->StopAllCoroutines();
}

static void OrvikEngine_MonoBehaviour_StopCoroutine(ScriptingObject* self, MonoString* methodName)
{
    MonoBehaviour* behaviour = ScriptingObjectToNative<MonoBehaviour>(self);
    if (behaviour == nullptr)
        return;
    Utf8Name name(methodName);
    // Matches by name only; a routine started from an object through StartCoroutine_Auto is passed
    // to the behaviour without a name from this side.
    behaviour->StopCoroutineByName(name.Get());
}

static mono_bool OrvikEngine_MonoBehaviour_get_useGUILayout(ScriptingObject* self)
{
    MonoBehaviour* behaviour = ScriptingObjectToNative<MonoBehaviour>(self);
    return behaviour != nullptr && behaviour->GetUseGUILayout();
}

static void OrvikEngine_MonoBehaviour_set_useGUILayout(ScriptingObject* self, mono_bool value)
{
    // Any nonzero managed value counts as true.
    if (MonoBehaviour* behaviour = ScriptingObjectToNative<MonoBehaviour>(self))
        behaviour->SetUseGUILayout(value != 0);
}

// The order is by character code, so the capitalised names come before get_ and set_. A new call
// needs both a function named after the class and method, as above, and a row at its sorted place.
static const InternalCallEntry kMonoBehaviourBindingsEntries[] = {
    ORVIK_INTERNAL_CALL_CTOR(OrvikEngine, MonoBehaviour),
    ORVIK_INTERNAL_CALL(OrvikEngine, MonoBehaviour, CancelInvoke),
    ORVIK_INTERNAL_CALL(OrvikEngine, MonoBehaviour, Internal_CancelInvokeAll),
    ORVIK_INTERNAL_CALL(OrvikEngine, MonoBehaviour, Internal_IsInvokingAll),
    ORVIK_INTERNAL_CALL(OrvikEngine, MonoBehaviour, Invoke),
    ORVIK_INTERNAL_CALL(OrvikEngine, MonoBehaviour, InvokeRepeating),
    ORVIK_INTERNAL_CALL(OrvikEngine, MonoBehaviour, IsInvoking),
    ORVIK_INTERNAL_CALL(OrvikEngine, MonoBehaviour, StartCoroutine),
    ORVIK_INTERNAL_CALL(OrvikEngine, MonoBehaviour, StartCoroutine_Auto),
    ORVIK_INTERNAL_CALL(OrvikEngine, MonoBehaviour, StopAllCoroutines),
    ORVIK_INTERNAL_CALL(OrvikEngine, MonoBehaviour, StopCoroutine),
    ORVIK_INTERNAL_CALL(OrvikEngine, MonoBehaviour, get_useGUILayout),
    ORVIK_INTERNAL_CALL(OrvikEngine, MonoBehaviour, set_useGUILayout),
};

const InternalCallTable kMonoBehaviourBindings = ORVIK_INTERNAL_CALL_TABLE(kMonoBehaviourBindingsEntries);
