// The touch input of a jump with a run-up: the running events' start swipe and downward run-up
// strokes, and the jump as an upward flick (one frame above the flick bound) whose finger moved
// up by more than JumpNet pixels in all before it lifted. A flicked stroke that ends lower
// than it began raises nothing. A discipline says in which athlete states each gesture counts.
// Main thread only: the controller's handlers run inside this component's update.
using System;

public abstract class VerticalStrokeInput : RunningInputManager
{
    // Net upward pixels of a jump, unless the discipline gives its own.
    public const float JumpNetLength = 192.0f;

    protected virtual float JumpNet { get { return JumpNetLength; } }

    public event Action JumpSwiped;

    // The athlete states in which the start swipe, and the strokes and jump, are read.
    protected abstract bool ReadsStartSwipe(int athleteState);
    protected abstract bool ReadsStrokes(int athleteState);

    public override void HandleActionInput()
    {
        int state = AthleteState();
        if (ReadsStartSwipe(state))
            TrackTouches();
        else if (ReadsStrokes(state))
            UpdateStrokes();
    }

    protected override void OnJumpStroke(Stroke stroke)
    {
        Action handler = JumpSwiped;
        if (-stroke.distance > JumpNet && handler != null)
            handler();
    }
}
