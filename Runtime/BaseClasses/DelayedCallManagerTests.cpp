/*
 * Drives the delayed-call queue pass by pass on a clock that moves only when a test advances it,
 * so due times and frames are exact. Each scheduled call carries a probe as its user data; running
 * or cleaning up the call counts on the probe, and runs also add its name to a shared journal that
 * shows their order. A probe can hold an action, which lets a test schedule, cancel or destroy
 * from inside a pass. Probes are locals of the test body, so their calls must have left the queue
 * before the body ends.
 */
#include "Runtime/BaseClasses/DelayedCallManager.h"

#include "Runtime/BaseClasses/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
// What a call did: its runs and cleanups, and what it does when it runs.
struct Probe
{
    explicit Probe(const char* name = "") : m_Name(name) {}

    std::string m_Name;
    std::vector<std::string>* m_Journal = nullptr;
    int m_Runs = 0;
    int m_Cleanups = 0;
    Object* m_LastTarget = nullptr;
    std::function<void()> m_Action;
};

void RunProbe(Object* target, void* userData)
{
    Probe* probe = static_cast<Probe*>(userData);
    ++probe->m_Runs;
    probe->m_LastTarget = target;
    if (probe->m_Journal)
        probe->m_Journal->push_back(probe->m_Name);
    // The action comes last, so the run is already counted and journalled when it cancels calls or
    // destroys objects.
    if (probe->m_Action)
        probe->m_Action();
}

// A second function address, so that tests can cancel by callback without touching the probes
// queued with RunProbe.
void OtherCallback(Object*, void*) {}

void CleanupProbe(void* userData)
{
    ++static_cast<Probe*>(userData)->m_Cleanups;
}

// Tells apart calls that share target and callback by the address of their probe.
bool IsProbe(void* callUserData, void* matchData)
{
    return callUserData == matchData;
}

// The delayed-call manager in its slot, on a game clock the test moves by hand.
class DelayedCallTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        s_Clock = GameClockReading{0.0, 1}; // frame 1, time 0
        SetDelayedCallClock(&ReadClock);
        m_Calls = ObjectDynamicCast<DelayedCallManager>(
            CreateObjectFromClassId(kClassIDDelayedCallManager, 0, nullptr, kCreateObjectDefault));
        ASSERT_TRUE(m_Calls);
        GetManagerContext().SetManager(ManagerContext::kDelayedCallManager, m_Calls);
        m_Target = MakeObject();
    }
    void TearDown() override
    {
        // Destroying the manager runs the cleanups of calls still queued, and by now the probes of
        // the test body are gone. A test therefore has to run or cancel its calls itself.
        DestroyEngineObject(m_Calls);
        DestroyEngineObject(m_Target);
        SetDelayedCallClock(nullptr);
    }

    static Object* MakeObject()
    {
        return CreateObjectFromClassId(kClassIDEditorExtension, 0, nullptr, kCreateObjectDefault);
    }
    // Starts the next frame, `seconds` of game time after the last.
    void NextFrame(double seconds = 0.02)
    {
        s_Clock.m_Time += seconds;
        ++s_Clock.m_FrameCount;
    }
    // The passes of one frame without fixed steps: start, after Update, after LateUpdate, end.
    void RunFramePasses()
    {
        m_Calls->Update(kDelayedCallFrameStart);
        m_Calls->Update(kDelayedCallAfterUpdate);
        m_Calls->Update(kDelayedCallAfterUpdate);
        m_Calls->Update(kDelayedCallEndOfFrame);
    }
    // `mode`: the bits of a DelayedCallMode, so that the cases read as the bit layout.
    void Schedule(Probe& probe, float delay, int mode, float repeatRate = 0.0f, Object* target = nullptr)
    {
        // The probe is the user data of both the callback and the cleanup, so it has to stay at
        // its address until the call is gone.
        probe.m_Journal = &m_Journal;
        ScheduleDelayedCall(&RunProbe, target ? target : m_Target, delay, &probe, repeatRate, &CleanupProbe,
                            DelayedCallMode::FromBits(mode));
    }

    static GameClockReading ReadClock() { return s_Clock; }
    // Static because the clock reader is a plain function pointer and cannot carry a fixture;
    // SetUp resets it so that no time leaks from one test into the next.
    static GameClockReading s_Clock;
    DelayedCallManager* m_Calls = nullptr;
    Object* m_Target = nullptr;
    std::vector<std::string> m_Journal;
};
GameClockReading DelayedCallTest::s_Clock = {0.0, 0};
} // namespace

