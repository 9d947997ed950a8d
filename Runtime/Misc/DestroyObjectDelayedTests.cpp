/*
 * Checks that DestroyObjectDelayed keeps its target alive until the first permitted pass at or
 * after the delay. A clock moved by hand feeds the time manager, and the test runs the
 * delayed-call passes itself, frame start before after-update. Both managers are put in the
 * manager context before the destruction is scheduled, and the clock sources are set back to null
 * at the end.
 */
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerLoop.h"

#include <gtest/gtest.h>

namespace
{
double s_DestroyClock = 0.0;
double ReadClock()
{
    return s_DestroyClock;
}
} // namespace

TEST(DestroyObjectDelayed, DestroysInTheFirstFrameOrFixedPassAtLeastTheDelayLater)
{
    RegisterEngineClassesForTests();
    s_DestroyClock = 0.0;
    SetElapsedTimeSource(&ReadClock);
    InstallPlayerLoopGameClock();
    TimeManager* time =
        static_cast<TimeManager*>(CreateObjectFromClassId(kClassIDTimeManager, 0, nullptr, kCreateObjectDefault));
    DelayedCallManager* calls = static_cast<DelayedCallManager*>(
        CreateObjectFromClassId(kClassIDDelayedCallManager, 0, nullptr, kCreateObjectDefault));
    GetManagerContext().SetManager(ManagerContext::kTimeManager, time);
    GetManagerContext().SetManager(ManagerContext::kDelayedCallManager, calls);
    time->ResetTime();
    time->Update();
    time->Update(); // past the frames whose duration is not measured

    GameObject* gameObject = CreateGameObject("Doomed", {"Transform"});
    ASSERT_NE(nullptr, gameObject);
    const int id = gameObject->GetInstanceID();
    DestroyObjectDelayed(gameObject, 2.0f);

    // 0.25 s frames: the object lives through every pass until 2 s have passed, and then the
    // frame-start pass (not in the call's mask) still leaves it alone.
    int frames = 0;
    // The 1e-6 margin keeps a rounding error in the accumulated time from adding a ninth frame.
    while (time->GetCurTime() < 2.0 - 1e-6)
    {
        s_DestroyClock += 0.25;
        time->Update();
        calls->Update(kDelayedCallFrameStart);
        // After the eighth step the time is 8 * 0.25 = 2.0, so the after-update pass is held back
        // here and run below the loop, once the frame-start pass is shown to have spared the
        // object.
        if (time->GetCurTime() < 2.0 - 1e-6)
        {
            calls->Update(kDelayedCallAfterUpdate);
            ASSERT_NE(nullptr, LookupObjectByInstanceId(id)) << "destroyed early at " << time->GetCurTime();
        }
        ++frames;
    }
    EXPECT_EQ(8, frames);
    EXPECT_NE(nullptr, LookupObjectByInstanceId(id));
    calls->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ(nullptr, LookupObjectByInstanceId(id));

    DestroyEngineObject(calls);
    DestroyEngineObject(time);
    SetDelayedCallClock(nullptr);
    SetElapsedTimeSource(nullptr);
}
