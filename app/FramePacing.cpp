// FramePacing: the render timer's rest after a repaint.
#include "app/FramePacing.h"

double GetRenderTimerSleep(double frameSeconds)
{
    const double rest = kRenderTimerInterval - frameSeconds;
    if (rest < -0.001)
        return 0.001;
    if (rest > 0.0)
        return rest;
    return 0.0;
}
