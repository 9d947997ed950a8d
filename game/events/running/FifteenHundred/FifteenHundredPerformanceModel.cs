// The 1500 m stroke rating: one instance for the whole run, created on first use. Main thread only.
namespace FifteenHundredEvent
{
    public class FifteenHundredPerformanceModel : RunningPerformanceModel
    {
        static FifteenHundredPerformanceModel s_Instance;

        internal FifteenHundredPerformanceModel()
        {
        }

        public static FifteenHundredPerformanceModel Instance
        {
            get
            {
                if (s_Instance == null)
                    s_Instance = new FifteenHundredPerformanceModel();
                return s_Instance;
            }
        }

        protected override double LogGain { get { return 0.04f; } }
        protected override double DecayPerSecond { get { return 0.2f; } }

        protected override double ModifierTerm()
        {
            return (AthleteModifiers.Instance.Factor4 + (double)ConstantOne() + ConstantOneToo()) * 0.33f;
        }

        public override float SpeedFactor()
        {
            return (float)((double)Rating * AthleteModifiers.Instance.Factor1);
        }
    }
}
