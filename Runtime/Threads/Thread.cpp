// Engine threads over pthreads. Priorities go through a ThreadScheduler: the POSIX
// scheduling priority as the abstract priority rules say, plus a nice value, because
// Linux's default policy gives every thread the same scheduling priority.
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadScheduler.h"
#include "Runtime/Utilities/LogAssert.h"
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <unistd.h>

Thread::ThreadID Thread::s_MainThreadID = pthread_self();
ThreadScheduler* Thread::s_Scheduler = nullptr;

namespace
{
const long kNanosecondsPerSecond = 1000000000L;
// About 31 years: keeps the float and time_t conversions below defined for absurd input.
const double kMaxSleepSeconds = 1e9;

// Nice steps relative to the nice the worker was created with. CPU share falls by about
// 1.25x per step under contention: below normal (+5) gets about a third of a normal
// thread's share, lowest (+10) about a tenth. Highest (-5) needs privileges and is
// otherwise silently kept at the current value, like any failed renice.
int NiceForPriority(int priority, int startNice)
{
    int offset;
    switch (priority)
    {
    case kBelowNormalPriority:
        offset = 5;
        break;
    case kNormalPriority:
        offset = 0;
        break;
    case kHighPriority:
        offset = -5;
        break;
    default:
        offset = 10;
        break;
    }
    return std::min(19, std::max(-20, startNice + offset));
}

ThreadScheduler& CurrentScheduler(ThreadScheduler* scheduler)
{
    return scheduler != nullptr ? *scheduler : GetPlatformThreadScheduler();
}
} // namespace

Thread::Thread()
    : m_Thread(), m_HasThread(false), m_StartPriority(0), m_Extra(0), m_UserData(nullptr), m_Entry(nullptr),
      m_Running(false), m_QuitSignaled(false), m_Priority(kNormalPriority), m_KernelThreadID(0), m_StartNice(0)
{
}

Thread::~Thread()
{
    if (m_Running.load() || m_HasThread)
        ErrorString("***Thread was not cleaned up!***");
}

bool Thread::Run(EntryFunction entry, void* userData, size_t stackSize, int extra)
{
    if (m_HasThread)
    {
        // Overwriting the handle would lose the join and let the old worker clear the
        // new run's running flag.
        ErrorString("Thread::Run called before WaitForExit");
        return false;
    }

    m_UserData = userData;
    m_Entry = entry;
    m_QuitSignaled.store(false);
    m_Running.store(true);
    m_StartPriority = 0;
    m_KernelThreadID = 0;

    int rc;
    if (stackSize != 0)
    {
        pthread_attr_t attr;
        pthread_attr_init(&attr);
        pthread_attr_setstacksize(&attr, std::max(stackSize, (size_t)PTHREAD_STACK_MIN));
        rc = pthread_create(&m_Thread, &attr, ThreadEntry, this);
        pthread_attr_destroy(&attr);
    }
    else
        rc = pthread_create(&m_Thread, nullptr, ThreadEntry, this);
    if (rc != 0)
    {
        char text[64];
        std::snprintf(text, sizeof(text), "Failed to create a thread (errno:%d)", rc);
        ErrorString(text);
        m_Running.store(false);
        return false;
    }
    m_HasThread = true;
    m_WorkerStarted.WaitForSignal();

    ThreadScheduler& scheduler = CurrentScheduler(s_Scheduler);
    int policy = 0, priority = 0;
    if (scheduler.GetParameters(m_Thread, policy, priority) != 0)
        ErrorString("pthread_getschedparam(thread, &policy, &param)");
    else
        m_StartPriority = priority;
    if (m_KernelThreadID != 0 && scheduler.GetNice(m_KernelThreadID, m_StartNice) != 0)
        m_KernelThreadID = 0;
    m_Extra = extra;

    if (m_Priority != kNormalPriority)
        ApplyPriority(m_Priority);
    m_WorkerMayStart.Signal();
    return true;
}

void Thread::WaitForExit(bool signalQuit)
{
    if (m_Running.load() && signalQuit)
        m_QuitSignaled.store(true);

    if (m_HasThread)
    {
        int rc = pthread_join(m_Thread, nullptr);
        if (rc != 0)
        {
            char text[64];
            std::snprintf(text, sizeof(text), "Error joining threads: %d", rc);
            ErrorString(text);
        }
        m_HasThread = false;
        m_KernelThreadID = 0;
    }

    if (m_Running.load())
        ErrorString("Thread shouldn't be running anymore");
    m_Running.store(false);
}

void Thread::SetPriority(int priority)
{
    if (m_Running.load() && priority != m_Priority)
        ApplyPriority(priority);
    m_Priority = priority;
}

void Thread::ApplyPriority(int priority)
{
    ThreadScheduler& scheduler = CurrentScheduler(s_Scheduler);
    int policy = 0, current = 0;
    if (scheduler.GetParameters(m_Thread, policy, current) != 0)
        ErrorString("pthread_getschedparam(thread, &policy, &param)");
    else
    {
        int minimum = scheduler.GetMinPriority(policy);
        int target;
        switch (priority)
        {
        case kBelowNormalPriority:
            target = minimum + (m_StartPriority - minimum) / 2;
            break;
        case kNormalPriority:
            target = m_StartPriority;
            break;
        case kHighPriority:
            target = scheduler.GetMaxPriority(policy);
            break;
        default:
            target = minimum;
            break;
        }
        if (scheduler.SetParameters(m_Thread, policy, target) != 0)
            ErrorString("pthread_setschedparam(thread, policy, &param)");
    }

    // Best effort: raising (a lower nice) needs privileges the player rarely has.
    if (m_KernelThreadID != 0)
        scheduler.SetNice(m_KernelThreadID, NiceForPriority(priority, m_StartNice));
}

void* Thread::ThreadEntry(void* self)
{
    Thread* thread = static_cast<Thread*>(self);
    thread->m_KernelThreadID = gettid();
    thread->m_WorkerStarted.Signal();
    thread->m_WorkerMayStart.WaitForSignal();
    void* result = thread->m_Entry(thread->m_UserData);
    // Sequentially consistent: everything entry wrote is visible once running drops.
    thread->m_Running.store(false);
    return result;
}

timespec Thread::SleepInterval(double seconds)
{
    timespec interval = {0, 0};
    if (!(seconds > 0.0)) // also NaN
        return interval;
    seconds = std::min(seconds, kMaxSleepSeconds);

    float whole = std::floor((float)seconds);
    double fraction = seconds - (double)whole;
    long nanoseconds = (long)(fraction * 1000000.0) * 1000;
    // Single-precision rounding of large values can leave the fraction outside [0, 1).
    long long wholeSeconds = (long long)whole + nanoseconds / kNanosecondsPerSecond;
    nanoseconds %= kNanosecondsPerSecond;
    if (nanoseconds < 0)
    {
        nanoseconds += kNanosecondsPerSecond;
        wholeSeconds -= 1;
    }
    if (wholeSeconds < 0)
        return interval;
    interval.tv_sec = (time_t)wholeSeconds;
    interval.tv_nsec = nanoseconds;
    return interval;
}

void Thread::Sleep(double seconds)
{
    timespec remaining = SleepInterval(seconds);
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR)
    {
    }
}

void Thread::SetMainThreadID(ThreadID id)
{
    s_MainThreadID = id;
}

bool Thread::CurrentThreadIsMainThread()
{
    return IsCurrentThread(s_MainThreadID);
}

void Thread::SetScheduler(ThreadScheduler* scheduler)
{
    s_Scheduler = scheduler;
}
