// MovieHeader: the length of an MP4 (ISO base media) movie from its movie header box ("mvhd" in
// "moov"): duration / timescale. Only the box headers on the way are read, so a large file costs
// a few seeks. A missing, truncated or inconsistent file is an error, never a crash.
//
// Threads: any thread (no shared state).
#pragma once

#include <string>

// True with the movie's length in seconds; false with one line in `error` naming the cause.
bool ReadMovieDuration(const std::string& path, double& seconds, std::string& error);
