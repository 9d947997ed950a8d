// The platform thread scheduler: POSIX scheduling parameters plus Linux per-thread nice.
// Stateless; any thread may call it.
#include "Runtime/Threads/ThreadScheduler.h"
#include <cerrno>
#include <sched.h>
#include <sys/resource.h>

namespace
{
class PosixThreadScheduler : public ThreadScheduler
{
public:
    int GetParameters(pthread_t thread, int& policy, int& priority) override
    {
        sched_param param = {};
        int rc = pthread_getschedparam(thread, &policy, &param);
        priority = param.sched_priority;
        return rc;
    }

    int SetParameters(pthread_t thread, int policy, int priority) override
    {
        sched_param param = {};
        param.sched_priority = priority;
        return pthread_setschedparam(thread, policy, &param);
    }

    int GetMinPriority(int policy) override { return sched_get_priority_min(policy); }
    int GetMaxPriority(int policy) override { return sched_get_priority_max(policy); }

    int GetNice(pid_t kernelThreadID, int& nice) override
    {
        // -1 is a valid nice value: only errno tells a failure apart.
        errno = 0;
        nice = getpriority(PRIO_PROCESS, (id_t)kernelThreadID);
        return (nice == -1 && errno != 0) ? errno : 0;
    }

    int SetNice(pid_t kernelThreadID, int nice) override
    {
        return setpriority(PRIO_PROCESS, (id_t)kernelThreadID, nice) == 0 ? 0 : errno;
    }
};
} // namespace

ThreadScheduler& GetPlatformThreadScheduler()
{
    static PosixThreadScheduler s_Scheduler;
    return s_Scheduler;
}
