// The pole vault's results: points of the best cleared height, tiers above 6.0, 6.25 and 6.5 m,
// and the bar's height as the current target. Main thread only.
namespace PolevaultEvent
{
    public class PolevaultScoring : JumpingScoring<PolevaultPerformanceModel>
    {
        public IJumpBar bar;

        protected override double PointsA { get { return 0.2797; } }
        protected override double PointsB { get { return 100.0; } }
        protected override double PointsC { get { return 1.35; } }
        protected override float TierThree { get { return 6.5f; } }
        protected override float TierTwo { get { return 6.25f; } }
        protected override float TierOne { get { return 6.0f; } }
        protected override string TargetFormat { get { return "{0:0.00} m"; } }
        protected override string ValidFormat { get { return "{0:0.00} "; } }
        protected override string FailedFormat { get { return "({0:0.00}) "; } }
        public override string RecordNameKey { get { return GameConstants.PolevaultRecordNameKey; } }
        public override string RecordValueKey { get { return GameConstants.PolevaultRecordValueKey; } }

        protected override PolevaultPerformanceModel Model()
        {
            return PolevaultPerformanceModel.Instance;
        }

        public override void Start()
        {
            bar = PolevaultLocator.FindBar();
            base.Start();
        }

        protected override float CurrentValue()
        {
            return bar != null ? bar.Height : 0.0f;
        }
    }
}
