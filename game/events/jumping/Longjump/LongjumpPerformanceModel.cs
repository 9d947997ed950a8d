// The long jump's run speed, rated from the run-up strokes as the running events rate theirs, and
// the take-off speed it gives. A reset starts at the floor, 0.3. One instance for the whole run.
// Main thread only.
namespace LongjumpEvent
{
    public class LongjumpPerformanceModel : RunningPerformanceModel
    {
        const float kTakeOffScale = 0.4f;

        static readonly ProcessWide<LongjumpPerformanceModel> s_Instance =
            new ProcessWide<LongjumpPerformanceModel>(() => new LongjumpPerformanceModel());

        internal LongjumpPerformanceModel()
        {
        }

        public static LongjumpPerformanceModel Instance
        {
            get { return s_Instance.Current; }
        }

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

        // The run speed, 0.3 to 1.0 after every change.
        public float Speed()
        {
            return Rating;
        }

        public void AddStroke(float length, float seconds)
        {
            RecordStroke(length, seconds);
        }

        // One frame of running.
        public void Decay(float frameSeconds)
        {
            Tick(frameSeconds);
        }

        // 0.12 to 0.4 with the athlete's take-off factor at 1.
        public float TakeOffSpeed()
        {
            return Speed() * AthleteModifiers.Instance.Factor3 * kTakeOffScale;
        }
    }
}
