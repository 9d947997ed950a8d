// A discipline's flow as the rest of the scene sees it. Main thread only.
using System;
using Common.InGame;

public interface IGameFlow
{
    event Action<GameState> GameStateChanged;
    bool IsLocalTurn();
    void SetLocalTurn(bool local);
    GameState CurrentState { get; }
    CurrentPlayerEnum GetCurrentPlayer();
    void SetPaused(bool paused);
    void AdvanceGameState();
    bool Settling { get; }
    void QuitEvent();
    void ReturnToMenu();
    void SaveAndQuit();
    // The player's request to move on.
    void RequestAdvance();
    bool PeerReady { get; set; }
    bool LocalReady { get; set; }
    void SendReady();
}
