// A running discipline's game flow: the scene starts when the HUD has built itself, the event
// start and the walk to the start line pass on by themselves, the player's touch moves the
// presentation, the set position and the end of an attempt on, and the athlete's finish is
// submitted as the run's time. A discipline names its controller, HUD and run-out state.
// Main thread only.
using System;
using Common.InGame;

public abstract class RunningFlow<TController, TState> : GameFlowController
    where TController : class, IRunningController<TState>
    where TState : struct
{
    internal TController controller;
    internal IEventHud hud;
    // The other player runs next: set on the presentation and after each finish.
    public bool OtherPlayerFollows { get; set; }

    // The discipline's roles.
    protected abstract TController FindController();
    protected abstract IEventHud FindHud();

    // After a touch moved the game on.
    protected virtual void OnAdvancedByTouch()
    {
    }

    public override void Start()
    {
        controller = FindController();
        hud = FindHud();
        StateMachine = Roles.Find<IPeerRelay>(SceneLocator.FlowTag);
        GameStateChanged += OnGameStateChanged;
        // A scene without one of its roles cannot start; say which one is missing.
        if (hud != null)
            hud.HudReady += OnHudReady;
        else
            GameLog.Print(GetType().Name + ": the scene has no HUD");
        if (controller != null)
            controller.PlayerStateChanged += OnAthleteStateChanged;
        else
            GameLog.Print(GetType().Name + ": the scene has no controller");
        base.Start();
    }

    public void OnDestroy()
    {
        GameStateChanged -= OnGameStateChanged;
        if (hud != null)
            hud.HudReady -= OnHudReady;
        if (controller != null)
            controller.PlayerStateChanged -= OnAthleteStateChanged;
    }

    // The scene really starts here, still in the initial state.
    internal void OnHudReady()
    {
        GameSession session = GameSession.Instance;
        if (session.ResumePending)
        {
            RestoreSavedGame();
            AttemptCount = EventResults.AttemptTables[CurrentPlayerEnum.PlayerOne].Count;
            SetGameState(GameState.Presentation);
        }
        else if (session.GameMode != GameModeEnum.TwoDevices || session.NetworkTurn == 0)
        {
            // Without the turn the peer's relayed state moves this device on.
            AdvanceGameState();
        }
        SetAllPaused(false);
    }

    void OnGameStateChanged(GameState state)
    {
        if (state == GameState.Welcome)
        {
            AttemptCount = 0;
            StartAutoAdvance();
        }
        else if (state == GameState.Presentation)
        {
            OtherPlayerFollows = true;
        }
        else if (state == GameState.AttemptStart)
        {
            StartAutoAdvance();
        }
    }

    // A touch that began on the screen.
    public override void RequestAdvance()
    {
        if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices && !IsLocalTurn())
            return;
        if (Settling)
            return;
        GameState state = CurrentState;
        if (state == GameState.Presentation || state == GameState.AttemptOver ||
            (state == GameState.GetReady && controller != null && controller.IsSetSequenceDone()))
        {
            AdvanceGameState();
            OnAdvancedByTouch();
        }
    }

    void OnAthleteStateChanged(TState athleteState)
    {
        if (!RunningStates<TState>.Same(athleteState, RunningStates<TState>.RunOut))
            return;
        float time = controller.GetResult();
        GameSession session = GameSession.Instance;
        if (session.GameMode == GameModeEnum.TwoDevices)
        {
            CurrentPlayerEnum player = IsLocalTurn() ? CurrentPlayerEnum.PlayerOne : CurrentPlayerEnum.PlayerTwo;
            EventResults.SubmitRun(time, player);
        }
        else
        {
            EventResults.SubmitRun(time, GetCurrentPlayer());
        }
        OtherPlayerFollows = session.GameMode == GameModeEnum.SharedDevice &&
                             session.CurrentPlayer == CurrentPlayerEnum.PlayerOne;
    }
}
