// The javelin's results: points of the best valid throw by the throws' combined-events formula,
// the result tiers, the attempts' text and the javelin's value table. The records machinery of
// RecordsManager does the rest. Main thread only.
using System;
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;

namespace JavelinEvent
{
    public class JavelinScoring : DisciplineScoring<JavelinPerformanceModel>
    {
        public const float PointsA = 10.14f;
        public const float PointsB = 7.0f;
        public const float PointsC = 1.08f;
        const string kNoTarget = "The javelin has no target value";
        const string kNotThreeAttempts = "Scoring: points need exactly three attempts";

        public override string RecordNameKey { get { return GameConstants.JavelinRecordNameKey; } }
        public override string RecordValueKey { get { return GameConstants.JavelinRecordValueKey; } }

        protected override JavelinPerformanceModel Model()
        {
            return JavelinPerformanceModel.Instance;
        }

        public override string TargetText(CurrentPlayerEnum player)
        {
            throw new NotSupportedException(kNoTarget);
        }

        // Metres, each bound exclusive.
        public override int TierForDistance(float value)
        {
            if (value > 75.0f)
                return 3;
            if (value > 70.0f)
                return 2;
            if (value > 60.0f)
                return 1;
            return 0;
        }

        // Every attempt's distance in the table's order, valid or not.
        public override string AttemptsText(CurrentPlayerEnum player)
        {
            Dictionary<int, ValueSuccessAttempt> table;
            if (!AttemptTables.TryGetValue(player, out table))
                return string.Empty;
            string text = string.Empty;
            foreach (ValueSuccessAttempt attempt in table.Values)
                text += string.Format(CultureInfo.InvariantCulture, ThrowScoring.AttemptFormat, attempt.Value);
            return text;
        }

        // Only after the event's three attempts: anything else is a fault of the flow.
        public override int PointsForAttempts(CurrentPlayerEnum player)
        {
            Dictionary<int, ValueSuccessAttempt> table;
            if (!AttemptTables.TryGetValue(player, out table) || table.Count != ThrowScoring.AttemptsPerEvent)
                throw new InvalidOperationException(kNotThreeAttempts);
            if (!HasValidAttempt(player))
                return 0;
            return Points(BestValidAttempt(player));
        }

        public static int Points(float distance)
        {
            return ThrowScoring.CombinedEventsPoints(PointsA, PointsB, PointsC, distance);
        }
    }
}
