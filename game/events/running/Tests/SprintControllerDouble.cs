// A 100 m controller whose athlete state the test sets.
using HundredMetresEvent;

namespace RunningEventTests
{
    public class SprintControllerDouble : IHundredMetresController
    {
        public PlayerStateEnum State = PlayerStateEnum.Race;

        public PlayerStateEnum GetPlayerState()
        {
            return State;
        }
    }
}
