// A running controller the test drives: it raises athlete states and keeps what it is given.
using System;
using OrvikEngine;

namespace RunningPresentationTests
{
    public class StandInController<TState> : IRunningController<TState> where TState : struct
    {
        public TState State;
        public Transform CameraTarget;
        public bool SetSequenceDone;
        public float Countdown, Clock, Result, OtherResult;
        public bool LocalFinished, PeerFinished;
        public string TimeText = "12.34 s";

        public event Action<TState> PlayerStateChanged;

        public void Raise(int state)
        {
            State = (TState)Enum.ToObject(typeof(TState), state);
            if (PlayerStateChanged != null)
                PlayerStateChanged(State);
        }

        public int Listeners { get { return PlayerStateChanged == null ? 0 : PlayerStateChanged.GetInvocationList().Length; } }

        public TState GetPlayerState() { return State; }
        public void SetPlayerState(TState state) { Raise(Convert.ToInt32(state)); }
        public Transform GetAthleteTransform() { return null; }
        public Transform GetCameraTarget() { return CameraTarget; }
        public float GetProgress() { return 0.0f; }
        public float GetCountdown() { return Countdown; }
        public void SetCountdown(float seconds) { Countdown = seconds; }
        public float GetClock() { return Clock; }
        public void SetClock(float seconds) { Clock = seconds; }
        public string GetTimeText() { return TimeText; }
        public bool IsSetSequenceDone() { return SetSequenceDone; }
        public float GetResult() { return Result; }
        public bool IsLocalFinished() { return LocalFinished; }
        public void SetLocalFinished(bool finished) { LocalFinished = finished; }
        public bool IsPeerFinished() { return PeerFinished; }
        public void SetPeerFinished(bool finished) { PeerFinished = finished; }
        public float GetOtherResult() { return OtherResult; }
        public void SetOtherResult(float seconds) { OtherResult = seconds; }
    }

    public class HundredMetresStandIn : StandInController<HundredMetresEvent.PlayerStateEnum>,
        HundredMetresEvent.IHundredMetresController
    {
    }

    public class FourHundredStandIn : StandInController<FourHundredEvent.PlayerStateEnum>,
        FourHundredEvent.IFourHundredController
    {
    }

    public class FifteenHundredStandIn : StandInController<FifteenHundredEvent.PlayerStateEnum>,
        FifteenHundredEvent.IFifteenHundredController
    {
    }

    public class HurdlesStandIn : StandInController<HurdlesEvent.PlayerStateEnum>, HurdlesEvent.IHurdlesController
    {
        public int Stride;
        public void Jump() { }
        public int GetStride() { return Stride; }
        public void SetStride(int stride) { Stride = stride; }
        public float Rating() { return 0.3f; }
        public void HitHurdle(float speed) { }
    }
}
