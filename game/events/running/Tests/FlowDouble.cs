// A flow that only holds a state and a turn, and raises GameStateChanged when told to enter a
// state.
using System;
using Common.InGame;

namespace RunningEventTests
{
    public class FlowDouble : IGameFlow
    {
        public event Action<GameState> GameStateChanged;
        public bool LocalTurn = true;
        public GameState State;

        public void Enter(GameState state)
        {
            State = state;
            if (GameStateChanged != null)
                GameStateChanged(state);
        }

        public bool HasListeners { get { return GameStateChanged != null; } }

        public bool IsLocalTurn() { return LocalTurn; }
        public void SetLocalTurn(bool local) { LocalTurn = local; }
        public GameState CurrentState { get { return State; } }
        public CurrentPlayerEnum GetCurrentPlayer() { return CurrentPlayerEnum.PlayerOne; }
        public void SetPaused(bool paused) { }
        public void AdvanceGameState() { }
        public bool Settling { get { return false; } }
        public void QuitEvent() { }
        public void ReturnToMenu() { }
        public void SaveAndQuit() { }
        public void RequestAdvance() { }
        public bool PeerReady { get; set; }
        public bool LocalReady { get; set; }
        public void SendReady() { }
    }
}
