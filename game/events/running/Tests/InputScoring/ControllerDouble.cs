// A running controller whose athlete state the test sets; the athlete starts in the race.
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
}
