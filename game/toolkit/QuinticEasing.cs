using OrvikEngine;

public class QuinticEasing : Easing
{
    public static QuinticEasing factory { get { return new QuinticEasing(); } }

    public float EaseIn(float t) { return Mathf.Pow(t, 5f); }
    public float EaseOut(float t) { return Mathf.Pow(t - 1f, 5f) + 1f; }
    public float EaseInOut(float t) { return EasingHelper.EaseInOut(this, t); }
}
