// The process-wide high-resolution clock: seconds since its first reading, from the monotonic
// clock, or from a source that tests install to decide how much time passes. It sits at the
// bottom so that any layer may read it (the time manager builds game time on it; loading
// budgets and benchmarks read it directly).
//
// Threads: any thread may read the clock and install a source.
#pragma once

// Seconds since the first call, from the monotonic clock (or from the installed source).
double GetElapsedTimeInSeconds();
// Replaces the clock behind GetElapsedTimeInSeconds; null restores the monotonic clock.
typedef double (*ElapsedTimeSource)();
void SetElapsedTimeSource(ElapsedTimeSource source);
