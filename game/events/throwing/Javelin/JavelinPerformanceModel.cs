// The javelin's run-up speed: downward strokes raise it, time lowers it, and it sets both how
// fast the run-up and the throw advance and how hard the javelin is thrown. The speed is the
// running model's rating; its setter serves the watching device. One instance for the whole run.
// Main thread only.
namespace JavelinEvent
{
    public class JavelinPerformanceModel : RunningPerformanceModel
    {
        static readonly ProcessWide<JavelinPerformanceModel> s_Instance =
            new ProcessWide<JavelinPerformanceModel>(() => new JavelinPerformanceModel());

        internal JavelinPerformanceModel()
        {
        }

        public static JavelinPerformanceModel Instance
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

        public float Speed
        {
            get { return Rating; }
            set { Rating = value; }
        }

        // Length in pixels, duration in seconds.
        public void AddStroke(float length, float duration)
        {
            RecordStroke(length, duration);
        }

        // One frame of the run-up without a stroke.
        public void Decay(float frameSeconds)
        {
            Tick(frameSeconds);
        }

        // The force's magnitude: 720 at the slowest run-up, 1350 at the fastest.
        public float ThrowPower()
        {
            return (Speed * 2000.0f + AthleteModifiers.Instance.Factor2 * 1000.0f) * 0.45f;
        }
    }
}
