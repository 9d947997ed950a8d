// The process-wide high-resolution clock: seconds since its first reading, from the monotonic
// clock, or from a source that tests install to decide how much time passes. It sits at the
// bottom so that any layer may read it (the time manager builds game time on it; loading
// budgets and benchmarks read it directly).
//
// Threads: any thread may read the clock and install a source.
#pragma once

#include <cstdint>

// The monotonic clock itself, in nanoseconds from an arbitrary origin; never the installed
// source. For measuring real durations (draw calls, frame stages, pacing), not game time.
uint64_t GetMonotonicNanoseconds();
inline double GetMonotonicSeconds()
{
    return static_cast<double>(GetMonotonicNanoseconds()) / 1e9;
}

// Seconds since the first call, from the monotonic clock (or from the installed source).
double GetElapsedTimeInSeconds();
// Replaces the clock behind GetElapsedTimeInSeconds; null restores the monotonic clock.
typedef double (*ElapsedTimeSource)();
void SetElapsedTimeSource(ElapsedTimeSource source);
