// ThreadEvent tests: a signal before the wait is kept (once), a waiting thread wakes on a signal
// from another, the longest wait ends without one, and no wake-up is lost in a long exchange.
#include "Runtime/Threads/ThreadEvent.h"
#include "Runtime/Threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>

namespace
{
// Long enough never to be reached when the event works, on any machine.
const double kDeadlineSeconds = 60.0;

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

TEST(ThreadEvent, ASignalBeforeTheWaitWakesTheNextWaitOnceAndSignalsDoNotAddUp)
{
    ThreadEvent event;
    EXPECT_FALSE(event.WaitForSignal(0.0));
    event.Signal();
    event.Signal();
    EXPECT_TRUE(event.WaitForSignal(kDeadlineSeconds));
    EXPECT_FALSE(event.WaitForSignal(0.0));
    event.Signal();
    EXPECT_TRUE(event.WaitForSignal(-1.0)); // a pending signal is taken whatever the duration
    EXPECT_FALSE(event.WaitForSignal(std::nan("")));
}

TEST(ThreadEvent, AWaitWithoutASignalEndsAfterItsLongestDuration)
{
    ThreadEvent event;
    const double start = Now();
    EXPECT_FALSE(event.WaitForSignal(0.02));
    EXPECT_GE(Now() - start, 0.02);
}

namespace
{
// Two threads take turns: each signals the other's event and waits on its own.
struct EventPingPong
{
    ThreadEvent ping;
    ThreadEvent pong;
    std::atomic<int> missed{0};
    int rounds = 0;
};

void* Answer(void* userData)
{
    EventPingPong* game = static_cast<EventPingPong*>(userData);
    for (int i = 0; i < game->rounds; ++i)
    {
        if (!game->ping.WaitForSignal(kDeadlineSeconds))
            ++game->missed;
        game->pong.Signal();
    }
    return nullptr;
}
} // namespace

TEST(ThreadEvent, ThreadsTakingTurnsLoseNoWakeUp)
{
    EventPingPong game;
    game.rounds = 2000;
    Thread thread;
    ASSERT_TRUE(thread.Run(Answer, &game));
    for (int i = 0; i < game.rounds; ++i)
    {
        game.ping.Signal();
        if (!game.pong.WaitForSignal(kDeadlineSeconds))
            ++game.missed;
    }
    thread.WaitForExit(false);
    EXPECT_EQ(0, game.missed.load());
}