TEST_F(DelayedCallTest, DueCallsRunInSchedulingOrderAndCallsScheduledDuringAPassWaitForTheNext)
{
    Probe first{"first"}, second{"second"}, inner{"inner"};
    // Mode 3 is the fixed-step bit 1 plus the after-update bit 2. The inner call gets due time -1
    // like the other two and lands behind them, so the running pass does reach it; only its pass
    // stamp, 1 in pass 1, holds it back.
    first.m_Action = [&] { Schedule(inner, 0.0f, 3); };
    Schedule(first, 0.0f, 3);
    Schedule(second, 0.0f, 3);

    m_Calls->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ((std::vector<std::string>{"first", "second"}), m_Journal);
    EXPECT_EQ(m_Target, first.m_LastTarget);
    EXPECT_EQ(1, first.m_Cleanups); // after its one run
    EXPECT_TRUE(m_Calls->HasCall(m_Target, &RunProbe, &IsProbe, &inner));

    m_Calls->Update(kDelayedCallAfterUpdate); // after LateUpdate
    EXPECT_EQ((std::vector<std::string>{"first", "second", "inner"}), m_Journal);
    EXPECT_FALSE(m_Calls->HasCall(m_Target, &RunProbe));
}

TEST_F(DelayedCallTest, CallsRunByDueTimeWhateverOrderTheyWereScheduledIn)
{
    // Later, earlier and equal due times, so that calls go both at the end and inside the queue.
    Probe a{"a 0.3"}, b{"b 0.1"}, c{"c 0.3"}, d{"d 0.2"}, e{"e now"}, f{"f 0.1"}, g{"g 0.4"};
    const std::pair<Probe*, float> scheduled[] = {{&a, 0.3f}, {&b, 0.1f}, {&c, 0.3f}, {&d, 0.2f},
                                                  {&e, 0.0f}, {&f, 0.1f}, {&g, 0.4f}};
    for (const auto& call : scheduled)
        Schedule(*call.first, call.second, 3);
    // Moves the clock to 1.0, past the latest due time of 0.4, so a single pass runs all seven and
    // the journal shows the queue order. Ties keep scheduling order: b before f at 0.1, a before c
    // at 0.3.
    NextFrame(1.0);
    m_Calls->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ((std::vector<std::string>{"e now", "b 0.1", "f 0.1", "d 0.2", "a 0.3", "c 0.3", "g 0.4"}), m_Journal);
}

TEST_F(DelayedCallTest, ACallForALiveTargetRunsInOrderAndIsFoundAndCancelledByItsTarget)
{
    Probe looked{"looked up"}, live{"live"}, cancelled{"cancelled"};
    Schedule(looked, 0.0f, 2);
    // These two bypass the Schedule helper, which would otherwise set the journal.
    live.m_Journal = cancelled.m_Journal = &m_Journal;
    ScheduleDelayedCallForLiveTarget(&RunProbe, *m_Target, 0.0f, &live, 0.0f, &CleanupProbe, kDelayedCallAfterUpdate);
    Object* other = MakeObject();
    ScheduleDelayedCallForLiveTarget(&RunProbe, *other, 0.0f, &cancelled, 0.0f, &CleanupProbe, kDelayedCallAfterUpdate);
    EXPECT_TRUE(m_Calls->HasCall(other, &RunProbe, &IsProbe, &cancelled));
    // What a target does before it goes.
    m_Calls->CancelCalls(other, &RunProbe);
    // Only after the cancel: a pass uses a live target's raw pointer without checking that the
    // object still exists.
    DestroyEngineObject(other);
    EXPECT_EQ(cancelled.m_Cleanups, 1);

    m_Calls->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ((std::vector<std::string>{"looked up", "live"}), m_Journal);
    EXPECT_EQ(m_Target, live.m_LastTarget);
    EXPECT_EQ(live.m_Cleanups, 1);
    EXPECT_EQ(cancelled.m_Runs, 0);
}

