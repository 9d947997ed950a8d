// The 100 m results: points, tiers and the result text of a run time, and the 100 m value table.
// Main thread only.
namespace HundredMetresEvent
{
    public class HundredMetresScoring : RunningScoring
    {
        protected override float PointsA { get { return 25.4347f; } }
        protected override float PointsB { get { return 18.0f; } }
        protected override float PointsC { get { return 1.81f; } }
        protected override float TierThree { get { return 8.75f; } }
        protected override float TierTwo { get { return 9.5f; } }
        protected override float TierOne { get { return 10.5f; } }
        protected override string TimeLogLabel { get { return "100 m time: "; } }

        public override string RecordNameKey { get { return GameConstants.HundredMetresRecordNameKey; } }
        public override string RecordValueKey { get { return GameConstants.HundredMetresRecordValueKey; } }

        protected override RunningPerformanceModel Model()
        {
            return HundredMetresPerformanceModel.Instance;
        }
    }
}
