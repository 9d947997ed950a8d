// The spin input as the shot put's components reach it.
using System;

namespace ShotputEvent
{
    public interface IShotputInput
    {
        event Action<SpinInputPhase> PhaseChanged;
        SpinInputPhase Phase { get; }
        void SetPhase(SpinInputPhase phase);
        float FingerAngle { get; }
        float ReleaseX { get; }
        float ReleaseY { get; }
        float AngleOfPoint(float x, float y);
    }
}
