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
    // A lower bound on time passed, not a timing: the sleep lasts at least this long.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double elapsed = GetElapsedTimeInSeconds() - first;
    EXPECT_GE(elapsed, 0.005);
    EXPECT_LT(elapsed, 60.0); // seconds, not milli- or nanoseconds

    SetElapsedTimeSource(&FixedSource);
    EXPECT_EQ(42.5, GetElapsedTimeInSeconds());
    SetElapsedTimeSource(nullptr);
    EXPECT_GE(GetElapsedTimeInSeconds(), first + elapsed);
}
