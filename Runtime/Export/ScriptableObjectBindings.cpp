// The internal calls of OrvikEngine.ScriptableObject, sorted by method name. Main thread (script
// code). Creation failures log an error naming the class and answer null.
#include "Runtime/Export/ScriptableObjectBindings.h"

#include "Runtime/Export/ScriptingObjectToNative.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoExportUtility.h"

#include <mono/metadata/object.h>

// Binds an object made with new to an engine object; nothing for one the engine made.
static void OrvikEngine_ScriptableObject_ctor(MonoObject* self)
{
    ScriptableObjectConstructFromScript(self);
}

static MonoObject* OrvikEngine_ScriptableObject_CreateInstance(MonoString* className)
{
    return ScriptableObjectCreateInstance(className);
}

static MonoObject* OrvikEngine_ScriptableObject_CreateInstanceFromType(MonoObject* type)
{
    return ScriptableObjectCreateInstanceFromType(type);
}

// The player keeps no dirty state; a dead receiver still raises.
static void OrvikEngine_ScriptableObject_INTERNAL_CALL_SetDirty(ScriptingObject* self)
{
    ScriptingObjectToNative<MonoBehaviour>(self);
}

static const InternalCallEntry kScriptableObjectBindingsEntries[] = {
    ORVIK_INTERNAL_CALL_CTOR(OrvikEngine, ScriptableObject),
    ORVIK_INTERNAL_CALL(OrvikEngine, ScriptableObject, CreateInstance),
    ORVIK_INTERNAL_CALL(OrvikEngine, ScriptableObject, CreateInstanceFromType),
    ORVIK_INTERNAL_CALL(OrvikEngine, ScriptableObject, INTERNAL_CALL_SetDirty),
};

const InternalCallTable kScriptableObjectBindings = ORVIK_INTERNAL_CALL_TABLE(kScriptableObjectBindingsEntries);
