// POSIX unnamed semaphores. Waiters are woken in the kernel's futex order; the
// engine relies only on "one Signal releases one wait".
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Utilities/LogAssert.h"
#include <cerrno>
#include <cstdio>

Semaphore::Semaphore() : m_Semaphore(), m_Created(false)
{
    Create();
}

Semaphore::~Semaphore()
{
    Destroy();
}

void Semaphore::Create()
{
    // Calling sem_init on a semaphore that already exists is undefined behaviour.
    if (m_Created)
        return;
    if (sem_init(&m_Semaphore, 0, 0) != 0)
    {
        LogFailure("open", errno);
        return;
    }
    m_Created = true;
}

void Semaphore::Signal()
{
    if (!m_Created)
    {
        // No system call has failed at this point, so errno would be stale; EINVAL is passed
        // instead.
        LogFailure("post to", EINVAL);
        return;
    }
    if (sem_post(&m_Semaphore) != 0)
        LogFailure("post to", errno);
}

void Semaphore::WaitForSignal()
{
    if (!m_Created)
    {
        LogFailure("wait on", EINVAL);
        return;
    }
    while (sem_wait(&m_Semaphore) != 0)
    {
        // EINTR means a signal handler ended the wait without taking a count, so the loop waits
        // again; any other error returns with no count taken.
        if (errno != EINTR)
        {
            LogFailure("wait on", errno);
            return;
        }
    }
}

void Semaphore::Destroy()
{
    if (!m_Created)
        return;
    // Cleared before the result is known, so even after a failed sem_destroy later calls are
    // refused and Create may initialize again.
    m_Created = false;
    if (sem_destroy(&m_Semaphore) != 0)
        LogFailure("close", errno);
}

void Semaphore::LogFailure(const char* verb, int errorNumber)
{
    char text[128];
    std::snprintf(text, sizeof(text), "Failed to %s a semaphore (errno:%d)\n", verb, errorNumber);
    ErrorString(text);
}
