// The internal calls of OrvikEngine.MonoBehaviour, sorted by method name. Main thread (script
// code). A dead receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/MonoBehaviourBindings.h"

#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Mono/MonoBehaviour.h"

#include <mono/metadata/object.h>

// Script behaviours are made by the engine, which connects the instance itself.
static void OrvikEngine_MonoBehaviour_ctor(ScriptingObject*) {}

static mono_bool OrvikEngine_MonoBehaviour_get_useGUILayout(ScriptingObject* self)
{
    MonoBehaviour* behaviour = ScriptingObjectToNative<MonoBehaviour>(self);
    return behaviour != nullptr && behaviour->GetUseGUILayout();
}

static void OrvikEngine_MonoBehaviour_set_useGUILayout(ScriptingObject* self, mono_bool value)
{
    if (MonoBehaviour* behaviour = ScriptingObjectToNative<MonoBehaviour>(self))
        behaviour->SetUseGUILayout(value != 0);
}

static const InternalCallEntry kEntries[] = {
    ORVIK_INTERNAL_CALL_CTOR(OrvikEngine, MonoBehaviour),
    ORVIK_INTERNAL_CALL(OrvikEngine, MonoBehaviour, get_useGUILayout),
    ORVIK_INTERNAL_CALL(OrvikEngine, MonoBehaviour, set_useGUILayout),
};

const InternalCallTable kMonoBehaviourBindings = ORVIK_INTERNAL_CALL_TABLE(kEntries);
