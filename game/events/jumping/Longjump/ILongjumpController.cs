// The long jump controller as the scene's other components reach it. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace LongjumpEvent
{
    public interface ILongjumpController : IDisciplineController<PlayerStateEnum>
    {
        PlayerStateEnum State { get; }
        void SetState(PlayerStateEnum newState);
        Transform AthleteTransform { get; }
        // Where the jump is measured to: a mark on the athlete at ground level.
        Transform MeasurePointTransform { get; }
        float Progress { get; }
        string ResultText();
        // The jump's distance in metres as last measured or received.
        float Distance { get; }
        void SetDistance(float metres);
        // Measures a valid jump; (0, false) for a void one.
        ValueSuccessAttempt AttemptResult();
        // Added to a path's point to place the athlete.
        Vector3 PathOffset { get; }
        float RunSpeed();
        void StartRun();
        void JumpSwipe(float degrees);
        void AddStroke(float length, float seconds);
        void TakeOff(float degrees, float speed);
    }
}
