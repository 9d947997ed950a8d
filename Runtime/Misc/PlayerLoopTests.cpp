/*
 * Runs whole frames of PlayerLoop on a clock the tests move by hand and checks which phases each
 * frame reports, and in what order. The fixture puts managers into their context slots and gives
 * the loop a trace vector; Frame moves the clock, runs one loop and returns the phases it
 * appended. Tests switch phases on by filling further slots or asking for rendering, and hook
 * script callbacks to act from inside a running frame. Clock source, manager slots, loop counters
 * and trace pointer are shared by the whole process, so SetUp starts them over and TearDown
 * unhooks what points into the fixture. The last test adds a loading thread, held back by a gate
 * the test controls.
 */
#include "Runtime/Misc/PlayerLoop.h"

#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Dynamics/PhysicsManager.h"
#include "Runtime/GameCode/BehaviourTestSupport.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/NativeMessageQueue.h"
#include "Runtime/Misc/PreloadManager.h"
#include "tests/ConsoleCapture.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{
// Seconds. It sits outside the fixture because the time source is a plain function pointer, which
// cannot reach a fixture member.
double s_PlayerLoopClock = 0.0;
double ReadPlayerLoopClock()
{
    return s_PlayerLoopClock;
}

// The managers the loop needs in their slots, on a clock the test moves, with fresh behaviour
// lists; the physics manager only when asked for.
class PlayerLoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set before the source is installed, so every test starts from the same time and not from
        // where the previous one left the clock.
        s_PlayerLoopClock = 10.0;
        SetElapsedTimeSource(&ReadPlayerLoopClock);
        Fill(ManagerContext::kTimeManager, kClassIDTimeManager);
        Fill(ManagerContext::kInputManager, kClassIDInputManager);
        Fill(ManagerContext::kDelayedCallManager, kClassIDDelayedCallManager);
        // Both this reset and the game clock below work on the time manager, so its slot has to be
        // filled first.
        GetTimeManager().ResetTime();
        InstallPlayerLoopGameClock();
        // Puts the global frame count back to 0; the tests that expect it to be 1 after one frame
        // would otherwise depend on the tests run before them.
        ResetPlayerLoopState();
        SetPlayerLoopTrace(&m_Trace);
    }
    void TearDown() override
    {
        // The loop holds a bare pointer to m_Trace, which dies with the fixture, so tracing ends
        // first.
        SetPlayerLoopTrace(nullptr);
        for (Object* manager : m_Managers)
            DestroyEngineObject(manager);
        // The delayed-call clock installed in SetUp reads the time manager, which the loop above
        // has just destroyed.
        SetDelayedCallClock(nullptr);
        SetElapsedTimeSource(nullptr);
    }
    // Creates a manager, puts it in its slot and records it for TearDown to destroy. The cast is
    // unchecked, so classID must name a class derived from GameManager. Tests also call it between
    // frames: a filled slot is what turns the optional phases on.
    void Fill(int slot, int classID)
    {
        GameManager* manager =
            static_cast<GameManager*>(CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault));
        GetManagerContext().SetManager(slot, manager);
        m_Managers.push_back(manager);
    }
    // One frame that took `seconds`.
    std::vector<PlayerLoopPhase> Frame(double seconds, bool noDisplay = true, bool performRendering = false)
    {
        // Moved before the loop runs, so this very frame sees `seconds` as its elapsed time.
        s_PlayerLoopClock += seconds;
        // The loop appends to the trace and does not clear it; without this the phases of earlier
        // frames would come first.
        m_Trace.clear();
        EXPECT_TRUE(PlayerLoop(noDisplay, performRendering));
        // Returned as a copy, so a test can keep one frame's trace while it runs further frames.
        return m_Trace;
    }

    BehaviourTestScope m_Behaviours;
    // Managers made by Fill, destroyed in TearDown even when a test has already emptied their
    // slots.
    std::vector<Object*> m_Managers;
    std::vector<PlayerLoopPhase> m_Trace;
};
} // namespace

