// A running discipline's controller as the flow sees it, over the discipline's athlete states.
// Main thread only.
using System;

public interface IRunningController<TState> where TState : struct
{
    event Action<TState> PlayerStateChanged;
    // False while the controller has no athlete.
    bool IsSetSequenceDone();
    // The finish time in game seconds.
    float GetResult();
    // The local athlete's state.
    TState GetPlayerState();
}
