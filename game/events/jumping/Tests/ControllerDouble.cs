// A high jump controller whose state the test sets.
using System;
using HighjumpEvent;
using OrvikEngine;

namespace JumpingEventTests
{
    public class ControllerDouble : IHighjumpController
    {
        public event Action<PlayerStateEnum> PlayerStateChanged;
        public PlayerStateEnum Current;

        public PlayerStateEnum State { get { return Current; } }
        public void SetState(PlayerStateEnum newState)
        {
            Current = newState;
            if (PlayerStateChanged != null)
                PlayerStateChanged(newState);
        }
        public float Progress { get; set; }
        public Transform AthleteTransform { get { return null; } }
        public bool BarFault { get; set; }
        public bool Landed { get; set; }
        public bool IsBarKnocked() { return false; }
        public float RunSpeed() { return 0.0f; }
        public void ApplyRemoteState(Vector3 position, Vector3 takeoffPoint, float jumpHeight) { }
    }
}
