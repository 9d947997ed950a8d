// Thread tests: the priority rules through a fake scheduler, the real scheduler's nice
// values, the run/join life cycle, the quit request, clean-up errors and Sleep.
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadScheduler.h"
#include "tests/Deadline.h"
#include "tests/LogCapture.h"
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace
{
// A scheduler whose thread was created at priority 31 in a policy ranging 15..47.
class FakeScheduler : public ThreadScheduler
{
public:
    int m_Current = 31;
    int m_StartNice = 0;
    int m_GetError = 0;
    int m_SetError = 0;
    std::vector<int> m_SetPriorities;
    std::vector<int> m_SetNices;

    int GetParameters(pthread_t, int& policy, int& priority) override
    {
        // The outputs are filled even when m_GetError is set, so a caller can notice the failure
        // only through the returned code. The policy is the value SetParameters expects to get
        // back unchanged.
        policy = 7;
        priority = m_Current;
        return m_GetError;
    }
    int SetParameters(pthread_t, int policy, int priority) override
    {
        EXPECT_EQ(7, policy);
        m_SetPriorities.push_back(priority);
        // A refused change leaves m_Current alone, so GetParameters goes on reporting the last
        // accepted priority, as a real scheduler would.
        if (m_SetError == 0)
            m_Current = priority;
        return m_SetError;
    }
    int GetMinPriority(int) override { return 15; }
    int GetMaxPriority(int) override { return 47; }
    int GetNice(pid_t, int& nice) override
    {
        // Reports the configured start value and not the last one set, so the nice values recorded
        // by SetNice read as offsets from m_StartNice.
        nice = m_StartNice;
        return 0;
    }
    int SetNice(pid_t, int nice) override
    {
        m_SetNices.push_back(nice);
        return 0;
    }
};

// A worker that holds its thread open until the test releases it.
struct Gate
{
    Semaphore release;
};

// Blocks until the gate is signalled. A test must signal before it calls WaitForExit(false),
// otherwise the join waits forever.
void* WaitAtGate(void* userData)
{
    static_cast<Gate*>(userData)->release.WaitForSignal();
    return nullptr;
}

class ThreadTest : public testing::Test
{
protected:
    // The tests install the address of a FakeScheduler local to the test body, which is gone when
    // TearDown runs. Dropping the pointer here keeps the next test from calling into a dead
    // object.
    void TearDown() override { Thread::SetScheduler(nullptr); }

    LogCapture m_Log{true}; // workers log too
};
} // namespace

