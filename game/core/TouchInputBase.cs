// The base of the disciplines' input managers. Outside the attempt it turns every touch that
// begins into the player's request to move on (tap to continue); while the attempt is in action
// it hands the frame to the discipline's own gesture handling. The derived class sets Flow in its
// start. Main thread only.
using Common.InGame;
using OrvikEngine;

public class TouchInputBase : GameBehaviour
{
    public IGameFlow Flow { get; set; }

    public override void OnUpdate()
    {
        if (Flow == null)
            return;
        switch (Flow.CurrentState)
        {
        case GameState.Welcome:
        case GameState.WelcomeAlternate:
        case GameState.Presentation:
        case GameState.GetReady:
        case GameState.AttemptOver:
        case GameState.EventOver:
            PassTaps();
            break;
        case GameState.InAction:
            ProcessInput();
            break;
        }
    }

    // The discipline's gestures, once a frame while the attempt is in action.
    public virtual void ProcessInput()
    {
    }

    // On two devices only the device that holds the turn moves the flow on.
    void PassTaps()
    {
        if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices && !Flow.IsLocalTurn())
            return;
        TouchSample[] touches = TouchSource.Current.GetTouches();
        for (int i = 0; i < touches.Length; ++i)
        {
            if (touches[i].Phase == TouchPhase.Began)
                Flow.RequestAdvance();
        }
    }
}
