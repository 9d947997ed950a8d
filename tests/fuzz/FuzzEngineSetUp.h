// The set-up the object fuzz targets share: the engine's classes registered once per process on
// the thread that calls the target (libFuzzer and the corpus replay are single-threaded), then
// the target's own set-up, then a silent log, since every refused input logs.
#pragma once

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

inline void IgnoreFuzzLog(const char*, const char*, LogType) {}

inline void SetUpFuzzEngineOnce(void (*targetSetUp)() = nullptr)
{
    static bool s_Initialized = false;
    if (s_Initialized)
        return;
    s_Initialized = true;
    Thread::SetMainThreadID(Thread::CurrentThreadID());
    RegisterEngineClassesForTests();
    if (targetSetUp != nullptr)
        targetSetUp();
    SetLogCallback(IgnoreFuzzLog, true);
}
