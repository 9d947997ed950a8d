// ThreadEvent over a pthread mutex and condition variable on CLOCK_MONOTONIC.
#include "Runtime/Threads/ThreadEvent.h"

#include <algorithm>
#include <cerrno>
#include <ctime>

namespace
{
// About 31 years: keeps the conversion below defined for absurd durations.
const double kMaxWaitSeconds = 1e9;

timespec DeadlineAfter(double seconds)
{
    constexpr long long kNanosecondsPerSecond = 1000000000LL;
    timespec deadline;
    clock_gettime(CLOCK_MONOTONIC, &deadline);
    seconds = std::min(seconds, kMaxWaitSeconds);
    const long long whole = static_cast<long long>(seconds);
    long long nanoseconds = deadline.tv_nsec + static_cast<long long>((seconds - whole) * kNanosecondsPerSecond);
    deadline.tv_sec += static_cast<time_t>(whole + nanoseconds / kNanosecondsPerSecond);
    deadline.tv_nsec = static_cast<long>(nanoseconds % kNanosecondsPerSecond);
    return deadline;
}
} // namespace

ThreadEvent::ThreadEvent() : m_Signaled(false)
{
    pthread_mutex_init(&m_Mutex, nullptr);
    pthread_condattr_t attr;
    pthread_condattr_init(&attr);
    pthread_condattr_setclock(&attr, CLOCK_MONOTONIC);
    pthread_cond_init(&m_Condition, &attr);
    pthread_condattr_destroy(&attr);
}

ThreadEvent::~ThreadEvent()
{
    pthread_cond_destroy(&m_Condition);
    pthread_mutex_destroy(&m_Mutex);
}

void ThreadEvent::Signal()
{
    pthread_mutex_lock(&m_Mutex);
    m_Signaled = true;
    // Under the mutex: the waiter may destroy the event as soon as it has seen the signal.
    pthread_cond_broadcast(&m_Condition);
    pthread_mutex_unlock(&m_Mutex);
}

bool ThreadEvent::WaitForSignal(double maxSeconds)
{
    pthread_mutex_lock(&m_Mutex);
    if (!m_Signaled && maxSeconds > 0.0) // also NaN
    {
        const timespec deadline = DeadlineAfter(maxSeconds);
        while (!m_Signaled)
        {
            if (pthread_cond_timedwait(&m_Condition, &m_Mutex, &deadline) == ETIMEDOUT)
                break;
        }
    }
    const bool signaled = m_Signaled;
    m_Signaled = false;
    pthread_mutex_unlock(&m_Mutex);
    return signaled;
}
