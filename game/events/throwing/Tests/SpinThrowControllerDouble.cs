// Spin-throw controllers that store what they are told and raise their state changes; the rules
// are the test's. Calls lists, in order, the states and outcomes by name, "Release angle power"
// and "Drop power".
using System;
using System.Collections.Generic;
using Common.InGame;
using OrvikEngine;

namespace ThrowingEventTests
{
    public class SpinThrowControllerDouble<TState, TOutcome> : ISpinThrowController<TState, TOutcome>, ISpinThrowRelease
        where TState : struct
        where TOutcome : struct
    {
        readonly TOutcome m_Valid;
        public readonly List<TState> States = new List<TState>();
        public readonly List<string> Calls = new List<string>();

        public SpinThrowControllerDouble(TOutcome valid)
        {
            m_Valid = valid;
        }

        public event Action<TState> StateChanged;

        event Action<TState> IDisciplineController<TState>.PlayerStateChanged
        {
            add { StateChanged += value; }
            remove { StateChanged -= value; }
        }

        public TState State { get; set; }
        public int StateNumber { get { return Convert.ToInt32(State); } }
        public TOutcome Outcome { get; private set; }

        public void SetState(TState state)
        {
            if (EqualityComparer<TState>.Default.Equals(state, State))
                return;
            State = state;
            States.Add(state);
            Calls.Add(state.ToString());
            if (StateChanged != null)
                StateChanged(state);
        }

        // The state by its name, as the tests' tables give it.
        public void SetState(string name)
        {
            SetState((TState)Enum.Parse(typeof(TState), name));
        }

        public void SetOutcome(TOutcome outcome)
        {
            Outcome = outcome;
            Calls.Add(outcome.ToString());
        }

        public void SetOutcome(string name)
        {
            SetOutcome((TOutcome)Enum.Parse(typeof(TOutcome), name));
        }

        public Transform AthleteTransform { get { return null; } }
        public Transform MarkerTransform { get; set; }
        public Transform FocusTransform { get; set; }
        public Vector3 ReleasePosition { get; set; }
        public bool Thrown { get; set; }
        public float Distance { get; set; }
        public void SetDistance(float distance) { Distance = distance; }
        string m_ResultText = string.Empty;
        // As the controller shows it: empty until the test gives one.
        public string ResultText { get { return m_ResultText; } set { m_ResultText = value; } }
        public float Progress { get { return 0.0f; } }

        public ValueSuccessAttempt AttemptResult()
        {
            return new ValueSuccessAttempt(Distance, EqualityComparer<TOutcome>.Default.Equals(Outcome, m_Valid));
        }

        public void Release(float angle, float power) { Calls.Add("Release " + angle + " " + power); }
        public void Drop(float power) { Calls.Add("Drop " + power); }
    }

    public class DiscusControllerDouble : SpinThrowControllerDouble<DiscusEvent.PlayerStateEnum, DiscusEvent.ThrowOutcome>,
                                          DiscusEvent.IDiscusController
    {
        public DiscusControllerDouble() : base(DiscusEvent.ThrowOutcome.Valid)
        {
        }

        public Vector3 HeldDiscusPosition { get { return Vector3.Zero; } }
    }

    public class ShotputControllerDouble : SpinThrowControllerDouble<ShotputEvent.PlayerStateEnum, ShotputEvent.ThrowOutcome>,
                                           ShotputEvent.IShotputController, ShotputEvent.IShotputAttempt
    {
        public ShotputControllerDouble() : base(ShotputEvent.ThrowOutcome.Valid)
        {
        }
    }
}
