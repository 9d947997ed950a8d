// The in-out form most curves share: the ease-in over the first half, the ease-out over the second.
public static class EasingHelper
{
    public static float EaseInOut(Easing easing, float t)
    {
        if (t <= 0.5f)
            return easing.EaseIn(2f * t) / 2f;
        return easing.EaseOut(2f * (t - 0.5f)) / 2f + 0.5f;
    }
}
