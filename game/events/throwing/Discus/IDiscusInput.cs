// The spin input as the discus's components reach it.
using System;

namespace DiscusEvent
{
    public interface IDiscusInput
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
