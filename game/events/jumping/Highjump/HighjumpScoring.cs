// The high jump's results: points of the best cleared height and tiers above 2.0, 2.2 and 2.4 m.
// Main thread only.
namespace HighjumpEvent
{
    public class HighjumpScoring : BarJumpScoring<HighjumpPerformanceModel>
    {
        static readonly JumpNumbers kNumbers = new JumpNumbers(0.8465, 75.0, 1.42, 2.0f, 2.2f, 2.4f);

        protected override JumpNumbers Numbers { get { return kNumbers; } }
        public override string RecordNameKey { get { return GameConstants.HighjumpRecordNameKey; } }
        public override string RecordValueKey { get { return GameConstants.HighjumpRecordValueKey; } }

        protected override HighjumpPerformanceModel Model()
        {
            return HighjumpPerformanceModel.Instance;
        }

        protected override IJumpBar FindBar()
        {
            return HighjumpLocator.FindBar();
        }
    }
}
