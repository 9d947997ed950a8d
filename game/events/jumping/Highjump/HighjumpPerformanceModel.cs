// The high jump's run-up speed, rated from the strokes as the running events rate theirs, and the
// flight height it gives. A reset leaves the speed at 0, which the first decay lifts to the
// floor. One instance for the whole run. Main thread only.
namespace HighjumpEvent
{
    public class HighjumpPerformanceModel : RunningPerformanceModel
    {
        const float kHeightPerSpeed = 0.8f;

        static readonly ProcessWide<HighjumpPerformanceModel> s_Instance =
            new ProcessWide<HighjumpPerformanceModel>(() => new HighjumpPerformanceModel());

        internal HighjumpPerformanceModel()
        {
        }

        public static HighjumpPerformanceModel Instance
        {
            get { return s_Instance.Current; }
        }

        protected override float ResetRating { get { return 0.0f; } }
        protected override double LogGain { get { return 0.06; } }
        protected override double DecayPerSecond { get { return 0.18; } }

        protected override double ModifierTerm()
        {
            return AthleteModifiers.Instance.Factor4;
        }

        public override float SpeedFactor()
        {
            return Rating;
        }

        // Metres added to the flight curve's apex.
        public float JumpHeight()
        {
            return (Rating - MinRating) * kHeightPerSpeed * AthleteModifiers.Instance.Factor3;
        }
    }
}
