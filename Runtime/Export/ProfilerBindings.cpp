// The internal calls of OrvikEngine.Profiler, sorted by method name: the player has no profiler,
// so it reads as off and switching it on is refused with an error. Main thread (script code).
#include "Runtime/Export/ProfilerBindings.h"

#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/object.h>

static const char kNotSupported[] = "Profiler is not supported in this build";

static void OrvikEngine_Profiler_BeginSample(MonoString*) {}

static void OrvikEngine_Profiler_EndSample() {}

static mono_bool OrvikEngine_Profiler_get_enabled()
{
    return false;
}

static MonoString* OrvikEngine_Profiler_get_logFile()
{
    return nullptr;
}

static mono_bool OrvikEngine_Profiler_get_supported()
{
    return false;
}

static int OrvikEngine_Profiler_get_usedHeapSize()
{
    return 0;
}

static void OrvikEngine_Profiler_set_enabled(mono_bool)
{
    ErrorString(kNotSupported);
}

static void OrvikEngine_Profiler_set_logFile(MonoString*)
{
    ErrorString(kNotSupported);
}

static const InternalCallEntry kProfilerBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Profiler, BeginSample),
    ORVIK_INTERNAL_CALL(OrvikEngine, Profiler, EndSample),
    ORVIK_INTERNAL_CALL(OrvikEngine, Profiler, get_enabled),
    ORVIK_INTERNAL_CALL(OrvikEngine, Profiler, get_logFile),
    ORVIK_INTERNAL_CALL(OrvikEngine, Profiler, get_supported),
    ORVIK_INTERNAL_CALL(OrvikEngine, Profiler, get_usedHeapSize),
    ORVIK_INTERNAL_CALL(OrvikEngine, Profiler, set_enabled),
    ORVIK_INTERNAL_CALL(OrvikEngine, Profiler, set_logFile),
};

const InternalCallTable kProfilerBindings = ORVIK_INTERNAL_CALL_TABLE(kProfilerBindingsEntries);
