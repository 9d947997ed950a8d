// The scene's event audio as the flow, the overlay and the HUD reach it: the discipline's audio
// component. Main thread only.
using Common.InGame;

public interface IEventAudio
{
    void OnGameStateChanged(GameState state);
    void PlayEffect();
}
