// Running controllers whose athlete state the test sets, one for each discipline the input tests
// drive; the athlete starts in the race.
using System;

namespace RunningInputScoringTests
{
    public class ControllerDouble<TState> : IRunningController<TState> where TState : struct
    {
        public TState State = RunningStates<TState>.Race;

        // The input never listens to state changes.
        public event Action<TState> PlayerStateChanged { add { } remove { } }

        public bool IsSetSequenceDone()
        {
            return false;
        }

        public float GetResult()
        {
            return 0.0f;
        }

        public TState GetPlayerState()
        {
            return State;
        }
    }

    public class SprintControllerDouble : ControllerDouble<HundredMetresEvent.PlayerStateEnum>,
        HundredMetresEvent.IHundredMetresController
    {
    }

    public class FourHundredControllerDouble : ControllerDouble<FourHundredEvent.PlayerStateEnum>,
        FourHundredEvent.IFourHundredController
    {
    }

    // Counts the jumps asked of it.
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
