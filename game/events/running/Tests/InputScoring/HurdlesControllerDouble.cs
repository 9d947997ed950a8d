// A hurdles controller whose athlete state the test sets; it counts the jumps asked of it.
using System;
using HurdlesEvent;

namespace RunningInputScoringTests
{
    public class HurdlesControllerDouble : IHurdlesController
    {
        public PlayerStateEnum State = PlayerStateEnum.Race;
        public int Jumps;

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

        public void Jump()
        {
            ++Jumps;
        }
    }
}
