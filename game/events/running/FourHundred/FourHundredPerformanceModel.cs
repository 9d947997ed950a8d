// The 400 m stroke rating: one instance for the whole run, created on first use. Main thread only.
namespace FourHundredEvent
{
    public class FourHundredPerformanceModel : LapPerformanceModel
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
    }
}
