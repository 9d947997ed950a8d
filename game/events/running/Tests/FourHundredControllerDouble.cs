// A 400 m controller whose athlete state the test sets.
using FourHundredEvent;

namespace RunningEventTests
{
    public class FourHundredControllerDouble : IFourHundredController
    {
        public PlayerStateEnum State = PlayerStateEnum.Race;

        public PlayerStateEnum GetPlayerState()
        {
            return State;
        }
    }
}