TEST_F(PlayerLoopTest, PhasesRunInOrderThePhysicsPhasesOnlyWithAPhysicsManagerAndTheRenderingOnesInFramesThatRender)
{
    const std::vector<PlayerLoopPhase> withoutPhysics = {
        kPhaseTimeUpdate,
        kPhaseWebStreams,
        kPhasePreloading,
        kPhaseRenderBufferCollect,
        kPhaseTextLayoutCollect,
        kPhaseProcessInput,
        kPhaseDelayedCallsBeforeFixed,
        kPhaseFixedBehaviours,
        kPhaseDelayedCallsFixed,
        kPhaseGUIEvents,
        kPhaseBehaviours,
        kPhaseDelayedCallsAfterUpdate,
        kPhaseLateBehaviours,
        kPhaseDelayedCallsAfterLateUpdate,
        kPhaseParticleSystems,
        kPhaseDirtyRenderers, // every frame; the other renderer phases only in frames that render
        kPhaseNativeMessages,
        kPhaseUpdateManager,
        kPhaseScreenUpdate,
        kPhaseInputNextFrame,
        kPhaseReleaseTemporaryMemory,
    };
    EXPECT_EQ(withoutPhysics, Frame(0.0)); // the first frame after a time reset takes one fixed step
    EXPECT_EQ(1, GetFrameProfile().fixedStepCount);
    EXPECT_EQ(1, GetGlobalFrameCount());

    // With no time added, the next frame takes a fixed step because the time reset makes it a
    // first frame again.
    Fill(ManagerContext::kPhysicsManager, kClassIDPhysicsManager);
    GetTimeManager().ResetTime();
    // The 21 phases above plus seven: four from the physics manager (write-back, physics step,
    // interpolation, character controllers) and three from rendering (smoothed delta time, skinned
    // meshes, end-of-frame calls).
    const std::vector<PlayerLoopPhase> withPhysicsRendered = {
        kPhaseTimeUpdate,
        kPhaseWebStreams,
        kPhasePreloading,
        kPhaseRenderBufferCollect,
        kPhaseTextLayoutCollect,
        kPhaseProcessInput,
        kPhaseDelayedCallsBeforeFixed,
        kPhaseWriteBackBodyPoses,
        kPhaseFixedBehaviours,
        kPhasePhysicsFixedStep,
        kPhaseDelayedCallsFixed,
        kPhaseInterpolateBodies,
        kPhaseGUIEvents,
        kPhaseBehaviours,
        kPhaseDelayedCallsAfterUpdate,
        kPhaseCharacterControllers,
        kPhaseLateBehaviours,
        kPhaseDelayedCallsAfterLateUpdate,
        kPhaseParticleSystems,
        kPhaseSmoothedDeltaTime,
        kPhaseDirtyRenderers,
        kPhaseSkinnedMeshes,
        kPhaseNativeMessages,
        kPhaseUpdateManager,
        kPhaseDelayedCallsEndOfFrame, // no device yet: nothing to draw into
        kPhaseScreenUpdate,
        kPhaseInputNextFrame,
        kPhaseReleaseTemporaryMemory,
    };
    EXPECT_EQ(withPhysicsRendered, Frame(0.0, false, true));
    // Goes on from 1 to 2: resetting the time manager does not touch the loop's own counter.
    EXPECT_EQ(2, GetGlobalFrameCount());
}

TEST_F(PlayerLoopTest, AnimationsStepInEachFixedStepAfterFixedUpdateAndOncePerFrameAfterUpdate)
{
    Fill(ManagerContext::kPhysicsManager, kClassIDPhysicsManager);
    Fill(ManagerContext::kAnimationManager, kClassIDAnimationManager);
    Frame(0.0);
    Frame(0.0);
    const std::vector<PlayerLoopPhase> trace = Frame(0.05); // two 0.02 s fixed steps
    std::vector<PlayerLoopPhase> animationPhases;
    for (size_t i = 0; i < trace.size(); ++i)
    {
        if (trace[i] == kPhaseAnimationFixed)
        {
            // Looking at both neighbours stays inside the trace, because a frame starts with the
            // time update and ends with the release of temporary memory.
            EXPECT_EQ(kPhaseFixedBehaviours, trace[i - 1]);
            EXPECT_EQ(kPhasePhysicsFixedStep, trace[i + 1]);
        }
        if (trace[i] == kPhaseAnimation)
        {
            EXPECT_EQ(kPhaseDelayedCallsAfterUpdate, trace[i - 1]);
            EXPECT_EQ(kPhaseCharacterControllers, trace[i + 1]);
        }
        if (trace[i] == kPhaseAnimationFixed || trace[i] == kPhaseAnimation)
            animationPhases.push_back(trace[i]);
    }
    EXPECT_EQ((std::vector<PlayerLoopPhase>{kPhaseAnimationFixed, kPhaseAnimationFixed, kPhaseAnimation}), animationPhases);
    // Empties the slot only; the object is still in m_Managers and TearDown destroys it.
    GetManagerContext().SetManager(ManagerContext::kAnimationManager, nullptr);
}

