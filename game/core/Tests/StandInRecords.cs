// A results component with a stand-in scoring: 100 points a metre of the best valid attempt,
// 2000 less 10 a second of a run; tiers at 2, 5 and 8 metres or under 60, 50 and 40 seconds.
using System.Globalization;
using System.Text;
using Common.InGame;

namespace GameCoreTests
{
    public class StandInRecords : RecordsManager
    {
        public StandInRecords(IGameFlow flow)
        {
            GameFlow = flow;
            flow.GameStateChanged += EvaluateResults;
        }

        public override string TargetText(CurrentPlayerEnum player)
        {
            return "target";
        }

        public override string RecordNameKey { get { return GameConstants.ShotputRecordNameKey; } }
        public override string RecordValueKey { get { return GameConstants.ShotputRecordValueKey; } }

        public override int PointsForAttempts(CurrentPlayerEnum player)
        {
            return HasValidAttempt(player) ? (int)(BestValidAttempt(player) * 100.0f) : 0;
        }

        public override int PointsForRun(CurrentPlayerEnum player)
        {
            float time;
            return RunTimes.TryGetValue(player, out time) ? (int)(2000.0f - time * 10.0f) : 0;
        }

        public override string AttemptsText(CurrentPlayerEnum player)
        {
            if (GameSession.Instance.AttemptsRule() == 2)
                return RunTimes.ContainsKey(player) ? RunTimes[player].ToString(CultureInfo.InvariantCulture) : "";
            StringBuilder text = new StringBuilder();
            foreach (ValueSuccessAttempt attempt in AttemptTables[player].Values)
                text.Append(attempt.Success ? attempt.Value.ToString(CultureInfo.InvariantCulture) : "X").Append(' ');
            return text.ToString().TrimEnd();
        }

        public override int TierForDistance(float value)
        {
            return value > 8.0f ? 3 : value > 5.0f ? 2 : value > 2.0f ? 1 : 0;
        }

        public override int TierForTime(float time)
        {
            return time < 40.0f ? 3 : time < 50.0f ? 2 : time < 60.0f ? 1 : 0;
        }
    }
}
