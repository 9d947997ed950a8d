// A scene's flow as the HUD, the input and the overlay see it: a state the test sets (raising
// GameStateChanged as the flow does) and the calls those components make, in order. Pausing
// reaches the components the test registered, as the flow pauses every game behaviour.
using System;
using System.Collections.Generic;
using Common.InGame;

namespace GameCoreTests
{
    public class FlowDouble : IGameFlow
    {
        GameState m_State = GameState.Initial;

        public readonly List<string> Calls = new List<string>();
        public readonly List<GameBehaviour> Paused = new List<GameBehaviour>();
        public bool LocalTurn = true;

        public event Action<GameState> GameStateChanged;

        public GameState CurrentState { get { return m_State; } }

        public void Enter(GameState state)
        {
            m_State = state;
            if (GameStateChanged != null)
                GameStateChanged(state);
        }

        public int Count(string call)
        {
            return Calls.FindAll(c => c == call).Count;
        }

        public bool IsLocalTurn() { return LocalTurn; }
        public void SetLocalTurn(bool local) { LocalTurn = local; }
        public CurrentPlayerEnum GetCurrentPlayer() { return GameSession.Instance.CurrentPlayer; }

        public void SetPaused(bool paused)
        {
            Calls.Add("SetPaused " + paused);
            foreach (GameBehaviour behaviour in Paused)
                behaviour.SetPaused(paused);
        }

        public void AdvanceGameState() { Calls.Add("AdvanceGameState"); }
        public bool Settling { get { return false; } }
        public void QuitEvent() { Calls.Add("QuitEvent"); }
        public void ReturnToMenu() { Calls.Add("ReturnToMenu"); }
        public void SaveAndQuit() { Calls.Add("SaveAndQuit"); }
        public void RequestAdvance() { Calls.Add("RequestAdvance"); }
        public bool PeerReady { get; set; }
        public bool LocalReady { get; set; }
        public void SendReady() { Calls.Add("SendReady"); }
    }
}
