// The long jump's results: points of the best valid jump, tiers above 5.5, 6.5 and 7.5 m, and the
// current jump's distance as the target text. Main thread only.
namespace LongjumpEvent
{
    public class LongjumpScoring : JumpingScoring<LongjumpPerformanceModel>
    {
        public ILongjumpController controller;

        protected override double PointsA { get { return 0.14354; } }
        protected override double PointsB { get { return 220.0; } }
        protected override double PointsC { get { return 1.4; } }
        protected override float TierThree { get { return 7.5f; } }
        protected override float TierTwo { get { return 6.5f; } }
        protected override float TierOne { get { return 5.5f; } }
        protected override string TargetFormat { get { return "{0:0.00} m"; } }
        protected override string ValidFormat { get { return "{0:0.00} "; } }
        protected override string FailedFormat { get { return "{0:0.00} "; } }
        public override string RecordNameKey { get { return GameConstants.LongjumpRecordNameKey; } }
        public override string RecordValueKey { get { return GameConstants.LongjumpRecordValueKey; } }

        protected override LongjumpPerformanceModel Model()
        {
            return LongjumpPerformanceModel.Instance;
        }

        public override void Start()
        {
            controller = LongjumpLocator.FindController();
            base.Start();
        }

        protected override float CurrentValue()
        {
            return controller != null ? controller.Distance : 0.0f;
        }
    }
}
