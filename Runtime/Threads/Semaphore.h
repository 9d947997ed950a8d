// Semaphore: a counting semaphore with initial count 0, over a POSIX unnamed semaphore.
// Any thread may Signal and WaitForSignal; Create and Destroy belong to the owner and
// must not race with waiters. Failures are logged and otherwise ignored.
#pragma once

#include <semaphore.h>

class Semaphore
{
public:
    Semaphore();  // Create()
    ~Semaphore(); // Destroy()
    Semaphore(const Semaphore&) = delete;
    Semaphore& operator=(const Semaphore&) = delete;

    // Makes the semaphore with count 0; does nothing while it exists.
    void Create();
    // Adds one to the count, waking one waiter.
    void Signal();
    // Blocks until the count is positive, then takes one. Interruptions by signals
    // are not failures: the wait simply continues.
    void WaitForSignal();
    // Frees the semaphore; Signal and WaitForSignal then fail (logged) until Create.
    void Destroy();

private:
    void LogFailure(const char* verb, int errorNumber);

    sem_t m_Semaphore;
    bool m_Created;
};
