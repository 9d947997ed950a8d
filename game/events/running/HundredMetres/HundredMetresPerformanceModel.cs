// The 100 m stroke rating: one instance for the whole run, created on first use. Main thread only.
namespace HundredMetresEvent
{
    public class HundredMetresPerformanceModel : StraightPerformanceModel
    {
        static readonly ProcessWide<HundredMetresPerformanceModel> s_Instance =
            new ProcessWide<HundredMetresPerformanceModel>(() => new HundredMetresPerformanceModel());

        internal HundredMetresPerformanceModel()
        {
        }

        public static HundredMetresPerformanceModel Instance
        {
            get { return s_Instance.Current; }
        }
    }
}
