// The high jump's touch gestures as the controller subscribes to them: the start swipe, each
// run-up stroke's downward length (pixels) and duration (seconds), and the jump swipe.
using System;

namespace HighjumpEvent
{
    public interface IHighjumpInput
    {
        event Action<float, float> StrokeMeasured;
        event Action JumpSwiped;
        event Action StartSwiped;
    }
}
