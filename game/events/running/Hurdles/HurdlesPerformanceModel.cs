// The hurdles stroke rating: one instance for the whole run, created on first use. Main thread only.
namespace HurdlesEvent
{
    public class HurdlesPerformanceModel : StraightPerformanceModel
    {
        static HurdlesPerformanceModel s_Instance;

        internal HurdlesPerformanceModel()
        {
        }

        public static HurdlesPerformanceModel Instance
        {
            get
            {
                if (s_Instance == null)
                    s_Instance = new HurdlesPerformanceModel();
                return s_Instance;
            }
        }

        // A knocked hurdle costs the athlete its speed.
        public void Penalize(float amount)
        {
            LowerRating(amount);
        }
    }
}
