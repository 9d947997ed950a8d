// The 400 m stroke rating: one instance for the whole run, created on first use. Main thread only.
namespace FourHundredEvent
{
    public class FourHundredPerformanceModel : RunningPerformanceModel
    {
        static FourHundredPerformanceModel s_Instance;

        internal FourHundredPerformanceModel()
        {
        }

        public static FourHundredPerformanceModel Instance
        {
            get
            {
                if (s_Instance == null)
                    s_Instance = new FourHundredPerformanceModel();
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
