// The internal calls of OrvikEngine.Time, sorted by method name: the time manager's clocks,
// narrowed to float where it keeps doubles. Without a time manager (tools and tests that run
// scripts without a player) every clock reads 0 and the setters do nothing. The getters only read
// fields (scripts read deltaTime in every Update), so they are registered raw. Main thread
// (script code).
#include "Runtime/Export/TimeBindings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"

static TimeManager* GetTimeManagerIfLoaded()
{
    return static_cast<TimeManager*>(GetManagerPtrFromContext(ManagerContext::kTimeManager));
}

static int OrvikEngine_Time_get_captureFramerate()
{
    const TimeManager* time = GetTimeManagerIfLoaded();
    return time != nullptr ? time->GetCaptureFramerate() : 0;
}

static float OrvikEngine_Time_get_deltaTime()
{
    const TimeManager* time = GetTimeManagerIfLoaded();
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

static float OrvikEngine_Time_get_fixedDeltaTime()
{
    const TimeManager* time = GetTimeManagerIfLoaded();
    return time != nullptr ? time->GetFixedDeltaTime() : 0.0f;
}

static float OrvikEngine_Time_get_fixedTime()
{
    const TimeManager* time = GetTimeManagerIfLoaded();
    return time != nullptr ? static_cast<float>(time->GetFixedTime()) : 0.0f;
}

static int OrvikEngine_Time_get_frameCount()
{
    const TimeManager* time = GetTimeManagerIfLoaded();
    return time != nullptr ? time->GetFrameCount() : 0;
}

static float OrvikEngine_Time_get_maximumDeltaTime()
{
    const TimeManager* time = GetTimeManagerIfLoaded();
    return time != nullptr ? time->GetMaximumDeltaTime() : 0.0f;
}

static float OrvikEngine_Time_get_realtimeSinceStartup()
{
    const TimeManager* time = GetTimeManagerIfLoaded();
    return time != nullptr ? static_cast<float>(time->GetRealtimeSinceStartup()) : 0.0f;
}

static int OrvikEngine_Time_get_renderedFrameCount()
{
    const TimeManager* time = GetTimeManagerIfLoaded();
    return time != nullptr ? time->GetRenderedFrameCount() : 0;
}

static float OrvikEngine_Time_get_smoothDeltaTime()
{
    const TimeManager* time = GetTimeManagerIfLoaded();
    return time != nullptr ? time->GetSmoothDeltaTime() : 0.0f;
}

static float OrvikEngine_Time_get_time()
{
    const TimeManager* time = GetTimeManagerIfLoaded();
    return time != nullptr ? static_cast<float>(time->GetCurTime()) : 0.0f;
}

static float OrvikEngine_Time_get_timeScale()
{
    const TimeManager* time = GetTimeManagerIfLoaded();
    return time != nullptr ? time->GetTimeScale() : 0.0f;
}

static float OrvikEngine_Time_get_timeSinceLevelLoad()
{
    const TimeManager* time = GetTimeManagerIfLoaded();
    return time != nullptr ? static_cast<float>(time->GetTimeSinceLevelLoad()) : 0.0f;
}

// Stored as given: 0 or less switches the fixed frame rate off.
static void OrvikEngine_Time_set_captureFramerate(int framerate)
{
    if (TimeManager* time = GetTimeManagerIfLoaded())
        time->SetCaptureFramerate(framerate);
}

static void OrvikEngine_Time_set_fixedDeltaTime(float fixedDeltaTime)
{
    if (TimeManager* time = GetTimeManagerIfLoaded())
        time->SetFixedDeltaTime(fixedDeltaTime);
}

static void OrvikEngine_Time_set_maximumDeltaTime(float maximumDeltaTime)
{
    if (TimeManager* time = GetTimeManagerIfLoaded())
        time->SetMaximumDeltaTime(maximumDeltaTime);
}

// A scale of 100 or more is refused with an error by the time manager.
static void OrvikEngine_Time_set_timeScale(float timeScale)
{
    if (TimeManager* time = GetTimeManagerIfLoaded())
        time->SetTimeScale(timeScale);
}

static const InternalCallEntry kTimeBindingsEntries[] = {
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Time, get_captureFramerate),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Time, get_deltaTime),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Time, get_fixedDeltaTime),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Time, get_fixedTime),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Time, get_frameCount),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Time, get_maximumDeltaTime),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Time, get_realtimeSinceStartup),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Time, get_renderedFrameCount),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Time, get_smoothDeltaTime),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Time, get_time),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Time, get_timeScale),
    ORVIK_INTERNAL_CALL_RAW(OrvikEngine, Time, get_timeSinceLevelLoad),
    ORVIK_INTERNAL_CALL(OrvikEngine, Time, set_captureFramerate),
    ORVIK_INTERNAL_CALL(OrvikEngine, Time, set_fixedDeltaTime),
    ORVIK_INTERNAL_CALL(OrvikEngine, Time, set_maximumDeltaTime),
    ORVIK_INTERNAL_CALL(OrvikEngine, Time, set_timeScale),
};

const InternalCallTable kTimeBindings = ORVIK_INTERNAL_CALL_TABLE(kTimeBindingsEntries);