TEST_F(ThreadTest, PrioritySetBeforeRunIsAppliedWhenTheThreadStarts)
{
    struct Case
    {
        int priority;
        int startNice;
        std::vector<int> schedulingPriorities;
        std::vector<int> nices;
    };
    // Expected values follow from the fake's range 15..47 and creation priority 31. Priority 0
    // gives the minimum 15 and nice +10; 1 gives the midpoint (15 + 31) / 2 = 23 and nice +5; 4
    // gives the maximum 47 and nice -5. Priority 2 makes no call, and 3 and -1 are handled like 0.
    // Nice is clamped: 15 + 10 stops at 19, -18 - 5 stops at -20.
    const Case cases[] = {
        {0, 0, {15}, {10}}, {1, 0, {23}, {5}},   {2, 0, {}, {}},      {3, 0, {15}, {10}},
        {4, 0, {47}, {-5}}, {-1, 0, {15}, {10}}, {0, 15, {15}, {19}}, {4, -18, {47}, {-20}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.priority);
        FakeScheduler scheduler;
        scheduler.m_StartNice = c.startNice;
        Thread::SetScheduler(&scheduler);
        // Declared before the thread, so it is destroyed after it and the worker cannot outlive
        // the semaphore it waits on.
        Gate gate;
        Thread thread;
        thread.SetPriority(c.priority);
        ASSERT_TRUE(thread.Run(WaitAtGate, &gate));
        // The scheduler is called by the thread that owns the record, so the calls are complete
        // when Run returns and the vectors can be read without a lock while the worker still
        // waits.
        EXPECT_EQ(c.schedulingPriorities, scheduler.m_SetPriorities);
        EXPECT_EQ(c.nices, scheduler.m_SetNices);
        gate.release.Signal();
        thread.WaitForExit(false);
    }
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST_F(ThreadTest, SetPriorityWhileRunningAppliesOnlyChanges)
{
    FakeScheduler scheduler;
    Thread::SetScheduler(&scheduler);
    Gate gate;
    Thread thread;
    ASSERT_TRUE(thread.Run(WaitAtGate, &gate));
    thread.SetPriority(1);
    thread.SetPriority(1);
    thread.SetPriority(4);
    thread.SetPriority(2);
    // The second SetPriority(1) leaves no entry because nothing changed. The final step back to 2
    // sets 31, the priority the thread was created with, although the fake's current priority is
    // 47 by then; levels are therefore measured from the starting values and not from the latest
    // ones.
    EXPECT_EQ((std::vector<int>{23, 47, 31}), scheduler.m_SetPriorities);
    EXPECT_EQ((std::vector<int>{5, -5, 0}), scheduler.m_SetNices);

    gate.release.Signal();
    thread.WaitForExit(false);
    thread.SetPriority(0); // no thread: only stored
    EXPECT_EQ(3u, scheduler.m_SetPriorities.size());
    EXPECT_EQ(0, thread.GetPriority());
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST_F(ThreadTest, SchedulerFailuresAreLoggedAndTheThreadKeepsRunning)
{
    FakeScheduler scheduler;
    Thread::SetScheduler(&scheduler);
    scheduler.m_GetError = 3;
    Gate gate;
    Thread thread;
    thread.SetPriority(1);
    ASSERT_TRUE(thread.Run(WaitAtGate, &gate));
    // Without the current parameters there is no policy to pass on, so no priority is set. The log
    // holds two failed reads by the time Run returns, and Run still succeeds.
    EXPECT_TRUE(scheduler.m_SetPriorities.empty());
    EXPECT_EQ((std::vector<std::string>{"pthread_getschedparam(thread, &policy, &param)",
                                        "pthread_getschedparam(thread, &policy, &param)"}),
              m_Log.Take());

    scheduler.m_GetError = 0;
    scheduler.m_SetError = 1;
    thread.SetPriority(4);
    EXPECT_EQ((std::vector<std::string>{"pthread_setschedparam(thread, policy, &param)"}), m_Log.Take());
    // The record keeps the requested priority even though the platform refused it, so GetPriority
    // tells what was asked for and not what is in force.
    EXPECT_EQ(4, thread.GetPriority());
    EXPECT_TRUE(thread.IsRunning());

    gate.release.Signal();
    thread.WaitForExit(false);
    EXPECT_TRUE(m_Log.Take().empty());
}

namespace
{
struct NiceProbe
{
    Semaphore release;
    int nice = 0;
};

void* ReadOwnNice(void* userData)
{
    NiceProbe* probe = static_cast<NiceProbe*>(userData);
    // The priority is applied from the starting thread, so the worker must not read its nice until
    // Run has returned and the test has signalled.
    probe->release.WaitForSignal();
    // On Linux, nice belongs to the kernel thread, and PRIO_PROCESS with a thread ID reads the
    // value of that one thread.
    probe->nice = getpriority(PRIO_PROCESS, (id_t)gettid());
    return nullptr;
}
} // namespace

TEST_F(ThreadTest, PlatformSchedulerRanksThreadsByNice)
{
    // Threads inherit their creator's nice. Raising needs privileges: without them the
    // thread keeps its nice, silently.
    const int startNice = getpriority(PRIO_PROCESS, (id_t)gettid());
    struct Case
    {
        int priority;
        int lowered;
        int raised;
    };
    // With a start nice of 0 the accepted values are 10, 5, 0, and for priority 4 either -5 or an
    // unchanged 0. The first number is what a permitted change gives; the second is the
    // alternative that covers a refused raise.
    const Case cases[] = {
        {0, std::min(19, startNice + 10), -1},
        {1, std::min(19, startNice + 5), -1},
        {2, startNice, -1},
        {4, std::max(-20, startNice - 5), startNice},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.priority);
        NiceProbe probe;
        Thread thread;
        thread.SetPriority(c.priority);
        ASSERT_TRUE(thread.Run(ReadOwnNice, &probe));
        probe.release.Signal();
        thread.WaitForExit(false);
        // Two outcomes are accepted because the result of a raise depends on the privileges of the
        // process running the tests.
        EXPECT_TRUE(probe.nice == c.lowered || probe.nice == c.raised) << probe.nice;
    }
    EXPECT_TRUE(m_Log.Take().empty());
}

namespace
{
struct Work
{
    int input = 0;
    std::atomic<int> output{0};
};

void* Double(void* userData)
{
    Work* work = static_cast<Work*>(userData);
    work->output.store(work->input * 2);
    return nullptr;
}
} // namespace

TEST_F(ThreadTest, RunThenWaitForExitJoinsAndTheRecordCanRunAgain)
{
    Thread thread;
    for (int round = 1; round <= 3; ++round)
    {
        // Lives for one round only, which is sound because WaitForExit joins the worker before the
        // scope ends.
        Work work;
        work.input = round;
        // Only the second round asks for a stack size, so the third also shows that a record can
        // go back to 0 after a run with an explicit size.
        ASSERT_TRUE(thread.Run(Double, &work, round == 2 ? 524288 : 0, -1));
        thread.WaitForExit(false);
        EXPECT_FALSE(thread.IsRunning());
        EXPECT_EQ(round * 2, work.output.load());
    }
    EXPECT_TRUE(m_Log.Take().empty());
}

namespace
{
void* ReadStackSize(void* userData)
{
    pthread_attr_t attr;
    // Asks for the attributes the running thread really has, not the ones requested at creation.
    // The attribute object owns resources and must be destroyed afterwards.
    pthread_getattr_np(pthread_self(), &attr);
    pthread_attr_getstacksize(&attr, static_cast<size_t*>(userData));
    pthread_attr_destroy(&attr);
    return nullptr;
}
} // namespace

TEST_F(ThreadTest, StackSizeIsAppliedAndRaisedToThePlatformMinimum)
{
    // A size of 1 is below PTHREAD_STACK_MIN, which pthreads rejects as a stack size, so that run
    // succeeds only if the request is raised first.
    const size_t requests[] = {524288, 1};
    for (size_t request : requests)
    {
        size_t actual = 0;
        Thread thread;
        ASSERT_TRUE(thread.Run(ReadStackSize, &actual, request));
        thread.WaitForExit(false);
        // A lower bound, since the platform may give more than was asked. For the request of 1 the
        // bound is PTHREAD_STACK_MIN.
        EXPECT_GE(actual, std::max(request, (size_t)PTHREAD_STACK_MIN)) << request;
    }
}

namespace
{
void* RunUntilQuitSignaled(void* userData)
{
    Thread* self = static_cast<Thread*>(userData);
    // The quit request is the loop's sole exit, so the thread must be ended with
    // WaitForExit(true); a plain join would never return.
    while (!self->IsQuitSignaled())
        Thread::Sleep(0.001);
    return nullptr;
}
} // namespace

TEST_F(ThreadTest, WaitForExitWithQuitSignalStopsAPollingWorker)
{
    Thread thread;
    ASSERT_TRUE(thread.Run(RunUntilQuitSignaled, &thread));
    EXPECT_TRUE(thread.IsRunning());
    EXPECT_FALSE(thread.IsQuitSignaled());
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsRunning());
    // The request stays visible after the join, until the next Run clears it.
    EXPECT_TRUE(thread.IsQuitSignaled());

    // Run clears an old request; a worker that already finished is not signalled.
    Work work;
    ASSERT_TRUE(thread.Run(Double, &work));
    EXPECT_FALSE(thread.IsQuitSignaled());
    // Waits for the worker to end without joining it. WaitForExit(true) then meets a finished but
    // unjoined thread, the case in which no quit request is made.
    ASSERT_TRUE(WaitUntil([&] { return !thread.IsRunning(); }));
    thread.WaitForExit(true);
    EXPECT_FALSE(thread.IsQuitSignaled());
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST_F(ThreadTest, RecordThatNeverRanNeedsNoCleanUp)
{
    {
        // The inner scope ends before the log is read, so the destructor's silence is checked too.
        Thread thread;
        thread.WaitForExit(true);
        EXPECT_FALSE(thread.IsRunning());
        EXPECT_FALSE(thread.IsQuitSignaled());
    }
    EXPECT_TRUE(m_Log.Take().empty());
}

namespace
{
void* ReportOwnHandle(void* userData)
{
    *static_cast<pthread_t*>(userData) = pthread_self();
    return nullptr;
}
} // namespace

TEST_F(ThreadTest, DestroyingAnUnjoinedRecordLogsAndDoesNotJoin)
{
    pthread_t worker{};
    // An optional lets the test destroy the record at a chosen moment while the worker's handle
    // stays available for the join below.
    std::optional<Thread> thread;
    thread.emplace();
    ASSERT_TRUE(thread->Run(ReportOwnHandle, &worker));
    // The worker no longer touches the record after this.
    ASSERT_TRUE(WaitUntil([&] { return !thread->IsRunning(); }));
    thread.reset();
    EXPECT_EQ((std::vector<std::string>{"***Thread was not cleaned up!***"}), m_Log.Take());
    EXPECT_EQ(0, pthread_join(worker, nullptr)); // still joinable: the record left it alone
}

TEST_F(ThreadTest, RunOnARecordWithAnUnjoinedThreadIsRefused)
{
    Gate gate;
    Thread thread;
    ASSERT_TRUE(thread.Run(WaitAtGate, &gate));
    Work work;
    // The refusal must leave the first worker's handle in the record, since the later WaitForExit
    // still has to join it. The output staying 0 shows that Double was never started.
    EXPECT_FALSE(thread.Run(Double, &work));
    EXPECT_EQ((std::vector<std::string>{"Thread::Run called before WaitForExit"}), m_Log.Take());
    EXPECT_TRUE(thread.IsRunning());
    gate.release.Signal();
    thread.WaitForExit(false);
    EXPECT_EQ(0, work.output.load());
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST(Thread, SleepIntervalSplitsAtMicrosecondResolution)
{
    struct Case
    {
        double seconds;
        long wholeSeconds;
        long nanoseconds;
    };
    // clang-format off
    const Case cases[] = {
        {0.05, 0, 50000000},
        {0.001, 0, 1000000},
        {1.5, 1, 500000000},
        {2.0, 2, 0},
        {1.0000015, 1, 1000},    // below a microsecond is cut
        {0.0000004, 0, 0},
        {0.99999999, 1, 0},      // single precision rounds the whole part up
        {0.0, 0, 0},
        {-0.5, 0, 0},            // negative durations do not sleep
        {std::nan(""), 0, 0},
        {1e300, 1000000000, 0},  // absurd durations are capped
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        // The fraction is cut to whole microseconds and then given in nanoseconds: 1.0000015
        // leaves 1.5 microseconds, cut to 1, which makes 1000.
        timespec interval = Thread::SleepInterval(c.seconds);
        EXPECT_EQ(c.wholeSeconds, (long)interval.tv_sec);
        EXPECT_EQ(c.nanoseconds, interval.tv_nsec);
    }
    // Every interval is valid for nanosleep, whatever float rounding did.
    for (double seconds = 16777216.0; seconds < 16777300.0; seconds += 0.7)
    {
        timespec interval = Thread::SleepInterval(seconds);
        // nanosleep rejects a nanosecond field outside 0..999999999, so a fraction that rounds up
        // to a full second must not end up there.
        EXPECT_TRUE(interval.tv_nsec >= 0 && interval.tv_nsec < 1000000000) << seconds;
        // From 2^24 = 16777216 on, a float holds only every second integer, so the whole seconds
        // can be off by one. The tolerance of 2.0 allows for that.
        EXPECT_NEAR(seconds, interval.tv_sec + interval.tv_nsec * 1e-9, 2.0) << seconds;
    }
}

namespace
{
// An empty handler is needed: an ignored signal would not interrupt nanosleep, and the default
// action of SIGUSR1 ends the process.
void IgnoreSignal(int) {}

struct SleepProbe
{
    // The worker publishes this handle before kernelThreadID, so a test that sees a nonzero ID may
    // use the handle. The plain elapsed is read only after the join.
    std::atomic<pthread_t> worker{};
    std::atomic<pid_t> kernelThreadID{0};
    std::atomic<bool> finished{false};
    double elapsed = 0.0;
};

void* SleepQuarterSecond(void* userData)
{
    SleepProbe* probe = static_cast<SleepProbe*>(userData);
    probe->worker.store(pthread_self());
    // Taken before the ID is published, so the measured time starts before the first signal can
    // arrive.
    auto start = std::chrono::steady_clock::now();
    probe->kernelThreadID.store(gettid());
    Thread::Sleep(0.25);
    probe->elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    probe->finished.store(true);
    return nullptr;
}
} // namespace

TEST_F(ThreadTest, SleepContinuesAfterASignalInterruptsIt)
{
    struct sigaction action = {}, previous = {};
    action.sa_handler = IgnoreSignal; // no SA_RESTART: nanosleep returns EINTR
    sigaction(SIGUSR1, &action, &previous);

    SleepProbe probe;
    Thread thread;
    ASSERT_TRUE(thread.Run(SleepQuarterSecond, &probe));
    // Signals go in while the worker sleeps, each once it sleeps again after the last; a slow
    // machine may end the sleep before all five.
    for (int i = 0; i < 5; ++i)
    {
        // The finished flag is part of the condition because a worker that has ended never blocks
        // again, and waiting for that alone would run into the deadline.
        ASSERT_TRUE(WaitUntil(
            [&]
            {
                return probe.finished.load() ||
                       (probe.kernelThreadID.load() != 0 && IsThreadBlocked(probe.kernelThreadID.load()));
            }));
        if (probe.finished.load())
            break;
        pthread_kill(probe.worker.load(), SIGUSR1); // harmless once the worker has finished
    }
    // The join comes after the last pthread_kill because the handle is valid only until then. The
    // old signal action is restored later still, so no pending signal can meet the default action.
    thread.WaitForExit(false);
    sigaction(SIGUSR1, &previous, nullptr);
    // A Sleep that gave up at the first interruption would fall short of 0.25 seconds. There is no
    // upper bound because a loaded machine may take longer.
    EXPECT_GE(probe.elapsed, 0.25);
}
