// A hurdles controller whose athlete state the test sets; it counts the jumps asked of it.
namespace RunningInputScoringTests
{
    public class HurdlesControllerDouble : ControllerDouble<HurdlesEvent.PlayerStateEnum>,
        HurdlesEvent.IHurdlesController
    {
        public int Jumps;

        public void Jump()
        {
            ++Jumps;
        }

        public int GetStride() { return 0; }
        public void SetStride(int stride) { }
        public float Rating() { return 0.0f; }
        public void HitHurdle(float speed) { }
    }
}
