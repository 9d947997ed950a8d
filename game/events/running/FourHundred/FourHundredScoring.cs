// The 400 m results: points, tiers and the result text of a run time, and the 400 m value table.
// Main thread only.
namespace FourHundredEvent
{
    public class FourHundredScoring : RunningScoring
    {
        protected override float PointsA { get { return 1.53775f; } }
        protected override float PointsB { get { return 82.0f; } }
        protected override float PointsC { get { return 1.81f; } }
        protected override float TierThree { get { return 15.0f; } }
        protected override float TierTwo { get { return 16.0f; } }
        protected override float TierOne { get { return 17.0f; } }

        public override string RecordNameKey { get { return GameConstants.FourHundredRecordNameKey; } }
        public override string RecordValueKey { get { return GameConstants.FourHundredRecordValueKey; } }

        protected override RunningPerformanceModel Model()
        {
            return FourHundredPerformanceModel.Instance;
        }
    }
}
