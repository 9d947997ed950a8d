// One touch of the current frame as the game's input managers read it: the finger, its movement
// since the previous frame and its position (engine pixels, x to the right, y upwards) and its
// phase.
using OrvikEngine;

public struct TouchSample
{
    public int FingerId;
    public float DeltaX;
    public float DeltaY;
    public TouchPhase Phase;
    public float X;
    public float Y;

    public TouchSample(int fingerId, float deltaX, float deltaY, TouchPhase phase)
        : this(fingerId, deltaX, deltaY, phase, 0f, 0f)
    {
    }

    public TouchSample(int fingerId, float deltaX, float deltaY, TouchPhase phase, float x, float y)
    {
        FingerId = fingerId;
        DeltaX = deltaX;
        DeltaY = deltaY;
        Phase = phase;
        X = x;
        Y = y;
    }
}
