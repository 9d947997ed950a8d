// The long jump's results: points of the best valid jump, tiers above 5.5, 6.5 and 7.5 m, and the
// current jump's distance as the target text. Main thread only.
namespace LongjumpEvent
{
    public class LongjumpScoring : JumpingScoring<LongjumpPerformanceModel>
    {
        public ILongjumpController controller;

        static readonly JumpNumbers kNumbers = new JumpNumbers(0.14354, 220.0, 1.4, 5.5f, 6.5f, 7.5f);

        protected override JumpNumbers Numbers { get { return kNumbers; } }
        // A foul reads as a valid jump does.
        protected override string FailedFormat { get { return ValidFormat; } }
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
