// Stand-ins for what a running state machine reaches: a controller that records the calls made
// on it, the results it submits to, and the four disciplines' state machines with the peer link,
// flow and interpolation attached directly and the level time fixed by the test.
using System;
using System.Collections.Generic;
using Common.InGame;
using OrvikEngine;

namespace RunningPeerTests
{
    public class PeerController<TState> where TState : struct
    {
        public readonly List<string> Calls = new List<string>();
        public bool LocalFinished;

        public event Action<TState> PlayerStateChanged { add { } remove { } }
        public TState GetPlayerState() { return default(TState); }
        public void SetPlayerState(TState state) { }
        public Transform GetAthleteTransform() { return null; }
        public Transform GetCameraTarget() { return null; }
        public float GetProgress() { return 0.0f; }
        public float GetCountdown() { return 0.0f; }
        public void SetCountdown(float seconds) { Calls.Add("SetCountdown " + seconds); }
        public float GetClock() { return 0.0f; }
        public void SetClock(float seconds) { Calls.Add("SetClock " + seconds); }
        public string GetTimeText() { return string.Empty; }
        public bool IsSetSequenceDone() { return true; }
        public float GetResult() { return 0.0f; }
        public bool IsLocalFinished() { return LocalFinished; }
        public void SetLocalFinished(bool finished) { LocalFinished = finished; }
        public bool IsPeerFinished() { return false; }
        public void SetPeerFinished(bool finished) { Calls.Add("SetPeerFinished " + finished); }
        public float GetOtherResult() { return 0.0f; }
        public void SetOtherResult(float seconds) { Calls.Add("SetOtherResult " + seconds); }
    }

    public class HundredMetresController : PeerController<HundredMetresEvent.PlayerStateEnum>,
        HundredMetresEvent.IHundredMetresController
    {
    }

    public class HurdlesController : PeerController<HurdlesEvent.PlayerStateEnum>, HurdlesEvent.IHurdlesController
    {
        public void Jump() { }
        public int GetStride() { return 0; }
        public void SetStride(int stride) { }
        public float Rating() { return 0.0f; }
        public void HitHurdle(float speed) { }
    }

    public class FourHundredController : PeerController<FourHundredEvent.PlayerStateEnum>,
        FourHundredEvent.IFourHundredController
    {
    }

    public class FifteenHundredController : PeerController<FifteenHundredEvent.PlayerStateEnum>,
        FifteenHundredEvent.IFifteenHundredController
    {
    }

    public class PeerResults : IEventResults
    {
        public readonly List<string> Runs = new List<string>();

        public void SubmitAttempt(int attemptNumber, ValueSuccessAttempt attempt, CurrentPlayerEnum player) { }
        public void SubmitRun(float time, CurrentPlayerEnum player) { Runs.Add(time + " " + player); }
        public string TargetText(CurrentPlayerEnum player) { return string.Empty; }
        public Dictionary<CurrentPlayerEnum, Dictionary<int, ValueSuccessAttempt>> AttemptTables { get; set; }
        public Dictionary<CurrentPlayerEnum, float> RunTimes { get; set; }
        public float BestValidAttempt(CurrentPlayerEnum player) { return 0.0f; }
        public int EventPointsOne { get; set; }
        public int EventPointsTwo { get; set; }
    }

    // What a test attaches to a state machine in place of its start.
    public interface IAttachable
    {
        float Now { get; set; }
        void Attach(NetworkPeer peer, IGameFlow flow, NetworkInterpolationBase interpolation);
    }

    public class HundredMetresMachine : HundredMetresEvent.HundredMetresStateMachine, IAttachable
    {
        public float Now { get; set; }
        protected override float LevelTime() { return Now; }

        public void Attach(NetworkPeer peer, IGameFlow flow, NetworkInterpolationBase interpolation)
        {
            Peer = peer;
            GameFlow = flow;
            Interpolation = interpolation;
        }
    }

    public class HurdlesMachine : HurdlesEvent.HurdlesStateMachine, IAttachable
    {
        public float Now { get; set; }
        protected override float LevelTime() { return Now; }

        public void Attach(NetworkPeer peer, IGameFlow flow, NetworkInterpolationBase interpolation)
        {
            Peer = peer;
            GameFlow = flow;
            Interpolation = interpolation;
        }
    }

    public class FourHundredMachine : FourHundredEvent.FourHundredStateMachine, IAttachable
    {
        public float Now { get; set; }
        protected override float LevelTime() { return Now; }

        public void Attach(NetworkPeer peer, IGameFlow flow, NetworkInterpolationBase interpolation)
        {
            Peer = peer;
            GameFlow = flow;
            Interpolation = interpolation;
        }
    }

    public class FifteenHundredMachine : FifteenHundredEvent.FifteenHundredStateMachine, IAttachable
    {
        public float Now { get; set; }
        protected override float LevelTime() { return Now; }

        public void Attach(NetworkPeer peer, IGameFlow flow, NetworkInterpolationBase interpolation)
        {
            Peer = peer;
            GameFlow = flow;
            Interpolation = interpolation;
        }
    }
}
