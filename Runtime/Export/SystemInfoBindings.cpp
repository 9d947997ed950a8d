// The internal calls of OrvikEngine.SystemInfo that need no graphics device, sorted by method
// name: the device's fixed answers and its operating system. Main thread (script code).
#include "Runtime/Export/SystemInfoBindings.h"

#include "Runtime/Misc/iPhoneSettings.h"
#include "Runtime/Mono/ScriptingMarshalling.h"

static MonoString* OrvikEngine_SystemInfo_get_operatingSystem()
{
    return CreateManagedStringFromString(GetOperatingSystem());
}

static int OrvikEngine_SystemInfo_get_processorCount()
{
    return GetProcessorCount();
}

static MonoString* OrvikEngine_SystemInfo_get_processorType()
{
    return CreateManagedString(GetProcessorType());
}

static int OrvikEngine_SystemInfo_get_systemMemorySize()
{
    return GetSystemMemorySize();
}

static const InternalCallEntry kEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_operatingSystem),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_processorCount),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_processorType),
    ORVIK_INTERNAL_CALL(OrvikEngine, SystemInfo, get_systemMemorySize),
};

const InternalCallTable kSystemInfoBindings = ORVIK_INTERNAL_CALL_TABLE(kEntries);