TEST_F(PlayerLoopTest, OnlyAFrameThatRendersRunsTheEndOfFramePassAfterTheUpdateManager)
{
    struct Case
    {
        bool noDisplay;
        bool performRendering;
        bool endOfFrame;
    };
    // All four combinations of the two flags: the pass needs a display and a request to render, so
    // the last one alone expects it.
    const Case cases[] = {{true, false, false}, {true, true, false}, {false, false, false}, {false, true, true}};
    for (const Case& c : cases)
    {
        const std::vector<PlayerLoopPhase> trace = Frame(0.02, c.noDisplay, c.performRendering);
        std::vector<PlayerLoopPhase>::const_iterator found =
            std::find(trace.begin(), trace.end(), kPhaseDelayedCallsEndOfFrame);
        EXPECT_EQ(c.endOfFrame, found != trace.end()) << c.noDisplay << c.performRendering;
        if (found != trace.end())
        {
            // The two phases are direct neighbours here because the fixture has no render manager;
            // camera phases would otherwise come between them.
            EXPECT_EQ(kPhaseUpdateManager, *(found - 1));
        }
    }
}

TEST_F(PlayerLoopTest, RenderedFramesSmoothTheFrameTime)
{
    Fill(ManagerContext::kPhysicsManager, kClassIDPhysicsManager);
    const PhysicsManager& physics = static_cast<const PhysicsManager&>(*GetManagerFromContext(ManagerContext::kPhysicsManager));
    Frame(0.0);
    Frame(0.02); // not rendered: nothing smoothed
    EXPECT_EQ(0.0f, physics.GetSmoothedDeltaTime());
    const std::vector<PlayerLoopPhase> trace = Frame(0.02, false, true);
    EXPECT_EQ(1, std::count(trace.begin(), trace.end(), kPhaseSmoothedDeltaTime));
    const float first = GetTimeManager().GetDeltaTime();
    // The first rendered frame takes its delta time over unchanged, hence the exact comparison.
    // Blending it with the initial 0 would give 0.02 * 0.01 = 0.0002 instead of 0.02.
    EXPECT_EQ(first, physics.GetSmoothedDeltaTime());
    Frame(0.05, false, true);
    // Later frames count for 1 percent: with deltas of 0.02 and then 0.05 the result is 0.0005 +
    // 0.0198 = 0.0203.
    EXPECT_FLOAT_EQ(GetTimeManager().GetDeltaTime() * 0.01f + first * 0.99f, physics.GetSmoothedDeltaTime());
}

TEST_F(PlayerLoopTest, SeveralFixedStepsWriteBackBodyPosesOnlyOnTheFirst)
{
    Fill(ManagerContext::kPhysicsManager, kClassIDPhysicsManager);
    Frame(0.0);
    Frame(0.0);
    const std::vector<PlayerLoopPhase> trace = Frame(0.05); // 0.02 s fixed steps
    // 0.05 s holds two whole steps of 0.02 s, with 0.01 s left over. The profile is cleared as
    // each later loop starts, so the steps of the two frames before are not in this count.
    EXPECT_EQ(2, GetFrameProfile().fixedStepCount);
    EXPECT_EQ(1, std::count(trace.begin(), trace.end(), kPhaseWriteBackBodyPoses));
    EXPECT_EQ(2, std::count(trace.begin(), trace.end(), kPhaseFixedBehaviours));
    EXPECT_EQ(2, std::count(trace.begin(), trace.end(), kPhasePhysicsFixedStep));
}

TEST_F(PlayerLoopTest, WithTimeScaleZeroOnlyTheFirstFrameTakesAFixedStepAndPhysicsRunsFrozen)
{
    Fill(ManagerContext::kPhysicsManager, kClassIDPhysicsManager);
    GetTimeManager().SetTimeScale(0.0f);
    // Reset after the scale is set, so the next frame is a first frame that already runs at scale
    // 0.
    GetTimeManager().ResetTime();
    const std::vector<PlayerLoopPhase> first = Frame(0.1);
    EXPECT_EQ(1, GetFrameProfile().fixedStepCount);
    EXPECT_EQ(1, std::count(first.begin(), first.end(), kPhaseFrozenPhysicsStep));
    // At scale 1 each 0.1 s frame would hold five steps of 0.02 s; at scale 0 game time stands
    // still and none comes due, while the frozen step still runs once per frame.
    for (int frame = 0; frame < 5; ++frame)
    {
        const std::vector<PlayerLoopPhase> trace = Frame(0.1);
        EXPECT_EQ(0, GetFrameProfile().fixedStepCount);
        EXPECT_EQ(0, std::count(trace.begin(), trace.end(), kPhaseFixedBehaviours));
        EXPECT_EQ(1, std::count(trace.begin(), trace.end(), kPhaseFrozenPhysicsStep));
    }
}

