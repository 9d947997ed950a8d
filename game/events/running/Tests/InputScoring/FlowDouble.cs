// A flow whose state and input lock the test sets; it counts the player's requests to move on.
using System;
using Common.InGame;

namespace RunningInputScoringTests
{
    public class FlowDouble : IGameFlow
    {
        public event Action<GameState> GameStateChanged;

        public GameState State = GameState.InAction;
        public bool Locked;
        public bool LocalTurn = true;
        public int Requests;

        public GameState CurrentState { get { return State; } }
        public bool Settling { get { return Locked; } }
        public bool PeerReady { get; set; }
        public bool LocalReady { get; set; }

        public bool IsLocalTurn() { return LocalTurn; }
        public void SetLocalTurn(bool local) { LocalTurn = local; }
        public CurrentPlayerEnum GetCurrentPlayer() { return CurrentPlayerEnum.PlayerOne; }
        public void SetPaused(bool paused) { }
        public void AdvanceGameState() { }
        public void QuitEvent() { }
        public void ReturnToMenu() { }
        public void SaveAndQuit() { }
        public void RequestAdvance() { ++Requests; }
        public void SendReady() { }

        public void Raise(GameState state)
        {
            State = state;
            if (GameStateChanged != null)
                GameStateChanged(state);
        }
    }
}
