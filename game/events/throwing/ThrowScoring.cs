// A spin throw's results: the points of the best valid throw by the combined-events formula for
// throws, INT(A × (D − B)^C), the text of all attempts, and the keys of the discipline's value
// table. The records machinery of RecordsManager does the rest. A discipline supplies its
// coefficients, keys and performance model. Main thread only.
using System;
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;

public abstract class ThrowScoring : DisciplineScoring<SpinPerformanceModel>
{
    // Each attempt's distance in metres, whether valid or not, then the separator.
    public const string AttemptFormat = "{0:0.00}|";
    public const int AttemptsPerEvent = 3;
    const string kNoTarget = "A throwing event has no target value";
    const string kNotThreeAttempts = "Scoring: points need exactly three attempts";

    protected abstract float PointsA { get; }
    protected abstract float PointsB { get; }
    protected abstract float PointsC { get; }

    public override string TargetText(CurrentPlayerEnum player)
    {
        throw new NotSupportedException(kNoTarget);
    }

    // In the table's order; empty for a player without attempts.
    public override string AttemptsText(CurrentPlayerEnum player)
    {
        Dictionary<int, ValueSuccessAttempt> table;
        if (!AttemptTables.TryGetValue(player, out table))
            return string.Empty;
        string text = string.Empty;
        foreach (ValueSuccessAttempt attempt in table.Values)
            text += string.Format(CultureInfo.InvariantCulture, AttemptFormat, attempt.Value);
        return text;
    }

    // Only after the event's three attempts: anything else is a fault of the flow.
    public override int PointsForAttempts(CurrentPlayerEnum player)
    {
        Dictionary<int, ValueSuccessAttempt> table;
        if (!AttemptTables.TryGetValue(player, out table) || table.Count != AttemptsPerEvent)
            throw new InvalidOperationException(kNotThreeAttempts);
        if (!HasValidAttempt(player))
            return 0;
        return Points(BestValidAttempt(player));
    }

    public int Points(float distance)
    {
        return CombinedEventsPoints(PointsA, PointsB, PointsC, distance);
    }

    // The power in single precision, the product too, truncated toward zero. Below B the power
    // is not a number, which scores nothing (a cast would give int.MinValue).
    public static int CombinedEventsPoints(float a, float b, float c, float distance)
    {
        float power = (float)Math.Pow(distance - b, c);
        float points = a * power;
        if (float.IsNaN(points) || !(points > 0.0f))
            return 0;
        if (points >= int.MaxValue)
            return int.MaxValue;
        return (int)points;
    }
}
