// The shot put controller as the other shot-put components reach it: the athlete's state and the
// attempt's outcome; IShotputAttempt adds the progress, the distance and the release, which the
// peer replays on the watching device. The discipline template hears the state changes as
// PlayerStateChanged.
namespace ShotputEvent
{
    public interface IShotputController : ISpinThrowController<PlayerStateEnum, ThrowOutcome>
    {
    }

    // The rest of the controller, for the components that show and relay the attempt.
    public interface IShotputAttempt : ISpinThrowRelease
    {
    }
}