TEST_F(PlayerLoopTest, ACallFromInsideTheLoopIsRefusedAndTheOuterFrameGoesOn)
{
    GameObject* gameObject = m_Behaviours.MakeGameObject("Caller", true);
    TestBehaviour* behaviour = m_Behaviours.MakeBehaviour(*gameObject);
    int updates = 0;
    int lateUpdates = 0;
    behaviour->m_OnCall = [&](TestBehaviour&, TestBehaviour::Call call)
    {
        if (call == TestBehaviour::kUpdate)
        {
            ++updates;
            // The refused call answers true as well, so the logged error and the unchanged
            // counters are what show the refusal. Had the inner loop run, it would have come back
            // into this callback.
            EXPECT_TRUE(PlayerLoop(true, false));
        }
    };
    behaviour->SetEnabled(true);
    // Sits in the late list, which runs after Update, and so proves that the outer frame carried
    // on past the refused call.
    TestBehaviour* late = m_Behaviours.MakeBehaviour(*gameObject, &GetLateBehaviourManager());
    late->m_OnCall = [&](TestBehaviour&, TestBehaviour::Call call)
    { lateUpdates += call == TestBehaviour::kLateUpdate; };
    late->SetEnabled(true);

    LogCapture log;
    Frame(0.0);
    EXPECT_EQ(1, updates);
    EXPECT_EQ(1, lateUpdates);
    const std::vector<LogCapture::Entry> entries = log.TakeEntries();
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("PlayerLoop called recursively!", entries[0].message);
    EXPECT_EQ(kLogTypeError, entries[0].type);
    // The refused call did not count as a frame.
    EXPECT_EQ(1, GetGlobalFrameCount());

    Frame(0.0); // the guard was released
    // Had the guard stayed set, this frame would have been refused too and `updates` would still
    // be 1.
    EXPECT_EQ(2, updates);
}

TEST_F(PlayerLoopTest, NativeMessagesSentUpToLateUpdateGoOutInThatFrame)
{
    GameObject* gameObject = m_Behaviours.MakeGameObject("Sender", true);
    // Lookups by name go through transforms.
    // The scope destroys it with the other components (an attached transform is not removable).
    m_Behaviours.m_Components.push_back(AddComponent(*gameObject, kClassIDTransform, nullptr));
    TestBehaviour* late = m_Behaviours.MakeBehaviour(*gameObject, &GetLateBehaviourManager());
    late->m_OnCall = [&](TestBehaviour&, TestBehaviour::Call call)
    {
        if (call == TestBehaviour::kLateUpdate)
            NativeSendMessage("Nope", "Receive", "late");
    };
    late->SetEnabled(true);

    ConsoleCapture console;
    // Queued before the frame starts, so it is reported ahead of the message sent from LateUpdate.
    // Both go out in one frame because the native message phase comes after the late behaviours.
    NativeSendMessage(nullptr, "Receive", nullptr); // a null name is looked up as ""
    Frame(0.0);
    EXPECT_EQ(console.Take(),
              (std::vector<std::string>{"SendMessage: object  not found!\n", "SendMessage: object Nope not found!\n"}));
    // A found object without a receiving script is named with the method.
    late->m_OnCall = [&](TestBehaviour&, TestBehaviour::Call call)
    {
        if (call == TestBehaviour::kLateUpdate)
            NativeSendMessage("Sender", "Receive", "late");
    };
    Frame(0.0);
    EXPECT_EQ(console.Take(),
              (std::vector<std::string>{"SendMessage: object Sender does not have receiver for function Receive!\n"}));
    // Messages that reach no receiver leave the queue too; they are not kept for another frame.
    EXPECT_EQ(GetNativeMessageQueue().GetMessageCount(), 0u);
}

