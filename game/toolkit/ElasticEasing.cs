using OrvikEngine;

// A decaying sine with period 0.3; the ends are returned exactly.
public class ElasticEasing : Easing
{
    const float Period = 0.3f;
    const float TwoPi = 6.2831855f;

    public float amplitude;

    public ElasticEasing()
    {
        amplitude = 1f;
    }

    public static ElasticEasing factory { get { return new ElasticEasing(); } }

    float Shift()
    {
        if (amplitude < 1f)
            return Period / 4f;
        return Period / TwoPi * Mathf.Asin(1f / amplitude);
    }

    public float EaseIn(float t)
    {
        if (t == 0f || t == 1f)
            return t;
        float s = Shift();
        float u = t - 1f;
        return -(amplitude * Mathf.Pow(2f, 10f * u) * Mathf.Sin((u - s) * TwoPi / Period));
    }

    public float EaseOut(float t)
    {
        if (t == 0f || t == 1f)
            return t;
        float s = Shift();
        return amplitude * Mathf.Pow(2f, -10f * t) * Mathf.Sin((t - s) * TwoPi / Period) + 1f;
    }

    public float EaseInOut(float t) { return EasingHelper.EaseInOut(this, t); }
}
