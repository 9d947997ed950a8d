// A spin throw's attempt as the flow, the overlay and the relay reach it: its result, the
// distance shown, and the release and the drop that the peer replays on the watching device.
using Common.InGame;
using OrvikEngine;

public interface ISpinThrowRelease : ISpinThrowAttempt
{
    Transform AthleteTransform { get; }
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
