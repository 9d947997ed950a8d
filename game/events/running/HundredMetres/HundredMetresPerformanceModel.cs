// The 100 m stroke rating: one instance for the whole run, created on first use. Main thread only.
namespace HundredMetresEvent
{
    public class HundredMetresPerformanceModel : StraightPerformanceModel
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
    }
}
