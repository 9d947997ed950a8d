// Four parabolic arcs, each meeting the next at 1; a value on a breakpoint takes the next arc.
public class BounceEasing : Easing
{
    const float Factor = 7.5625f;
    const float Divisor = 2.75f;

    public static BounceEasing factory { get { return new BounceEasing(); } }

    public float EaseIn(float t) { return 1f - EaseOut(1f - t); }

    public float EaseOut(float t)
    {
        if (t < 1f / Divisor)
            return Factor * t * t;
        if (t < 2f / Divisor)
        {
            t -= 1.5f / Divisor;
            return Factor * t * t + 0.75f;
        }
        if (t < 2.5f / Divisor)
        {
            t -= 2.25f / Divisor;
            return Factor * t * t + 0.9375f;
        }
        t -= 2.625f / Divisor;
        return Factor * t * t + 0.984375f;
    }

    public float EaseInOut(float t) { return EasingHelper.EaseInOut(this, t); }
}
