// The internal calls of OrvikEngine.Resources, sorted by method name. Main thread (script code).
#include "Runtime/Export/ResourcesBindings.h"

#include "Runtime/Export/AsyncOperationBindings.h"
#include "Runtime/Misc/UnloadUnusedAssetsOperation.h"

static ScriptingObject* OrvikEngine_Resources_UnloadUnusedAssets()
{
    return NewScriptingAsyncOperation(NewUnloadUnusedAssetsOperation());
}

static const InternalCallEntry kEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Resources, UnloadUnusedAssets),
};

const InternalCallTable kResourcesBindings = ORVIK_INTERNAL_CALL_TABLE(kEntries);
