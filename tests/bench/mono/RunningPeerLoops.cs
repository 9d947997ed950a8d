// The running events' athlete messages, compiled with the game's scripts: a snapshot sent by one
// state machine and read by another's (built, framed, delivered, split, checked and buffered),
// beside the game core's flow state change sent and read the same way.
using System;
using Common.InGame;
using HundredMetresEvent;
using OrvikEngine;

namespace GameBench
{
    public static class RunningPeerLoops
    {
        static BenchMachine s_Sender, s_Receiver;
        static BenchRelay s_FlowSender, s_FlowReceiver;
        static BenchPeerFlow s_ReceiverFlow;

        static void Prepare()
        {
            if (s_Sender != null)
                return;
            BenchPeer sendingPeer = new BenchPeer();
            BenchPeer receivingPeer = new BenchPeer();
            PeerSession.Current = new DeliveringSession(receivingPeer);
            GameClock.Current = new IdleClock();
            s_ReceiverFlow = new BenchPeerFlow { LocalTurn = false };
            s_Sender = new BenchMachine(sendingPeer, new BenchPeerFlow());
            s_Receiver = new BenchMachine(receivingPeer, s_ReceiverFlow);
            s_Receiver.SetPeerSessionActive(true);
            s_FlowSender = new BenchRelay(sendingPeer, new BenchPeerFlow());
            s_FlowReceiver = new BenchRelay(receivingPeer, s_ReceiverFlow);
            receivingPeer.LongjumpMessage += payload => s_FlowReceiver.HandleFlowMessage(NetworkPeer.SplitFields(payload));
        }

        // Returns the snapshots buffered on the receiving side.
        public static int AthleteStateRoundTrip(int count)
        {
            Prepare();
            for (int i = 0; i < count; ++i)
            {
                s_Sender.Now = i * 0.05f;
                s_Sender.SendAthleteState(4, (i % 100) * 0.01f, 0.625f, 0.0f, 3.5f + i * 0.05f);
            }
            return s_Receiver.Interpolation.Count;
        }

        // Returns the advances the receiving flow made.
        public static int FlowStateChangeRoundTrip(int count)
        {
            Prepare();
            for (int i = 0; i < count; ++i)
                s_FlowSender.SendGameState(GameState.InAction);
            return s_ReceiverFlow.Advances;
        }
    }

    public class BenchPeer : NetworkPeer
    {
        protected override string PeerObjectName { get { return "Peer"; } }
    }

    // Hands every text at once to the other device's peer link.
    public class DeliveringSession : IPeerSession
    {
        readonly NetworkPeer m_Receiver;

        public DeliveringSession(NetworkPeer receiver) { m_Receiver = receiver; }

        public event Action<string> PeerConnected { add { } remove { } }
        public event Action<string> PeerDisconnected { add { } remove { } }
        public event Action PeerListCleared { add { } remove { } }
        public void InvalidateSession() { }
        public void ShowPeerPicker(bool includeOnline) { }
        public void AllowReceiver(string objectName, string methodName) { }

        public void SendMessage(string objectName, string methodName, string text, bool reliable)
        {
            m_Receiver.OnPeerMessage(text);
        }
    }

    public class BenchPeerFlow : IGameFlow
    {
        public int Advances;
        public bool LocalTurn = true;

        public event Action<GameState> GameStateChanged { add { } remove { } }
        public bool IsLocalTurn() { return LocalTurn; }
        public void SetLocalTurn(bool local) { LocalTurn = local; }
        public GameState CurrentState { get { return GameState.InAction; } }
        public CurrentPlayerEnum GetCurrentPlayer() { return CurrentPlayerEnum.PlayerOne; }
        public void SetPaused(bool paused) { }
        public void AdvanceGameState() { ++Advances; }
        public bool Settling { get { return false; } }
        public void QuitEvent() { }
        public void ReturnToMenu() { }
        public void SaveAndQuit() { }
        public void RequestAdvance() { }
        public bool PeerReady { get; set; }
        public bool LocalReady { get; set; }
        public void SendReady() { }
    }

    public class BenchController : IHundredMetresController
    {
        float m_Clock, m_Countdown;

        public event Action<PlayerStateEnum> PlayerStateChanged { add { } remove { } }
        public PlayerStateEnum GetPlayerState() { return PlayerStateEnum.Race; }
        public void SetPlayerState(PlayerStateEnum state) { }
        public Transform GetAthleteTransform() { return null; }
        public Transform GetCameraTarget() { return null; }
        public float GetProgress() { return 0f; }
        public float GetCountdown() { return m_Countdown; }
        public void SetCountdown(float seconds) { m_Countdown = seconds; }
        public float GetClock() { return m_Clock; }
        public void SetClock(float seconds) { m_Clock = seconds; }
        public string GetTimeText() { return string.Empty; }
        public bool IsSetSequenceDone() { return true; }
        public float GetResult() { return 0f; }
        public bool IsLocalFinished() { return false; }
        public void SetLocalFinished(bool finished) { }
        public bool IsPeerFinished() { return false; }
        public void SetPeerFinished(bool finished) { }
        public float GetOtherResult() { return 0f; }
        public void SetOtherResult(float seconds) { }
    }

    // The 100 m's state machine with its roles attached directly and the level time given.
    public class BenchMachine : HundredMetresStateMachine
    {
        public float Now;

        public BenchMachine(NetworkPeer peer, IGameFlow flow)
        {
            Peer = peer;
            GameFlow = flow;
            Interpolation = new NetworkInterpolationBase();
            controller = new BenchController();
            HundredMetresAthleteSetup setup = new HundredMetresAthleteSetup();
            setup.SetRemoteState(PlayerStateEnum.Race);
            athleteSetup = setup;
        }

        protected override float LevelTime() { return Now; }
    }

    // The game core's flow messages alone, on a channel of their own.
    public class BenchRelay : EventStateMachineBase
    {
        public BenchRelay(NetworkPeer peer, IGameFlow flow)
        {
            Peer = peer;
            GameFlow = flow;
        }

        public override PeerChannel Channel { get { return PeerChannel.Longjump; } }
    }
}
