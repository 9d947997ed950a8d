// A running discipline's controller as the flow sees it, over the discipline's athlete states.
// Main thread only.
public interface IRunningController<TState> : IDisciplineController<TState> where TState : struct
{
    // False while the controller has no athlete.
    bool IsSetSequenceDone();
    // The finish time in game seconds.
    float GetResult();
    // The local athlete's state.
    TState GetPlayerState();
}
