// Pulls back below 0 before it starts (ease-in) and overshoots 1 before it settles (ease-out).
public class BackEasing : Easing
{
    const float Overshoot = 1.70158f;
    const float InOutOvershoot = 2.5949094f;

    public static BackEasing factory { get { return new BackEasing(); } }

    public float EaseIn(float t) { return t * t * ((Overshoot + 1f) * t - Overshoot); }

    public float EaseOut(float t)
    {
        float u = t - 1f;
        return u * u * ((Overshoot + 1f) * u + Overshoot) + 1f;
    }

    public float EaseInOut(float t)
    {
        float u = 2f * t;
        if (u < 1f)
            return 0.5f * (u * u * ((InOutOvershoot + 1f) * u - InOutOvershoot));
        float w = u - 2f;
        return 0.5f * (w * w * ((InOutOvershoot + 1f) * w + InOutOvershoot) + 2f);
    }
}
