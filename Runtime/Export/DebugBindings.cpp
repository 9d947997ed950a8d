// The internal calls of OrvikEngine.Debug, sorted by method name. A script's log entry names the
// script API's binding unit as its source, whatever the script. Internal_Log may run on any
// thread that runs managed code (the log writer is thread-safe); the rest on the main thread.
#include "Runtime/Export/DebugBindings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Math/Color.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Mono/ScriptingMarshalling.h"
#include "Runtime/Mono/ScriptingWrapperLayout.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"

#include <mono/metadata/object.h>


static void OrvikEngine_Debug_Break() {}

static void OrvikEngine_Debug_DebugBreak() {}

// Lines are drawn only in the editor.
static void OrvikEngine_Debug_INTERNAL_CALL_DrawLine(const Vector3f*, const Vector3f*, const ColorRGBAf*) {}

// Level 0 is a log entry, 1 a warning, anything else an error. The context need not be alive: its
// instance ID is read from the wrapper as it is.
static void OrvikEngine_Debug_Internal_Log(int level, MonoString* message, ScriptingObject* context)
{
    const int mode = level == 0 ? kLogModeScriptLog : level == 1 ? kLogModeScriptWarning : kLogModeScriptError;
    LogAtSite(kLogSiteScriptLog, ManagedStringToString(message), mode, GetScriptingObjectInstanceID(context));
}

static mono_bool OrvikEngine_Debug_get_isDebugBuild()
{
    const BuildSettings* settings =
        static_cast<const BuildSettings*>(GetManagerPtrFromContext(ManagerContext::kBuildSettings));
    return settings != nullptr && settings->IsDebugBuild();
}

static const InternalCallEntry kDebugBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Debug, Break),
    ORVIK_INTERNAL_CALL(OrvikEngine, Debug, DebugBreak),
    ORVIK_INTERNAL_CALL(OrvikEngine, Debug, INTERNAL_CALL_DrawLine),
    ORVIK_INTERNAL_CALL(OrvikEngine, Debug, Internal_Log),
    ORVIK_INTERNAL_CALL(OrvikEngine, Debug, get_isDebugBuild),
};

const InternalCallTable kDebugBindings = ORVIK_INTERNAL_CALL_TABLE(kDebugBindingsEntries);
