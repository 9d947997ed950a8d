// The discus controller as the other discus components reach it: the athlete's state, the
// attempt's progress, outcome and distance, and the release, which the peer replays on the
// watching device. The discipline template hears the state changes as PlayerStateChanged.
using OrvikEngine;

namespace DiscusEvent
{
    public interface IDiscusController : ISpinThrowController<PlayerStateEnum, ThrowOutcome>, ISpinThrowRelease
    {
        Vector3 HeldDiscusPosition { get; }
    }
}
