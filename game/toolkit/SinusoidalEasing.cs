using OrvikEngine;

public class SinusoidalEasing : Easing
{
    const float HalfPi = 1.5707964f;

    public static SinusoidalEasing factory { get { return new SinusoidalEasing(); } }

    public float EaseIn(float t) { return Mathf.Sin((t - 1f) * HalfPi) + 1f; }
    public float EaseOut(float t) { return Mathf.Sin(t * HalfPi); }
    public float EaseInOut(float t) { return EasingHelper.EaseInOut(this, t); }
}
