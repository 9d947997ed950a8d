// The javelin controller as the other javelin components reach it: the athlete's state and
// progress, the attempt's distance and result, the three commands of the touch input and the
// release, which the peer replays on the watching device. The discipline template hears the state
// changes as PlayerStateChanged.
using System;
using Common.InGame;
using OrvikEngine;

namespace JavelinEvent
{
    public interface IJavelinController : IDisciplineController<PlayerStateEnum>
    {
        event Action<PlayerStateEnum> StateChanged;
        PlayerStateEnum State { get; }
        void SetState(PlayerStateEnum state);
        Transform MarkerTransform { get; }
        float Progress { get; }
        // The distance as shown, or empty until a throw was measured in this attempt.
        string ResultText { get; }
        float Distance { get; }
        void SetDistance(float distance);
        ValueSuccessAttempt AttemptResult();
        float Speed { get; }
        // A javelin was released in this attempt.
        bool Thrown { get; }
        IJavelinImplement ThrownJavelin { get; }
        void StartRunUp();
        // Degrees above the horizontal.
        void Throw(float angle);
        // Pixels, seconds.
        void AddStroke(float length, float duration);
        void Launch(JavelinLaunchKind kind, Vector3 direction, float angle, float power);
    }
}
