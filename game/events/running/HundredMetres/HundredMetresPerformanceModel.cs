// The 100 m stroke rating: one instance for the whole run, created on first use. Main thread only.
namespace HundredMetresEvent
{
    public class HundredMetresPerformanceModel : RunningPerformanceModel
    {
        static HundredMetresPerformanceModel s_Instance;

        internal HundredMetresPerformanceModel()
        {
        }

        public static HundredMetresPerformanceModel Instance
        {
            get
            {
                if (s_Instance == null)
                    s_Instance = new HundredMetresPerformanceModel();
                return s_Instance;
            }
        }

        protected override double LogGain { get { return 0.03f; } }
        protected override double DecayPerSecond { get { return 0.12f; } }

        protected override double ModifierTerm()
        {
            return AthleteModifiers.Instance.Factor4;
        }

        public override float SpeedFactor()
        {
            return (float)((double)Rating * AthleteModifiers.Instance.Factor1 * 0.8f);
        }

        // (1 + ((k1 - 1) + (k2 - 1)) / 2) of the two neutral history weights: 1.
        protected override double DecayScale()
        {
            return 1.0 + ((ConstantOne() - 1.0) + (ConstantOneToo() - 1.0)) / 2.0;
        }
    }
}