TEST_F(PlayerLoopTest, WithASceneTheStaleCullRecordsGoAfterPreloadingAndTheFrameIndexAdvances)
{
    Fill(ManagerContext::kScene, kClassIDScene);
    Fill(ManagerContext::kRenderManager, kClassIDRenderManager);
    // Read before the frame, since the phase under test is the one that advances it.
    const int index = GetTimeManager().GetFrameIndex();
    const std::vector<PlayerLoopPhase> trace = Frame(0.02, false, true);
    EXPECT_EQ(index + 1, GetTimeManager().GetFrameIndex());
    // The first five phases are enough to place the stale-record phase between preloading and the
    // render buffer pass.
    const std::vector<PlayerLoopPhase> start(trace.begin(), trace.begin() + 5);
    const std::vector<PlayerLoopPhase> expected = {kPhaseTimeUpdate, kPhaseWebStreams, kPhasePreloading,
                                                   kPhaseReleaseStaleCullNodes, kPhaseRenderBufferCollect};
    EXPECT_EQ(expected, start);
    // Without a device nothing is drawn; the end-of-frame calls still run.
    EXPECT_EQ(0, std::count(trace.begin(), trace.end(), kPhaseRenderCameras));
    EXPECT_EQ(1, std::count(trace.begin(), trace.end(), kPhaseDelayedCallsEndOfFrame));
    GetManagerContext().SetManager(ManagerContext::kScene, nullptr);
    GetManagerContext().SetManager(ManagerContext::kRenderManager, nullptr);
}

namespace
{
// A background load on a slow machine: Perform waits until the test opens the gate or, when
// nothing can open it (a frame that waits for the load), for a fifth of a second.
class SlowLoadOperation : public PreloadManagerOperation
{
public:
    // A gated operation waits without limit, so the test must call Open before it waits for the
    // queue to drain.
    explicit SlowLoadOperation(bool gated) : m_Gated(gated) {}
    void Perform() override
    {
        // Waiting gives the mutex up, so Open can take it meanwhile. The predicate covers a gate
        // opened before Perform got this far, when the notification has already passed, and
        // wake-ups without a notification.
        std::unique_lock<std::mutex> lock(m_Mutex);
        if (m_Gated)
            m_Opened.wait(lock, [this] { return m_Open; });
        else
            m_Opened.wait_for(lock, std::chrono::milliseconds(200), [this] { return m_Open; });
        SetProgress(1.0f);
        // Comes last, as a thread that sees the operation done may go on at once.
        SetDone();
    }
    void Open()
    {
        {
            // The inner scope frees the mutex before the notification, so the woken thread does
            // not run straight into a held lock.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Open = true;
        }
        m_Opened.notify_all();
    }

private:
    const bool m_Gated;
    std::mutex m_Mutex;
    std::condition_variable m_Opened;
    bool m_Open = false;
};
} // namespace

TEST_F(PlayerLoopTest, OnAFixedFrameTimeABackgroundLoadEndsInTheFrameThatFindsItQueuedOtherwiseFramesRunBesideIt)
{
    // Gated, so a frame that waited for the load would hang here: the gate opens after Frame has
    // returned. For the same reason the IsDone check below cannot depend on thread timing.
    SlowLoadOperation* beside = new SlowLoadOperation(true);
    GetPreloadManager().AddToQueue(beside);
    Frame(0.02);
    EXPECT_FALSE(beside->IsDone()); // the frame did not wait for the loading thread
    beside->Open();
    GetPreloadManager().WaitForAllAsyncOperations();
    EXPECT_TRUE(beside->IsDone());
    beside->Release();

    // The same load under a fixed frame time: the first frame completes it however long it takes.
    GetTimeManager().SetCaptureFramerate(30);
    // Not gated, because the main thread is inside Frame while the load runs and cannot call Open;
    // the load ends by its 200 ms limit.
    SlowLoadOperation* fixed = new SlowLoadOperation(false);
    GetPreloadManager().AddToQueue(fixed);
    Frame(0.0);
    EXPECT_TRUE(fixed->IsDone());
    EXPECT_FALSE(GetPreloadManager().IsLoadingOrQueued());
    // Completed in that frame too (a waiting coroutine resumed): the queue's reference is gone.
    EXPECT_EQ(1, fixed->GetRetainCount());
    // Gives up the reference the test holds from creating the operation, the one still counted
    // above.
    fixed->Release();
    GetTimeManager().SetCaptureFramerate(0);
    // The preload manager is not among those made by Fill, so TearDown does not destroy it and the
    // test releases it here.
    ReleasePreloadManager();
}
