// A running discipline's results: points of a run time by the combined-events formula for
// running events, INT(A × (B − T)^C), achievement tiers by time thresholds, and the result text.
// The records machinery of RecordsManager does the rest, started as every discipline's scoring
// is. A discipline supplies its coefficients, thresholds, performance model and key prefixes.
// Main thread only.
using System;
using System.Globalization;

public abstract class RunningScoring : DisciplineScoring<RunningPerformanceModel>
{
    // The result text of every running discipline: seconds with two decimals.
    public const string ResultFormat = "{0:0.00}";
    public const string TimeLogSuffix = " s";
    const string kNoCurrentValue = "A running event has no current value";
    const string kBadTime = "Scoring: not a run time: ";

    // The formula's coefficients: T is in seconds, and a time of B or more scores nothing.
    protected abstract float PointsA { get; }
    protected abstract float PointsB { get; }
    protected abstract float PointsC { get; }
    // Times below these seconds earn tiers 3, 2 and 1.
    protected abstract float TierThree { get; }
    protected abstract float TierTwo { get; }
    protected abstract float TierOne { get; }
    // Written before the time whenever a tier is asked for; null writes nothing.
    protected virtual string TimeLogLabel { get { return null; } }

    public override string TargetText(CurrentPlayerEnum player)
    {
        throw new NotSupportedException(kNoCurrentValue);
    }

    // The player's run time; empty when the player has none.
    public override string AttemptsText(CurrentPlayerEnum player)
    {
        float time;
        if (!RunTimes.TryGetValue(player, out time))
            return string.Empty;
        return string.Format(CultureInfo.InvariantCulture, ResultFormat, time);
    }

    // A time equal to a threshold falls to the lower tier. A time that no run can give (NaN,
    // negative) earns nothing.
    public override int TierForTime(float time)
    {
        if (TimeLogLabel != null)
            GameLog.Print(TimeLogLabel + time.ToString(CultureInfo.InvariantCulture) + TimeLogSuffix);
        if (!IsRunTime(time))
            return 0;
        if (time < TierThree)
            return 3;
        if (time < TierTwo)
            return 2;
        if (time < TierOne)
            return 1;
        return 0;
    }

    // A player without a run scores nothing.
    public override int PointsForRun(CurrentPlayerEnum player)
    {
        float time;
        if (!RunTimes.TryGetValue(player, out time))
            return 0;
        return Points(time);
    }

    public int Points(float time)
    {
        if (!IsRunTime(time))
        {
            GameLog.Print(kBadTime + time.ToString(CultureInfo.InvariantCulture));
            return 0;
        }
        return CombinedEventsPoints(PointsA, PointsB, PointsC, time);
    }

    // The difference and the power are taken in single precision, the product in double, and the
    // result truncated toward zero. At B or beyond the base is not positive: no points.
    public static int CombinedEventsPoints(float a, float b, float c, float time)
    {
        float margin = b - time;
        if (!(margin > 0.0f))
            return 0;
        float power = (float)Math.Pow(margin, c);
        return (int)(a * (double)power);
    }

    static bool IsRunTime(float time)
    {
        return time >= 0.0f && !float.IsPositiveInfinity(time);
    }
}
