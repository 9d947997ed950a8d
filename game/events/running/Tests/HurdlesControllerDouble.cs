// A hurdles controller whose athlete state the test sets; it counts the jumps asked of it.
using HurdlesEvent;

namespace RunningEventTests
{
    public class HurdlesControllerDouble : IHurdlesController
    {
        public PlayerStateEnum State = PlayerStateEnum.Race;
        public int Jumps;

        public PlayerStateEnum GetPlayerState()
        {
            return State;
        }

        public void Jump()
        {
            ++Jumps;
        }
    }
}
