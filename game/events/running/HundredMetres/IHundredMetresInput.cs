// The 100 m touch input as the controller subscribes to it: the start swipe, and each running
// stroke's downward length (pixels) and duration (seconds).
using System;

namespace HundredMetresEvent
{
    public interface IHundredMetresInput
    {
        event Action StartSwiped;
        event Action<float, float> StrokeMeasured;
    }
}
