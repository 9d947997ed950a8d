// A jumping discipline's results: three attempts a player, each a height or distance in metres
// with whether it counted. Points of the best valid value by the combined-events formula for
// jumps, INT(A × (100 × M − B)^C) with M in metres, tiers by strict thresholds, and the texts of
// the current value and the attempts. The records machinery of RecordsManager does the rest.
// A discipline supplies its numbers, its failed attempt's format and its model. Main thread only.
using System;
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;

public abstract class JumpingScoring<TModel> : DisciplineScoring<TModel> where TModel : ResultHistory
{
    public const int AttemptsPerPlayer = 3;
    const string kNotThreeAttempts = "Scoring: points need three attempts, the table holds ";

    // The current target and a valid attempt read alike in every jump.
    public const string TargetFormat = "{0:0.00} m";
    public const string ValidFormat = "{0:0.00} ";

    // A discipline's numbers: the points' coefficients and, in metres, the values above which an
    // attempt earns tiers 1, 2 and 3.
    protected struct JumpNumbers
    {
        public readonly double A, B, C;
        public readonly float TierOne, TierTwo, TierThree;

        public JumpNumbers(double a, double b, double c, float tierOne, float tierTwo, float tierThree)
        {
            A = a;
            B = b;
            C = c;
            TierOne = tierOne;
            TierTwo = tierTwo;
            TierThree = tierThree;
        }
    }

    protected abstract JumpNumbers Numbers { get; }
    // The format of a failed attempt.
    protected abstract string FailedFormat { get; }
    // The value the player now aims at (the bar's height).
    protected abstract float CurrentValue();

    // A value equal to a threshold falls to the lower tier; one no jump can give earns nothing.
    public override int TierForDistance(float value)
    {
        JumpNumbers numbers = Numbers;
        if (value > numbers.TierThree)
            return 3;
        if (value > numbers.TierTwo)
            return 2;
        if (value > numbers.TierOne)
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
        JumpNumbers numbers = Numbers;
        double centimetres = 100.0 * metres - numbers.B;
        if (!(centimetres > 0.0))
            return 0;
        return (int)(numbers.A * Math.Pow(centimetres, numbers.C));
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
