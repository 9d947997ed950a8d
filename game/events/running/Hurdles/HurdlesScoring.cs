// The hurdles results: points, tiers and the result text of a run time, and the hurdles value table.
// Main thread only.
namespace HurdlesEvent
{
    public class HurdlesScoring : RunningScoring
    {
        protected override float PointsA { get { return 5.74352f; } }
        protected override float PointsB { get { return 28.5f; } }
        protected override float PointsC { get { return 1.92f; } }
        protected override float TierThree { get { return 11.0f; } }
        protected override float TierTwo { get { return 12.0f; } }
        protected override float TierOne { get { return 13.0f; } }
        protected override string TimeLogLabel { get { return "Hurdles time: "; } }

        public override string RecordNameKey { get { return GameConstants.HurdlesRecordNameKey; } }
        public override string RecordValueKey { get { return GameConstants.HurdlesRecordValueKey; } }

        protected override RunningPerformanceModel Model()
        {
            return HurdlesPerformanceModel.Instance;
        }
    }
}
