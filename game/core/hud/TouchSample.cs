// One touch of the current frame as the game's input managers read it: the finger, its movement
// since the previous frame (pixels, x to the right, y upwards) and its phase.
using OrvikEngine;

public struct TouchSample
{
    public int FingerId;
    public float DeltaX;
    public float DeltaY;
    public TouchPhase Phase;

    public TouchSample(int fingerId, float deltaX, float deltaY, TouchPhase phase)
    {
        FingerId = fingerId;
        DeltaX = deltaX;
        DeltaY = deltaY;
        Phase = phase;
    }
}
