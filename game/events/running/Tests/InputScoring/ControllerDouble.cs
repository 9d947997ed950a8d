// A running controller whose athlete state the test sets; the athlete starts in the race. The
// other operations keep what they are given.
using System;
using OrvikEngine;

namespace RunningInputScoringTests
{
    public class ControllerDouble<TState> : IRunningController<TState> where TState : struct
    {
        public TState State = RunningStates<TState>.Race;
        float m_Countdown, m_Clock, m_OtherResult;
        bool m_LocalFinished, m_PeerFinished;

        // The input never listens to state changes.
        public event Action<TState> PlayerStateChanged { add { } remove { } }

        public bool IsSetSequenceDone() { return false; }
        public float GetResult() { return 0.0f; }
        public TState GetPlayerState() { return State; }
        public void SetPlayerState(TState state) { State = state; }
        public Transform GetAthleteTransform() { return null; }
        public Transform GetCameraTarget() { return null; }
        public float GetProgress() { return 0.0f; }
        public float GetCountdown() { return m_Countdown; }
        public void SetCountdown(float seconds) { m_Countdown = seconds; }
        public float GetClock() { return m_Clock; }
        public void SetClock(float seconds) { m_Clock = seconds; }
        public string GetTimeText() { return string.Empty; }
        public bool IsLocalFinished() { return m_LocalFinished; }
        public void SetLocalFinished(bool finished) { m_LocalFinished = finished; }
        public bool IsPeerFinished() { return m_PeerFinished; }
        public void SetPeerFinished(bool finished) { m_PeerFinished = finished; }
        public float GetOtherResult() { return m_OtherResult; }
        public void SetOtherResult(float seconds) { m_OtherResult = seconds; }
    }
}
