// The internal calls of OrvikEngine.Behaviour, sorted by method name. Main thread (script code).
// A dead receiver raises System.NullReferenceException as the call returns.
#include "Runtime/Export/BehaviourBindings.h"

#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/GameCode/Behaviour.h"

#include <mono/metadata/object.h>

static mono_bool OrvikEngine_Behaviour_get_enabled(ScriptingObject* self)
{
    Behaviour* behaviour = ScriptingObjectToNative<Behaviour>(self);
    return behaviour != nullptr && behaviour->GetEnabled();
}

static void OrvikEngine_Behaviour_set_enabled(ScriptingObject* self, mono_bool value)
{
    if (Behaviour* behaviour = ScriptingObjectToNative<Behaviour>(self))
        behaviour->SetEnabled(value != 0);
}

static const InternalCallEntry kBehaviourBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Behaviour, get_enabled),
    ORVIK_INTERNAL_CALL(OrvikEngine, Behaviour, set_enabled),
};

const InternalCallTable kBehaviourBindings = ORVIK_INTERNAL_CALL_TABLE(kBehaviourBindingsEntries);
