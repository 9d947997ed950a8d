// A 400 m controller whose athlete state the test sets.
using System;
using FourHundredEvent;

namespace RunningInputScoringTests
{
    public class FourHundredControllerDouble : IFourHundredController
    {
        public PlayerStateEnum State = PlayerStateEnum.Race;

        // The input never listens to state changes.
        public event Action<PlayerStateEnum> PlayerStateChanged { add { } remove { } }

        public bool IsSetSequenceDone()
        {
            return false;
        }

        public float GetResult()
        {
            return 0.0f;
        }

        public PlayerStateEnum GetPlayerState()
        {
            return State;
        }
    }
}
