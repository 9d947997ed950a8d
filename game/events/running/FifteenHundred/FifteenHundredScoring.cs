// The 1500 m results: points, tiers and the result text of a run time, and the 1500 m value table.
// Main thread only.
namespace FifteenHundredEvent
{
    public class FifteenHundredScoring : RunningScoring
    {
        protected override float PointsA { get { return 0.03768f; } }
        protected override float PointsB { get { return 480.0f; } }
        protected override float PointsC { get { return 1.85f; } }
        protected override float TierThree { get { return 28.0f; } }
        protected override float TierTwo { get { return 30.0f; } }
        protected override float TierOne { get { return 32.0f; } }

        public override string RecordNameKey { get { return GameConstants.FifteenHundredRecordNameKey; } }
        public override string RecordValueKey { get { return GameConstants.FifteenHundredRecordValueKey; } }

        protected override RunningPerformanceModel Model()
        {
            return FifteenHundredPerformanceModel.Instance;
        }
    }
}
