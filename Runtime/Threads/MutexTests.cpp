// Mutex tests: recursion by the owner, and what other threads see while it is held.
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include <gtest/gtest.h>

namespace
{
struct Observation
{
    Mutex* mutex;
    bool isLocked = false;
    bool tryLock = false;
};

void* Observe(void* userData)
{
    Observation* observation = static_cast<Observation*>(userData);
    // Asked before TryLock, since taking the lock would make this thread its owner, and an owner
    // is told false.
    observation->isLocked = observation->mutex->IsLocked();
    observation->tryLock = observation->mutex->TryLock();
    // Given back by the thread that took it; left held, it would make the test's last IsLocked
    // answer true.
    if (observation->tryLock)
        observation->mutex->Unlock();
    return nullptr;
}

Observation ObserveFromAnotherThread(Mutex& mutex)
{
    Observation observation;
    observation.mutex = &mutex;
    Thread thread;
    thread.Run(Observe, &observation);
    // The join keeps the local observation alive while the worker writes to it and makes the
    // results visible here.
    thread.WaitForExit(false);
    return observation;
}
} // namespace

TEST(Mutex, OwnerMayRelockAndOthersSeeItHeldUntilTheLastUnlock)
{
    Mutex mutex;
    mutex.Lock();
    // Raises the depth to 2, so the first Unlock below leaves 1 and only the second frees the
    // lock.
    EXPECT_TRUE(mutex.TryLock());   // recursion
    EXPECT_FALSE(mutex.IsLocked()); // the owner is not locked out

    Observation held = ObserveFromAnotherThread(mutex);
    EXPECT_TRUE(held.isLocked);
    EXPECT_FALSE(held.tryLock);

    mutex.Unlock();
    Observation stillHeld = ObserveFromAnotherThread(mutex);
    EXPECT_TRUE(stillHeld.isLocked);

    mutex.Unlock();
    Observation released = ObserveFromAnotherThread(mutex);
    EXPECT_FALSE(released.isLocked);
    EXPECT_TRUE(released.tryLock);
    EXPECT_FALSE(mutex.IsLocked());
}
