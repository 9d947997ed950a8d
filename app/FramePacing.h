// FramePacing: how long the render timer rests after a repaint so that frames start every 1/30 s
// of wall-clock time. A pure function of the repaint's duration, so the rule is testable without
// a clock.
//
// Threads: any.
#pragma once

// The render timer's period in seconds.
const double kRenderTimerInterval = 1.0 / 30.0;

// Seconds to sleep after a repaint that took `frameSeconds`: the rest of the period when the
// frame was early; nothing when it was late by at most 1 ms (or exactly on time); 1 ms when it
// was later than that, so a slow frame still yields the processor once.
double GetRenderTimerSleep(double frameSeconds);
