// A running discipline's results overlay: each player's panel (title; time and points once the
// event is over), the start countdown, whose turn it is, the race clock, and the help pictures
// switched with the game and athlete states. A discipline names its traits, controller and HUD.
// Main thread only.
using System;
using Common.InGame;
using OrvikEngine;

public abstract class RunningResultsGui<TState> : HelpPanelOverlay, IHelpPanels where TState : struct
{
    public const string PlayerOneTitle = "Player 1";
    public const string PlayerTwoTitle = "Player 2";
    public const string TimeFormat = "{0:0.00} s";
    public const string PointsPrefix = "Points: ";
    public const string CountdownFormat = "{0:0}";
    public const string YourTurnText = "Your turn";
    public const string WaitTurnText = "Other player";

    public const string PanelStyle = "RunningPanel";
    public const string PanelTitleStyle = "RunningTitle";
    public const string ResultStyle = "RunningResult";
    public const string CountdownStyle = "RunningCountdown";
    public const string TurnStyle = "RunningTurn";
    public const string BannerStyle = "RunningBanner";
    public const string ClockStyle = "RunningClock";

    public static readonly Rect TitleRect = new Rect(120f, 0f, 100f, 50f);
    public static readonly Rect TimeRect = new Rect(100f, 140f, 120f, 30f);
    public static readonly Rect PointsRect = new Rect(140f, 310f, 120f, 30f);
    public static readonly Rect CountdownRect = new Rect(185f, 424f, 100f, 50f);

    public IRunningController<TState> controller;
    public IEventResults results;
    public EventHudBase hud;

    protected abstract RunningTraits Traits { get; }
    protected abstract IRunningController<TState> FindController();
    protected abstract EventHudBase FindHud();

    public override void Start()
    {
        Flow = SceneLocator.FindGameFlow();
        controller = FindController();
        results = SceneLocator.FindEventResults();
        hud = FindHud();
        if (Flow != null)
            Flow.GameStateChanged += OnRunningGameStateChanged;
        if (controller != null)
            controller.PlayerStateChanged += OnAthleteStateChanged;
        else
            GameLog.Print("Overlay: the scene has no controller of " + Traits.Name);
        base.Start();
    }

    public override void DrawPlayerPanel(CurrentPlayerEnum player, float x)
    {
        BeginGroup(UILayout.PanelRect(x), PanelStyle);
        Label(TitleRect, player == CurrentPlayerEnum.PlayerOne ? PlayerOneTitle : PlayerTwoTitle, PanelTitleStyle);
        if (Flow.CurrentState == GameState.EventOver && results != null)
        {
            float time = 0f;
            if (results.RunTimes != null)
                results.RunTimes.TryGetValue(player, out time);
            int points = player == CurrentPlayerEnum.PlayerOne ? results.EventPointsOne : results.EventPointsTwo;
            Label(TimeRect, string.Format(TimeFormat, time), ResultStyle);
            Label(PointsRect, PointsPrefix + points, ResultStyle);
        }
        EndGroup();
    }

    public override void DrawPlayPage()
    {
        int athlete = controller != null ? Convert.ToInt32(controller.GetPlayerState()) : 0;
        if (controller != null && athlete == Traits.CountdownState)
            Label(CountdownRect, string.Format(CountdownFormat, controller.GetCountdown()), CountdownStyle);
        if (hud != null && hud.BarShownUnpaused)
        {
            Label(UILayout.Entry1, OwnTurn() ? YourTurnText : WaitTurnText, TurnStyle);
            Label(UILayout.Entry2, Traits.Banner, BannerStyle);
        }
        GameState state = Flow.CurrentState;
        bool racing = state == GameState.InAction && athlete != 0 && athlete != Traits.CountdownState;
        if (controller != null && (racing || state == GameState.AttemptOver))
            Label(UILayout.Entry4, controller.GetTimeText(), ClockStyle);
    }

    bool OwnTurn()
    {
        GameSession session = GameSession.Instance;
        if (session.GameMode == GameModeEnum.TwoDevices)
            return Flow.IsLocalTurn();
        return session.CurrentPlayer == CurrentPlayerEnum.PlayerOne;
    }

    public override void OnUpdate()
    {
        if (Flow == null || controller == null || Flow.CurrentState != GameState.GetReady)
            return;
        if (controller.IsSetSequenceDone() && helpPanel != 1)
            SetHelpPanel(1);
    }

    public void OnRunningGameStateChanged(GameState state)
    {
        switch (state)
        {
        case GameState.Welcome:
        case GameState.WelcomeAlternate:
        case GameState.Presentation:
        case GameState.AttemptOver:
            SetHelpPanel(1);
            break;
        case GameState.GetReady:
        case GameState.EventOver:
            SetHelpPanel(0);
            break;
        }
    }

    public void OnAthleteStateChanged(TState athleteState)
    {
        int state = Convert.ToInt32(athleteState);
        if (state == Traits.CountdownState)
            SetHelpPanel(2);
        else if (state == 3)
            SetHelpPanel(3);
        else if (state == 5)
            SetHelpPanel(0);
    }

    protected internal virtual void BeginGroup(Rect position, string styleName)
    {
        GUI.BeginGroup(position, GUIStyle.FromName(styleName));
    }

    protected internal virtual void EndGroup()
    {
        GUI.EndGroup();
    }
}
