// A jumping discipline's results: three attempts a player, each a height or distance in metres
// with whether it counted. Points of the best valid value by the combined-events formula for
// jumps, INT(A × (100 × M − B)^C) with M in metres, tiers by strict thresholds, and the texts of
// the current value and the attempts. The records machinery of RecordsManager does the rest.
// A discipline supplies its coefficients, thresholds, formats and model. Main thread only.
using System;
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;

public abstract class JumpingScoring<TModel> : DisciplineScoring<TModel> where TModel : ResultHistory
{
    public const int AttemptsPerPlayer = 3;
    const string kNotThreeAttempts = "Scoring: points need three attempts, the table holds ";

    protected abstract double PointsA { get; }
    protected abstract double PointsB { get; }
    protected abstract double PointsC { get; }
    // Values above these metres earn tiers 3, 2 and 1.
    protected abstract float TierThree { get; }
    protected abstract float TierTwo { get; }
    protected abstract float TierOne { get; }
    // Formats of one value: the current target, a valid attempt and a failed one.
    protected abstract string TargetFormat { get; }
    protected abstract string ValidFormat { get; }
    protected abstract string FailedFormat { get; }
    // The value the player now aims at (the bar's height).
    protected abstract float CurrentValue();

    // A value equal to a threshold falls to the lower tier; one no jump can give earns nothing.
    public override int TierForDistance(float value)
    {
        if (value > TierThree)
            return 3;
        if (value > TierTwo)
            return 2;
        if (value > TierOne)
            return 1;
        return 0;
    }

    // Asked for only after the player's third attempt; another count is the caller's fault.
    public override int PointsForAttempts(CurrentPlayerEnum player)
    {
        Dictionary<int, ValueSuccessAttempt> table = AttemptTables[player];
        if (table.Count != AttemptsPerPlayer)
            throw new InvalidOperationException(kNotThreeAttempts + table.Count);
        if (!HasValidAttempt(player))
            return 0;
        return Points(BestValidAttempt(player));
    }

    // In double precision, truncated toward zero; a value at or below B centimetres scores nothing.
    public int Points(float metres)
    {
        double centimetres = 100.0 * metres - PointsB;
        if (!(centimetres > 0.0))
            return 0;
        return (int)(PointsA * Math.Pow(centimetres, PointsC));
    }

    public override string TargetText(CurrentPlayerEnum player)
    {
        return string.Format(CultureInfo.InvariantCulture, TargetFormat, CurrentValue());
    }

    // Every attempt in the table's order.
    public override string AttemptsText(CurrentPlayerEnum player)
    {
        Dictionary<int, ValueSuccessAttempt> table;
        if (!AttemptTables.TryGetValue(player, out table))
            return string.Empty;
        string text = string.Empty;
        foreach (ValueSuccessAttempt attempt in table.Values)
            text += string.Format(CultureInfo.InvariantCulture, attempt.Success ? ValidFormat : FailedFormat,
                                  attempt.Value);
        return text;
    }
}
