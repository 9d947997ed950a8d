using OrvikEngine;

public class CircularEasing : Easing
{
    public static CircularEasing factory { get { return new CircularEasing(); } }

    public float EaseIn(float t) { return 1f - Mathf.Sqrt(1f - t * t); }
    public float EaseOut(float t) { return Mathf.Sqrt(1f - (t - 1f) * (t - 1f)); }
    public float EaseInOut(float t) { return EasingHelper.EaseInOut(this, t); }
}
