// The discus's results: points of the best valid throw and the discus's value table. The discus
// has no result tiers. Main thread only.
namespace DiscusEvent
{
    public class DiscusScoring : ThrowScoring
    {
        protected override float PointsA { get { return 12.91f; } }
        protected override float PointsB { get { return 4.0f; } }
        protected override float PointsC { get { return 1.1f; } }

        public override string RecordNameKey { get { return GameConstants.DiscusRecordNameKey; } }
        public override string RecordValueKey { get { return GameConstants.DiscusRecordValueKey; } }

        protected override SpinPerformanceModel Model()
        {
            return DiscusPerformanceModel.Instance;
        }
    }
}
