using OrvikEngine;

public class QuarticEasing : Easing
{
    public static QuarticEasing factory { get { return new QuarticEasing(); } }

    public float EaseIn(float t) { return Mathf.Pow(t, 4f); }
    public float EaseOut(float t) { return 1f - Mathf.Pow(t - 1f, 4f); }
    public float EaseInOut(float t) { return EasingHelper.EaseInOut(this, t); }
}
