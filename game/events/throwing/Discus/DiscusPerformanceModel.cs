// The discus's spin power: one instance for the whole run, created on first use. Main thread only.
namespace DiscusEvent
{
    public class DiscusPerformanceModel : SpinPerformanceModel
    {
        static readonly ProcessWide<DiscusPerformanceModel> s_Instance =
            new ProcessWide<DiscusPerformanceModel>(() => new DiscusPerformanceModel());

        internal DiscusPerformanceModel()
        {
        }

        public static DiscusPerformanceModel Instance
        {
            get { return s_Instance.Current; }
        }
    }
}
