// A running discipline's performance model: rates the player's strokes into the rating that
// drives the athlete's speed. Each stroke moves the rating by a log gain of its length times its
// duration over the time since the previous stroke; between strokes the rating decays at a fixed
// rate per second. The rating always lies in [0.3, 1.0]. The discipline supplies the gain, the
// decay, the modifier term and its speed factor. Main thread only.
using System;

public abstract class RunningPerformanceModel : ResultHistory
{
    public const float MinRating = 0.3f;
    public const float MaxRating = 1.0f;

    float m_Rating;

    // The rating; 0 until the first reset, tick or stroke.
    // The setter stores the value as given, beyond the bounds too (a jump's timing bonus, the
    // watching device's copy of the peer's rating); the next clamp brings it back.
    public float Rating
    {
        get { return IsFinite(m_Rating) ? m_Rating : MinRating; }
        set { m_Rating = value; }
    }

    // The rating a reset starts from.
    protected virtual float ResetRating
    {
        get { return MinRating; }
    }

    // The gain of log10(length × duration / interval).
    protected abstract double LogGain { get; }
    // Rating lost per second without strokes.
    protected abstract double DecayPerSecond { get; }
    // The athlete's factor on each stroke's rating change.
    protected abstract double ModifierTerm();
    // The rating turned into the factor on the athlete's running speed.
    public abstract float SpeedFactor();

    // Length in pixels, duration in seconds. A stroke whose change is not finite (no time since
    // the previous one, no length) is kept in the histories but leaves the rating as it was.
    public void RecordStroke(float length, float duration)
    {
        Samples1.Add(length);
        Samples2.Add(duration);
        float interval = AddValue(length);
        double x = (double)length * duration / interval;
        double y = LogGain * Math.Log10(x);
        if (IsFinite(y))
            m_Rating = (float)(Rating + y * ModifierTerm());
        ClampRating();
    }

    // The engine's frame.
    public override void Tick()
    {
        Tick(OrvikEngine.Time.deltaTime);
    }

    // One frame of the given game seconds while strokes count.
    public void Tick(float frameSeconds)
    {
        Accumulator = (float)((double)Accumulator + frameSeconds);
        m_Rating = (float)(Rating - DecayPerSecond * frameSeconds * DecayScale());
        ClampRating();
        ComputeMeans();
    }

    // A new run. The time since the last stroke keeps running, so the first stroke measures
    // from the previous run's last one.
    public void Reset()
    {
        m_Rating = ResetRating;
        Samples1.Clear();
        Samples2.Clear();
        Intervals.Clear();
        Mean1 = 0.0f;
        Mean1Normalised = 0.0f;
        Mean2 = 0.0f;
        IntervalMean = 0.0f;
    }

    // NaN falls to the floor, infinities to the nearer bound.
    public void ClampRating()
    {
        if (!(m_Rating > MinRating))
            m_Rating = MinRating;
        if (!(m_Rating < MaxRating))
            m_Rating = MaxRating;
    }

    // Lowers the rating by the amount (a knocked obstacle).
    public void Penalize(float amount)
    {
        m_Rating = (float)((double)Rating - amount);
        ClampRating();
    }

    // The factor on the decay; 1 for the disciplines that scale it by the neutral history weights.
    protected virtual double DecayScale()
    {
        return 1.0;
    }

    static bool IsFinite(double value)
    {
        return !double.IsNaN(value) && !double.IsInfinity(value);
    }
}
