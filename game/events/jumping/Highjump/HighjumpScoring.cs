// The high jump's results: points of the best cleared height, tiers above 2.0, 2.2 and 2.4 m, and
// the bar's height as the current target. Main thread only.
namespace HighjumpEvent
{
    public class HighjumpScoring : JumpingScoring<HighjumpPerformanceModel>
    {
        public IJumpBar bar;

        protected override double PointsA { get { return 0.8465; } }
        protected override double PointsB { get { return 75.0; } }
        protected override double PointsC { get { return 1.42; } }
        protected override float TierThree { get { return 2.4f; } }
        protected override float TierTwo { get { return 2.2f; } }
        protected override float TierOne { get { return 2.0f; } }
        protected override string TargetFormat { get { return "{0:0.00} m"; } }
        protected override string ValidFormat { get { return "{0:0.00} "; } }
        protected override string FailedFormat { get { return "({0:0.00}) "; } }
        public override string RecordNameKey { get { return GameConstants.HighjumpRecordNameKey; } }
        public override string RecordValueKey { get { return GameConstants.HighjumpRecordValueKey; } }

        protected override HighjumpPerformanceModel Model()
        {
            return HighjumpPerformanceModel.Instance;
        }

        public override void Start()
        {
            bar = HighjumpLocator.FindBar();
            base.Start();
        }

        protected override float CurrentValue()
        {
            return bar != null ? bar.Height : 0.0f;
        }
    }
}
