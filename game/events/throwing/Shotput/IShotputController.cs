// The shot put controller as the other shot-put components reach it: the athlete's state, the
// attempt's progress, outcome and distance, and the release, which the peer replays on the
// watching device. The discipline template hears the state changes as PlayerStateChanged.
using Common.InGame;
using OrvikEngine;

namespace ShotputEvent
{
    public interface IShotputController : ISpinThrowController<PlayerStateEnum, ThrowOutcome>
    {
    }

    // The rest of the controller, for the components that show and relay the attempt.
    public interface IShotputAttempt : ISpinThrowAttempt
    {
        Transform AthleteTransform { get; }
        float Distance { get; }
        void SetDistance(float distance);
        // The distance as shown, or empty without a measured put.
        string ResultText { get; }
        float Progress { get; }
        ValueSuccessAttempt AttemptResult();
        // Degrees about world up from the launch direction; the force's magnitude.
        void Release(float angle, float power);
        void Drop(float power);
    }
}