TEST_F(DelayedCallTest, EachModeRunsInTheFirstPassItsMaskMatches)
{
    // The order of this array decides the expected index. Mode 7 is 1 + 2 + 4 and matches the
    // frame-start pass at index 0, although the fixed-step and after-update passes match it too.
    const DelayedCallMode kPasses[] = {kDelayedCallFrameStart, kDelayedCallFixedStep, kDelayedCallAfterUpdate,
                                       kDelayedCallEndOfFrame, kDelayedCallAfterLevelLoad};
    const struct
    {
        int m_Mode;
        int m_Pass; // index into kPasses; -1 none
    } kCases[] = {{3, 1}, {7, 0}, {6, 0}, {1, 1}, {2, 2}, {32, 3}, {16, 4}, {64, -1}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(c.m_Mode);
        Probe probe;
        // A negative delay is allowed and gives due time -0.5, so only the mode decides which pass
        // runs the call.
        Schedule(probe, -0.5f, c.m_Mode);
        int ranIn = -1;
        for (int i = 0; i < 5; ++i)
        {
            m_Calls->Update(kPasses[i]);
            if (probe.m_Runs == 1 && ranIn < 0)
                ranIn = i;
        }
        EXPECT_EQ(c.m_Pass, ranIn);
        EXPECT_LE(probe.m_Runs, 1);
        m_Calls->CancelAllCalls(m_Target); // the mode that no pass matches stays queued until now
        // One cleanup in either case: after the run, or from the cancel for mode 64, which none of
        // the passes match.
        EXPECT_EQ(1, probe.m_Cleanups);
    }
}

TEST_F(DelayedCallTest, ACallWaitsForItsDelayInGameTime)
{
    Probe probe;
    Schedule(probe, 0.1f, 3);
    int frames = 0;
    // The limit of 20 frames ends the loop with a failed check, not a hang, if the call never
    // comes due.
    while (probe.m_Runs == 0 && frames < 20)
    {
        NextFrame(0.02);
        RunFramePasses();
        ++frames;
        if (probe.m_Runs == 0)
        {
            EXPECT_LT(s_Clock.m_Time, 0.1);
        }
    }
    EXPECT_EQ(1, probe.m_Runs);
    // Compared as float because the queue stores and tests due times as floats; the summed double
    // need not equal 0.1 exactly.
    EXPECT_GE(static_cast<float>(s_Clock.m_Time), 0.1f);
}

TEST_F(DelayedCallTest, ANextFrameCallNeverRunsInTheFrameThatScheduledIt)
{
    Probe probe;
    // Mode 10 is after-update 2 plus next-frame 8. Scheduled in frame 1, the call may first run in
    // frame 2, so both after-update passes of frame 1 skip it although it is due.
    Schedule(probe, 0.0f, 10);
    RunFramePasses();
    EXPECT_EQ(0, probe.m_Runs);
    NextFrame();
    m_Calls->Update(kDelayedCallFrameStart); // mask 4 does not match mode 10
    EXPECT_EQ(0, probe.m_Runs);
    m_Calls->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ(1, probe.m_Runs);
}

