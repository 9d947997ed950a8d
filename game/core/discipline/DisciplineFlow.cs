// The game flow every discipline shares. At start it finds the discipline's roles and wires
// them; a scene without its HUD or controller says which one is missing and never starts. The
// event starts when the HUD has built itself: a resumed game at its presentation with its saved
// attempts, otherwise from the initial state, which a device without the turn leaves only when
// the peer's state arrives. The player's touch moves the presentation, the set position and the
// end of an attempt on. A kind says when its set position may be left and what its athlete's
// states mean; a discipline names its controller and HUD. Main thread only.
using Common.InGame;

public abstract class DisciplineFlow<TController, TState> : GameFlowController
    where TController : class, IDisciplineController<TState>
    where TState : struct
{
    internal TController controller;
    internal IEventHud hud;

    // The discipline's roles.
    protected abstract TController FindController();
    protected abstract IEventHud FindHud();

    // The athlete state machine, which relays the flow to the peer.
    protected virtual IPeerRelay FindStateMachine()
    {
        return Roles.Find<IPeerRelay>(SceneLocator.FlowTag);
    }

    // Whether a touch may move the set position on.
    protected virtual bool MayLeaveGetReady()
    {
        return true;
    }

    // After a touch moved the game on.
    protected virtual void OnAdvancedByTouch()
    {
    }

    // When the HUD is ready, before the game first moves on.
    protected virtual void BeforeFirstAdvance()
    {
    }

    // The local athlete's state changed.
    protected virtual void OnAthleteStateChanged(TState athleteState)
    {
    }

    public override void Start()
    {
        controller = FindController();
        hud = FindHud();
        StateMachine = FindStateMachine();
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
        if (hud != null)
            hud.HudReady -= OnHudReady;
        if (controller != null)
            controller.PlayerStateChanged -= OnAthleteStateChanged;
    }

    // The scene really starts here, still in the initial state.
    internal void OnHudReady()
    {
        BeforeFirstAdvance();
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

    // A touch that began on the screen.
    public override void RequestAdvance()
    {
        if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices && !IsLocalTurn())
            return;
        if (Settling)
            return;
        GameState state = CurrentState;
        if (state == GameState.Presentation || state == GameState.AttemptOver ||
            (state == GameState.GetReady && MayLeaveGetReady()))
        {
            AdvanceGameState();
            OnAdvancedByTouch();
        }
    }
}
