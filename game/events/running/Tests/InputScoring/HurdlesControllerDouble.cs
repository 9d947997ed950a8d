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
    }
}