TEST_F(DelayedCallTest, ARepeatRateOfMinusOneWithNextFrameRunsOncePerFrameUntilCancelled)
{
    Probe probe;
    // Each run moves the due time back by 1, from -1 to -2 and so on, so the call is due in every
    // pass. Storing the following frame at each run is what keeps the second after-update pass
    // from running it again.
    Schedule(probe, 0.0f, 10, -1.0f);
    RunFramePasses();
    for (int frame = 1; frame <= 5; ++frame)
    {
        NextFrame();
        RunFramePasses(); // two matching passes a frame
        EXPECT_EQ(frame, probe.m_Runs);
    }
    // A repeating call does not finish by itself, so its user data is cleaned up only when the
    // call is cancelled.
    EXPECT_EQ(0, probe.m_Cleanups);
    EXPECT_TRUE(m_Calls->HasCall(m_Target, &RunProbe, &IsProbe, &probe));
    m_Calls->CancelCalls(m_Target, &RunProbe, &IsProbe, &probe);
    EXPECT_EQ(1, probe.m_Cleanups);
    NextFrame();
    RunFramePasses();
    EXPECT_EQ(5, probe.m_Runs);
}

TEST_F(DelayedCallTest, ARepeatingCallComesBackEveryRepeatRate)
{
    Probe probe;
    // The first delay of 0.11 puts the due times halfway between frames, where float rounding
    // cannot shift a run. Frame 6 at 0.12 is the first past 0.11, and frame 11 at 0.22 the first
    // past 0.21; the due time 0.61 lies beyond frame 30 at 0.60.
    Schedule(probe, 0.11f, 3, 0.1f);
    std::vector<int> runFrames;
    for (int frame = 1; frame <= 30; ++frame)
    {
        NextFrame(0.02);
        const int before = probe.m_Runs;
        RunFramePasses();
        if (probe.m_Runs != before)
            runFrames.push_back(frame);
    }
    // Due at 0.11, 0.21, 0.31, ... of game time, which is 0.02 x frame.
    EXPECT_EQ((std::vector<int>{6, 11, 16, 21, 26}), runFrames);
    m_Calls->CancelAllCalls(m_Target); // before the probe goes out of scope
}

TEST_F(DelayedCallTest, CancellingDuringAPassIsSafeForTheNextAndTheRunningCall)
{
    Object* other = MakeObject();
    Probe running{"running"}, next{"next"}, later{"later"}, otherCall{"other"};
    // All four calls are due at -1 and queue in scheduling order. While the first one runs, the
    // pass already points at `next`; cancelling that call moves the pass on to `later`.
    running.m_Action = [&]
    {
        m_Calls->CancelAllCalls(other);                                // the pass's next entry
        m_Calls->CancelCalls(m_Target, &RunProbe, &IsProbe, &running); // its own re-queued copy
    };
    Schedule(running, 0.0f, 3, 0.5f);
    Schedule(next, 0.0f, 3, 0.0f, other);
    Schedule(later, 0.0f, 3);
    Schedule(otherCall, 0.0f, 3, 0.0f, other);

    m_Calls->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ((std::vector<std::string>{"running", "later"}), m_Journal);
    // This cleanup comes from cancelling the re-queued copy, due at -0.5, and happens while the
    // callback is still running.
    EXPECT_EQ(1, running.m_Cleanups);
    EXPECT_EQ(1, next.m_Cleanups);
    EXPECT_EQ(0, next.m_Runs);
    EXPECT_EQ(1, otherCall.m_Cleanups);
    EXPECT_FALSE(m_Calls->HasCall(m_Target, &RunProbe));
    DestroyEngineObject(other);
}

