// ThreadScheduler: the platform scheduling calls behind Thread priorities, as an
// interface so tests can watch and steer them. Called only by the thread that owns
// the Thread record.
#pragma once

#include <pthread.h>
#include <sys/types.h>

class ThreadScheduler
{
public:
    virtual ~ThreadScheduler() {}

    // pthread conventions: 0 on success, otherwise the platform error number.
    virtual int GetParameters(pthread_t thread, int& policy, int& priority) = 0;
    virtual int SetParameters(pthread_t thread, int policy, int priority) = 0;
    virtual int GetMinPriority(int policy) = 0;
    virtual int GetMaxPriority(int policy) = 0;

    // The nice value (-20 highest .. 19 lowest) of one kernel thread. Linux's default
    // policy has a single scheduling priority, so nice is what actually ranks threads.
    virtual int GetNice(pid_t kernelThreadID, int& nice) = 0;
    virtual int SetNice(pid_t kernelThreadID, int nice) = 0;
};

// pthread_getschedparam / sched_get_priority_* / setpriority on the real system.
ThreadScheduler& GetPlatformThreadScheduler();
