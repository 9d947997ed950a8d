// A discus controller that stores what it is told and raises its state changes; the rules are
// the test's.
using System;
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;
using DiscusEvent;
using OrvikEngine;

namespace ThrowingEventTests
{
    public class DiscusControllerDouble : IDiscusController
    {
        public readonly List<PlayerStateEnum> States = new List<PlayerStateEnum>();

        public event Action<PlayerStateEnum> StateChanged;

        event Action<PlayerStateEnum> IDisciplineController<PlayerStateEnum>.PlayerStateChanged
        {
            add { StateChanged += value; }
            remove { StateChanged -= value; }
        }
        public PlayerStateEnum State { get; set; }
        public int StateNumber { get { return (int)State; } }

        public void SetState(PlayerStateEnum state)
        {
            if (state == State)
                return;
            State = state;
            States.Add(state);
            if (StateChanged != null)
                StateChanged(state);
        }

        public Transform AthleteTransform { get { return null; } }
        public Transform MarkerTransform { get { return null; } }
        public Transform FocusTransform { get { return null; } }
        public Vector3 HeldDiscusPosition { get { return Vector3.Zero; } }
        public Vector3 ReleasePosition { get { return Vector3.Zero; } }
        public bool Thrown { get { return false; } }
        public float Distance { get; set; }
        public void SetDistance(float distance) { Distance = distance; }
        public string ResultText { get { return string.Empty; } }
        public float Progress { get { return 0.0f; } }
        public ThrowOutcome Outcome { get; set; }
        public void SetOutcome(ThrowOutcome outcome) { Outcome = outcome; }
        public ValueSuccessAttempt AttemptResult() { return new ValueSuccessAttempt(Distance, Outcome == ThrowOutcome.Valid); }
        public readonly List<string> Calls = new List<string>();
        public void Release(float angle, float power) { Calls.Add("Release " + angle + " " + power); }
        public void Drop(float power) { Calls.Add("Drop " + power); }
    }
}
