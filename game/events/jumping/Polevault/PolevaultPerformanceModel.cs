// The pole vault's run speed, rated from the run strokes as the running events rate theirs, and
// the take-off value it gives the vault. One instance for the whole run. Main thread only.
namespace PolevaultEvent
{
    public class PolevaultPerformanceModel : RunningPerformanceModel
    {
        const float kTakeOffPerSpeed = 2.5f;

        static readonly ProcessWide<PolevaultPerformanceModel> s_Instance =
            new ProcessWide<PolevaultPerformanceModel>(() => new PolevaultPerformanceModel());

        internal PolevaultPerformanceModel()
        {
        }

        public static PolevaultPerformanceModel Instance
        {
            get { return s_Instance.Current; }
        }

        protected override double LogGain { get { return 0.04; } }
        protected override double DecayPerSecond { get { return 0.25; } }

        protected override double ModifierTerm()
        {
            return AthleteModifiers.Instance.Factor4;
        }

        public override float SpeedFactor()
        {
            return Rating;
        }

        // 0.75 to 2.5 with a neutral athlete.
        public float TakeOffSpeed()
        {
            return Rating * kTakeOffPerSpeed * AthleteModifiers.Instance.Factor3;
        }
    }
}
