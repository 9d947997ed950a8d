// The installed ScriptingGCHandles. Installed on the main thread before wrappers exist.
#include "Runtime/BaseClasses/ScriptingGCHandles.h"

static ScriptingGCHandles* s_ScriptingGCHandles = nullptr;

void SetScriptingGCHandles(ScriptingGCHandles* handles)
{
    s_ScriptingGCHandles = handles;
}

ScriptingGCHandles* GetScriptingGCHandles()
{
    return s_ScriptingGCHandles;
}
