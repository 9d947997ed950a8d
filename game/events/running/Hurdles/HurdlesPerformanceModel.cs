// The hurdles stroke rating: one instance for the whole run, created on first use. Main thread only.
namespace HurdlesEvent
{
    public class HurdlesPerformanceModel : StraightPerformanceModel
    {
        static readonly ProcessWide<HurdlesPerformanceModel> s_Instance =
            new ProcessWide<HurdlesPerformanceModel>(() => new HurdlesPerformanceModel());

        internal HurdlesPerformanceModel()
        {
        }

        public static HurdlesPerformanceModel Instance
        {
            get { return s_Instance.Current; }
        }
    }
}
