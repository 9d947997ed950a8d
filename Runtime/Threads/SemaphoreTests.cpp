// Semaphore tests: counting across threads, waits that survive signals, and the
// logged failures of a destroyed semaphore.
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "tests/Deadline.h"
#include "tests/LogCapture.h"
#include <atomic>
#include <csignal>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
struct PingPong
{
    Semaphore ping;
    Semaphore pong;
    std::vector<int> order; // written alternately, handed over by the semaphores
};

void* Ponger(void* userData)
{
    PingPong* game = static_cast<PingPong*>(userData);
    for (int i = 0; i < 100; ++i)
    {
        game->ping.WaitForSignal();
        game->order.push_back(-i);
        game->pong.Signal();
    }
    return nullptr;
}
} // namespace

TEST(Semaphore, SignalAndWaitHandOverAcrossThreads)
{
    PingPong game;
    Thread thread;
    ASSERT_TRUE(thread.Run(Ponger, &game));
    for (int i = 0; i < 100; ++i)
    {
        game.order.push_back(i);
        game.ping.Signal();
        game.pong.WaitForSignal();
    }
    thread.WaitForExit(false);
    ASSERT_EQ(200u, game.order.size());
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_EQ(i, game.order[2 * i]);
        EXPECT_EQ(-i, game.order[2 * i + 1]);
    }
}

TEST(Semaphore, SignalsBeforeTheWaitAreCounted)
{
    Semaphore semaphore;
    semaphore.Signal();
    semaphore.Signal();
    semaphore.WaitForSignal(); // neither blocks
    semaphore.WaitForSignal();
}

namespace
{
std::atomic<int> s_SignalsHandled{0};
void CountSignal(int)
{
    ++s_SignalsHandled;
}

struct Waiter
{
    Semaphore semaphore;
    std::atomic<pthread_t> worker{};
    std::atomic<pid_t> kernelThreadID{0};
    std::atomic<bool> done{false};
};

void* WaitOnce(void* userData)
{
    Waiter* waiter = static_cast<Waiter*>(userData);
    waiter->worker.store(pthread_self());
    waiter->kernelThreadID.store(gettid());
    waiter->semaphore.WaitForSignal();
    waiter->done.store(true);
    return nullptr;
}
} // namespace

TEST(Semaphore, WaitContinuesAfterASignalInterruptsIt)
{
    struct sigaction action = {}, previous = {};
    action.sa_handler = CountSignal; // no SA_RESTART: sem_wait returns EINTR
    sigaction(SIGUSR1, &action, &previous);
    LogCapture log(true);

    Waiter waiter;
    Thread thread;
    ASSERT_TRUE(thread.Run(WaitOnce, &waiter));
    // Each signal arrives while the worker blocks in the wait, and the next one only once the
    // worker blocks again: every interruption has been through the wait.
    for (int i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(
            WaitUntil([&] { return waiter.kernelThreadID.load() != 0 && IsThreadBlocked(waiter.kernelThreadID); }));
        const int handled = s_SignalsHandled.load();
        pthread_kill(waiter.worker.load(), SIGUSR1);
        ASSERT_TRUE(WaitUntil([&] { return s_SignalsHandled.load() > handled; }));
    }
    ASSERT_TRUE(WaitUntil([&] { return IsThreadBlocked(waiter.kernelThreadID); }));
    EXPECT_FALSE(waiter.done.load());
    waiter.semaphore.Signal();
    thread.WaitForExit(false);
    EXPECT_TRUE(waiter.done.load());

    sigaction(SIGUSR1, &previous, nullptr);
    EXPECT_TRUE(log.Take().empty());
}

TEST(Semaphore, UseAfterDestroyIsLoggedAndCreateRevivesIt)
{
    LogCapture log;
    Semaphore semaphore;
    semaphore.Destroy();
    semaphore.Destroy(); // nothing left to close
    semaphore.Signal();
    semaphore.WaitForSignal(); // returns instead of blocking
    EXPECT_EQ((std::vector<std::string>{"Failed to post to a semaphore (errno:22)\n",
                                        "Failed to wait on a semaphore (errno:22)\n"}),
              log.Take());

    semaphore.Create();
    semaphore.Signal();
    semaphore.WaitForSignal();
    EXPECT_TRUE(log.Take().empty()); // nothing beyond the two failures above
}
