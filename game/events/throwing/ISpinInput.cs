// The spin input as a spin throw's components reach it: the phase the controller's spin step
// moves on, the finger's angle and where the finger was lifted.
using System;

public interface ISpinInput
{
    event Action<SpinInputPhase> PhaseChanged;
    SpinInputPhase Phase { get; }
    void SetPhase(SpinInputPhase phase);
    float FingerAngle { get; }
    float ReleaseX { get; }
    float ReleaseY { get; }
    float AngleOfPoint(float x, float y);
}
