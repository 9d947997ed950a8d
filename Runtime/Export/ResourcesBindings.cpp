// The internal calls of OrvikEngine.Resources, sorted by method name. Main thread (script code).
#include "Runtime/Export/ResourcesBindings.h"

#include "Runtime/Export/AsyncOperationBindings.h"
#include "Runtime/Misc/UnloadUnusedAssetsOperation.h"
#include "Runtime/Mono/MonoExportUtility.h"

#include <mono/metadata/object.h>

static MonoArray* OrvikEngine_Resources_FindObjectsOfTypeAll(MonoObject* type)
{
    return FindAllObjectsOfType(type, kFindAll);
}

static MonoObject* OrvikEngine_Resources_GetBuiltinResource(MonoObject* type, MonoString* path)
{
    return reinterpret_cast<MonoObject*>(ResourcesGetBuiltinResource(type, path));
}

static ScriptingObject* OrvikEngine_Resources_UnloadUnusedAssets()
{
    return NewScriptingAsyncOperation(NewUnloadUnusedAssetsOperation());
}

static const InternalCallEntry kEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Resources, FindObjectsOfTypeAll),
    ORVIK_INTERNAL_CALL(OrvikEngine, Resources, GetBuiltinResource),
    ORVIK_INTERNAL_CALL(OrvikEngine, Resources, UnloadUnusedAssets),
};

const InternalCallTable kResourcesBindings = ORVIK_INTERNAL_CALL_TABLE(kEntries);
