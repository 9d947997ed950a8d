// The touch source over the engine's input and time. Main thread only.
using OrvikEngine;

public class EngineTouchSource : ITouchSource
{
    public int TouchCount { get { return Input.touchCount; } }

    public TouchSample GetTouch(int index)
    {
        return ToSample(Input.GetTouch(index));
    }

    public TouchSample[] GetTouches()
    {
        Touch[] touches = Input.GetTouches();
        TouchSample[] samples = new TouchSample[touches.Length];
        for (int i = 0; i < touches.Length; ++i)
            samples[i] = ToSample(touches[i]);
        return samples;
    }

    public float Time { get { return OrvikEngine.Time.time; } }

    static TouchSample ToSample(Touch touch)
    {
        Vector2 delta = touch.GetDeltaPosition();
        Vector2 position = touch.GetPosition();
        return new TouchSample(touch.GetFingerId(), delta.x, delta.y, touch.GetPhase(), position.x, position.y);
    }
}
