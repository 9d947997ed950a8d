// The pole vault's results: points of the best cleared height and tiers above 6.0, 6.25 and
// 6.5 m. Main thread only.
namespace PolevaultEvent
{
    public class PolevaultScoring : BarJumpScoring<PolevaultPerformanceModel>
    {
        static readonly JumpNumbers kNumbers = new JumpNumbers(0.2797, 100.0, 1.35, 6.0f, 6.25f, 6.5f);

        protected override JumpNumbers Numbers { get { return kNumbers; } }
        public override string RecordNameKey { get { return GameConstants.PolevaultRecordNameKey; } }
        public override string RecordValueKey { get { return GameConstants.PolevaultRecordValueKey; } }

        protected override PolevaultPerformanceModel Model()
        {
            return PolevaultPerformanceModel.Instance;
        }

        protected override IJumpBar FindBar()
        {
            return PolevaultLocator.FindBar();
        }
    }
}
