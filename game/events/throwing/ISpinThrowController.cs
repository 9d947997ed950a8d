// A spin throw's controller as its input and relay reach it, over the discipline's athlete states
// and attempt outcomes. The discipline template hears the state changes as PlayerStateChanged.
using System;

public interface ISpinThrowController<TState, TOutcome> : IDisciplineController<TState>
    where TState : struct where TOutcome : struct
{
    event Action<TState> StateChanged;
    TState State { get; }
    // The state as every spin throw numbers it (ThrowStates).
    int StateNumber { get; }
    void SetState(TState state);
    TOutcome Outcome { get; }
    void SetOutcome(TOutcome outcome);
}
