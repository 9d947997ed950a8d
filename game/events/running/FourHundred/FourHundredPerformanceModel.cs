// The 400 m stroke rating: one instance for the whole run, created on first use. Main thread only.
namespace FourHundredEvent
{
    public class FourHundredPerformanceModel : LapPerformanceModel
    {
        static readonly ProcessWide<FourHundredPerformanceModel> s_Instance =
            new ProcessWide<FourHundredPerformanceModel>(() => new FourHundredPerformanceModel());

        internal FourHundredPerformanceModel()
        {
        }

        public static FourHundredPerformanceModel Instance
        {
            get { return s_Instance.Current; }
        }
    }
}
