// The discus controller as the other discus components reach it: the athlete's state, the
// attempt's progress, outcome and distance, and the release, which the peer replays on the
// watching device. The discipline template hears the state changes as PlayerStateChanged.
using Common.InGame;
using OrvikEngine;

namespace DiscusEvent
{
    public interface IDiscusController : ISpinThrowController<PlayerStateEnum, ThrowOutcome>, ISpinThrowAttempt
    {
        Transform AthleteTransform { get; }
        Vector3 HeldDiscusPosition { get; }
        float Distance { get; }
        void SetDistance(float distance);
        // The distance as shown, or empty without a measured throw.
        string ResultText { get; }
        float Progress { get; }
        ValueSuccessAttempt AttemptResult();
        // Degrees about world up from the launch direction; the force's magnitude.
        void Release(float angle, float power);
        void Drop(float power);
    }
}
