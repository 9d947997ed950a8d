// The 1500 m stroke rating: one instance for the whole run, created on first use. Main thread only.
namespace FifteenHundredEvent
{
    public class FifteenHundredPerformanceModel : LapPerformanceModel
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
    }
}
