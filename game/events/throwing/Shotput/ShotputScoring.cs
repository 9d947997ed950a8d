// The shot put's results: points of the best valid put, the tiers of a put, and the shot put's
// value table. Main thread only.
namespace ShotputEvent
{
    public class ShotputScoring : ThrowScoring
    {
        protected override float PointsA { get { return 51.39f; } }
        protected override float PointsB { get { return 1.5f; } }
        protected override float PointsC { get { return 1.05f; } }

        public override string RecordNameKey { get { return GameConstants.ShotputRecordNameKey; } }
        public override string RecordValueKey { get { return GameConstants.ShotputRecordValueKey; } }

        // A put exactly at a threshold falls to the lower tier.
        public override int TierForDistance(float value)
        {
            if (value > 30.0f)
                return 3;
            if (value > 25.0f)
                return 2;
            if (value > 20.0f)
                return 1;
            return 0;
        }

        protected override SpinPerformanceModel Model()
        {
            return ShotputPerformanceModel.Instance;
        }
    }
}