TEST_F(DelayedCallTest, CleanupsMayCancelFurtherCalls)
{
    Probe a{"a"}, b{"b"}, c{"c"};
    // Uses its own cleanup, since CleanupProbe only counts and would not run the action.
    ScheduleDelayedCall(
        &RunProbe, m_Target, 1.0f, &a, 0.0f,
        [](void* userData)
        {
            Probe* probe = static_cast<Probe*>(userData);
            ++probe->m_Cleanups;
            probe->m_Action();
        },
        kDelayedCallFixedStep | kDelayedCallAfterUpdate);
    a.m_Action = [&] { m_Calls->CancelCalls(m_Target, &OtherCallback); };
    ScheduleDelayedCall(&OtherCallback, m_Target, 1.0f, &b, 0.0f, &CleanupProbe,
                        kDelayedCallFixedStep | kDelayedCallAfterUpdate);
    ScheduleDelayedCall(&OtherCallback, m_Target, 1.0f, &c, 0.0f, &CleanupProbe,
                        kDelayedCallFixedStep | kDelayedCallAfterUpdate);

    // Removing a runs its cleanup, which starts a second cancel inside the first. The outer walk
    // points at b by then; as b and c are removed it is moved on to the end, and the loop stops.
    // The null second callback matches none of these calls.
    m_Calls->CancelCallsWithCallbacks(m_Target, &RunProbe, nullptr);
    EXPECT_EQ(1, a.m_Cleanups);
    EXPECT_EQ(1, b.m_Cleanups);
    EXPECT_EQ(1, c.m_Cleanups);
    EXPECT_FALSE(m_Calls->HasCall(m_Target, &OtherCallback));
}

TEST_F(DelayedCallTest, ACallWhoseTargetDiedIsDroppedWithItsCleanupOnce)
{
    Object* doomed = MakeObject();
    Object* killedInPass = MakeObject();
    Probe orphan{"orphan"}, killer{"killer"}, victim{"victim"}, survivor{"survivor"};
    Schedule(orphan, 0.0f, 3, 0.0f, doomed);
    // Covers a target that dies during the pass, after the pass has begun but before its own call
    // is reached; `doomed` covers one that is gone beforehand.
    killer.m_Action = [&] { DestroyEngineObject(killedInPass); };
    Schedule(killer, 0.0f, 3);
    Schedule(victim, 0.0f, 3, 0.0f, killedInPass);
    Schedule(survivor, 0.0f, 3);
    DestroyEngineObject(doomed);

    // Mask 4 shares no bit with mode 3, and the mode is tested before the target is looked up, so
    // the orphaned call is neither run nor dropped.
    m_Calls->Update(kDelayedCallFrameStart); // not eligible: stays queued
    EXPECT_EQ(0, orphan.m_Cleanups);
    m_Calls->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ((std::vector<std::string>{"killer", "survivor"}), m_Journal);
    EXPECT_EQ(1, orphan.m_Cleanups);
    EXPECT_EQ(1, victim.m_Cleanups);
    EXPECT_EQ(0, orphan.m_Runs + victim.m_Runs);
    // A further pass shows that the dropped calls really left the queue and are not cleaned up
    // twice.
    m_Calls->Update(kDelayedCallAfterUpdate);
    EXPECT_EQ(1, orphan.m_Cleanups);
    EXPECT_EQ(1, victim.m_Cleanups);
}

TEST_F(DelayedCallTest, DestroyingTheManagerCleansUpQueuedCalls)
{
    Probe queued, noUserData;
    Schedule(queued, 5.0f, 3);
    ScheduleDelayedCall(&RunProbe, m_Target, 5.0f, nullptr, 0.0f, &CleanupProbe,
                        kDelayedCallFixedStep | kDelayedCallAfterUpdate); // no user data: no cleanup
    // CleanupProbe would dereference the null user data of the second call, so this also shows
    // that its cleanup is skipped.
    DestroyEngineObject(m_Calls);
    // Cleared so that TearDown does not destroy the same manager again.
    m_Calls = nullptr;
    EXPECT_EQ(1, queued.m_Cleanups);
    EXPECT_EQ(0, queued.m_Runs);
}
