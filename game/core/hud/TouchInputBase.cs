// The base of each discipline's touch input manager: a tap asks the flow to move on in the states
// that wait for the player, and the frames of InAction go to the discipline's own handling. In
// TwoDevices mode only the device holding the turn may ask. Main thread only.
using Common.InGame;
using OrvikEngine;

public class TouchInputBase : GameBehaviour
{
    // Set by the derived input manager when it starts.
    public IGameFlow Flow;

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
            if (GameSession.Instance.GameMode != GameModeEnum.TwoDevices || Flow.IsLocalTurn())
                TapToAdvance();
            break;
        case GameState.InAction:
            HandleActionInput();
            break;
        }
    }

    // The discipline's input during InAction.
    public virtual void HandleActionInput()
    {
    }

    // Every touch that began this frame is one request; the flow decides what each does.
    public void TapToAdvance()
    {
        TouchPhase[] phases = CurrentTouchPhases();
        for (int i = 0; i < phases.Length; ++i)
        {
            if (phases[i] == TouchPhase.Began)
                Flow.RequestAdvance();
        }
    }

    // The phases of this frame's touches, in the engine's order (from the touch source, which
    // tests may replace; tests may also give their own phases).
    protected internal virtual TouchPhase[] CurrentTouchPhases()
    {
        TouchSample[] touches = TouchSource.Current.GetTouches();
        TouchPhase[] phases = new TouchPhase[touches.Length];
        for (int i = 0; i < touches.Length; ++i)
            phases[i] = touches[i].Phase;
        return phases;
    }
}
