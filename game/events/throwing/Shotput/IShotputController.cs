// The shot put controller as the other shot-put components reach it: the athlete's state and the
// attempt's outcome, which the spin input sets at a lift. The discipline template hears the
// state changes as PlayerStateChanged.
using System;

namespace ShotputEvent
{
    public interface IShotputController : IDisciplineController<PlayerStateEnum>
    {
        event Action<PlayerStateEnum> StateChanged;
        PlayerStateEnum State { get; }
        void SetState(PlayerStateEnum state);
        ThrowOutcome Outcome { get; }
        void SetOutcome(ThrowOutcome outcome);
    }
}
