// ThreadEvent: lets one thread sleep until another has something for it. An auto-reset event: a
// Signal wakes the waiting thread, or, when nobody waits, the next wait returns at once; signals
// given before a wait do not add up. Waiters always look at the state they wait for again after
// waking, so a wake without a change (or a timeout) is harmless; the timeout is only the longest
// a wait may last before the waiter looks again. Any thread may Signal and wait.
#pragma once

#include <pthread.h>

class ThreadEvent
{
public:
    ThreadEvent();
    ~ThreadEvent();
    ThreadEvent(const ThreadEvent&) = delete;
    ThreadEvent& operator=(const ThreadEvent&) = delete;

    void Signal();
    // Blocks until signalled, taking the signal: true; or until `maxSeconds` have passed: false.
    // Zero, negative or NaN durations only take a pending signal.
    bool WaitForSignal(double maxSeconds);

private:
    pthread_mutex_t m_Mutex;
    pthread_cond_t m_Condition; // on the monotonic clock: changes of the wall clock do not matter
    bool m_Signaled;
};
