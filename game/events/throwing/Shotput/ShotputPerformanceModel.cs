// The shot put's spin power: one instance for the whole run, created on first use. Main thread only.
namespace ShotputEvent
{
    public class ShotputPerformanceModel : SpinPerformanceModel
    {
        static readonly ProcessWide<ShotputPerformanceModel> s_Instance =
            new ProcessWide<ShotputPerformanceModel>(() => new ShotputPerformanceModel());

        internal ShotputPerformanceModel() : base(65.0f, 0.3f)
        {
        }

        public static ShotputPerformanceModel Instance
        {
            get { return s_Instance.Current; }
        }
    }
}
