// The peer-link components with what the engine would give them fixed by the test: the name of
// their object and the level time. A flow that counts what the state machine asks of it.
using System;
using Common.InGame;

namespace GameCoreTests
{
    public class TestPeer : NetworkPeer
    {
        protected override string PeerObjectName
        {
            get { return "Peer"; }
        }

        // Not an engine object: nothing to keep across loads.
        protected override void KeepAcrossLoads()
        {
        }
    }

    public class TestNetworkClock : NetworkClock
    {
        // Seconds since the level loaded.
        public float Now;

        protected override float LevelTime()
        {
            return Now;
        }

        protected override string PeerObjectName
        {
            get { return "Clock"; }
        }
    }

    public class TestStateMachine : EventStateMachineBase
    {
        public override PeerChannel Channel
        {
            get { return PeerChannel.Longjump; }
        }

        public void Attach(NetworkPeer peer, IGameFlow flow)
        {
            Peer = peer;
            GameFlow = flow;
        }
    }

    public class PeerFlowDouble : IGameFlow
    {
        public int Advances;
        public int Returns;
        public bool LocalTurn = true;

        public event Action<GameState> GameStateChanged { add { } remove { } }

        public bool IsLocalTurn() { return LocalTurn; }
        public void SetLocalTurn(bool local) { LocalTurn = local; }
        public GameState CurrentState { get { return GameState.Initial; } }
        public CurrentPlayerEnum GetCurrentPlayer() { return CurrentPlayerEnum.PlayerOne; }
        public void SetPaused(bool paused) { }
        public void AdvanceGameState() { ++Advances; }
        public bool Settling { get { return false; } }
        public void QuitEvent() { }
        public void ReturnToMenu() { ++Returns; }
        public void SaveAndQuit() { }
        public void RequestAdvance() { }
        public bool PeerReady { get; set; }
        public bool LocalReady { get; set; }
        public void SendReady() { }
    }
}
