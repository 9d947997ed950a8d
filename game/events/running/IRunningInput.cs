// A race's touch input as its controller subscribes to it: the start swipe, and each running
// stroke's downward length (pixels) and duration (seconds).
using System;

public interface IRunningInput
{
    event Action StartSwiped;
    event Action<float, float> StrokeMeasured;
}
