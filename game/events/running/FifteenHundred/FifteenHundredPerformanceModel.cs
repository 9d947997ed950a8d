// The 1500 m stroke rating: one instance for the whole run, created on first use. Main thread only.
namespace FifteenHundredEvent
{
    public class FifteenHundredPerformanceModel : LapPerformanceModel
    {
        static readonly ProcessWide<FifteenHundredPerformanceModel> s_Instance =
            new ProcessWide<FifteenHundredPerformanceModel>(() => new FifteenHundredPerformanceModel());

        internal FifteenHundredPerformanceModel()
        {
        }

        public static FifteenHundredPerformanceModel Instance
        {
            get { return s_Instance.Current; }
        }
    }
}
