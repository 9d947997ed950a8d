// The pole vault controller as the scene's other components reach it. Main thread only.
using System;
using Common.InGame;
using OrvikEngine;

namespace PolevaultEvent
{
    public interface IPolevaultController : IDisciplineController<PlayerStateEnum>
    {
        PlayerStateEnum State { get; }
        void SetState(PlayerStateEnum newState);
        Transform AthleteTransform { get; }
        Transform MeasurePointTransform { get; }
        float Progress { get; }
        string ResultText();
        ValueSuccessAttempt AttemptResult();
        float RunSpeed();
        // The player's gestures.
        void StartRun();
        void PlantSwipe();
        void AddStroke(float length, float duration);
        // A state change from the peer: the sender's position and take-off value.
        void SetAthletePose(Vector3 position, float takeOffValue);
    }
}
