// A long jump controller whose state and progress the test sets; it records the gestures and
// state changes it is given.
using System;
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;
using LongjumpEvent;
using OrvikEngine;

namespace JumpingEventTests
{
    public class LongjumpControllerDouble : ILongjumpController
    {
        public event Action<PlayerStateEnum> PlayerStateChanged;
        public PlayerStateEnum Current;
        public readonly List<string> Calls = new List<string>();

        public PlayerStateEnum State { get { return Current; } }
        public void SetState(PlayerStateEnum newState)
        {
            Current = newState;
            if (PlayerStateChanged != null)
                PlayerStateChanged(newState);
        }
        public Transform AthleteTransform { get { return null; } }
        public Transform MeasurePointTransform { get { return null; } }
        public float Progress { get; set; }
        public string ResultText() { return string.Empty; }
        public float Distance { get; set; }
        public void SetDistance(float metres) { Distance = metres; }
        public ValueSuccessAttempt AttemptResult() { return new ValueSuccessAttempt(0.0f, false); }
        public Vector3 PathOffset { get { return Vector3.Zero; } }
        public float RunSpeed() { return 0.3f; }
        public void StartRun() { Calls.Add("start"); }
        public void JumpSwipe(float degrees) { Calls.Add("jump " + degrees.ToString("0.###", CultureInfo.InvariantCulture)); }
        public void AddStroke(float length, float seconds)
        {
            Calls.Add("stroke " + length.ToString(CultureInfo.InvariantCulture) + " " +
                      seconds.ToString(CultureInfo.InvariantCulture));
        }
        public void TakeOff(float degrees, float speed) { Calls.Add("take-off"); }
    }
}
