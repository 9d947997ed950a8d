using OrvikEngine;

// Never quite reaches its ends: the ease-in starts at 2^-10 and the ease-out ends at 1 - 2^-10.
public class ExponentialEasing : Easing
{
    public static ExponentialEasing factory { get { return new ExponentialEasing(); } }

    public float EaseIn(float t) { return Mathf.Pow(2f, 10f * (t - 1f)); }
    public float EaseOut(float t) { return 1f - Mathf.Pow(2f, -10f * t); }
    public float EaseInOut(float t) { return EasingHelper.EaseInOut(this, t); }
}
