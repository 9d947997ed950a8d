// The high-resolution clock. Any thread.
#include "Runtime/Utilities/ElapsedTime.h"

#include <atomic>
#include <cstdint>
#include <time.h>

namespace
{
// Ticks are nanoseconds of CLOCK_MONOTONIC. The factor stays 0 when the clock has no
// resolution to report, and every reading is then 0.
struct MonotonicClock
{
    uint64_t m_Origin;
    double m_SecondsPerTick;
};

const MonotonicClock& GetMonotonicClock()
{
    // A function-local static: the first reading may happen on any thread.
    static const MonotonicClock s_Clock = []
    {
        timespec resolution;
        MonotonicClock clock;
        clock.m_Origin = GetMonotonicNanoseconds();
        clock.m_SecondsPerTick = clock_getres(CLOCK_MONOTONIC, &resolution) == 0 ? 1e-9 : 0.0;
        return clock;
    }();
    return s_Clock;
}

std::atomic<ElapsedTimeSource> s_ElapsedTimeSource{nullptr};
} // namespace

uint64_t GetMonotonicNanoseconds()
{
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0)
        return 0;
    return static_cast<uint64_t>(now.tv_sec) * 1000000000u + static_cast<uint64_t>(now.tv_nsec);
}

double GetElapsedTimeInSeconds()
{
    if (ElapsedTimeSource source = s_ElapsedTimeSource.load(std::memory_order_acquire))
        return source();
    const MonotonicClock& clock = GetMonotonicClock();
    return static_cast<double>(GetMonotonicNanoseconds() - clock.m_Origin) * clock.m_SecondsPerTick;
}

void SetElapsedTimeSource(ElapsedTimeSource source)
{
    s_ElapsedTimeSource.store(source, std::memory_order_release);
}
