// The internal calls of OrvikEngine.Time, sorted by method name. Main thread (script code).
#include "Runtime/Export/TimeBindings.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Input/TimeManager.h"

// 0 while no time manager is loaded (tools and tests that run scripts without a player).
static float OrvikEngine_Time_get_deltaTime()
{
    const TimeManager* time = static_cast<const TimeManager*>(GetManagerPtrFromContext(ManagerContext::kTimeManager));
    return time != nullptr ? time->GetDeltaTime() : 0.0f;
}

static int OrvikEngine_Time_get_frameCount()
{
    const TimeManager* time = static_cast<const TimeManager*>(GetManagerPtrFromContext(ManagerContext::kTimeManager));
    return time != nullptr ? time->GetFrameCount() : 0;
}

static const InternalCallEntry kEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Time, get_deltaTime),
    ORVIK_INTERNAL_CALL(OrvikEngine, Time, get_frameCount),
};

const InternalCallTable kTimeBindings = ORVIK_INTERNAL_CALL_TABLE(kEntries);
