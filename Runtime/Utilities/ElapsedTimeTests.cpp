#include "Runtime/Utilities/ElapsedTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace
{
double FixedSource()
{
    return 42.5;
}
} // namespace

TEST(ElapsedTime, TheMonotonicClockCountsSecondsAndAnInstalledSourceReplacesIt)
{
    SetElapsedTimeSource(nullptr);
    const double first = GetElapsedTimeInSeconds();
    EXPECT_GE(first, 0.0);
    // Until the reference clock has moved 5 ms: the engine clock must have moved as far.
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(5))
        std::this_thread::yield();
    const double elapsed = GetElapsedTimeInSeconds() - first;
    EXPECT_GE(elapsed, 0.005);
    EXPECT_LT(elapsed, 60.0); // seconds, not milli- or nanoseconds

    SetElapsedTimeSource(&FixedSource);
    EXPECT_EQ(42.5, GetElapsedTimeInSeconds());
    SetElapsedTimeSource(nullptr);
    EXPECT_GE(GetElapsedTimeInSeconds(), first + elapsed);
}
