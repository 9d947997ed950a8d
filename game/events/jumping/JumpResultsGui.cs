// The overlay of a jump: the help panel chosen by the discipline from the game and athlete states:
// panel 1 (continue) through the presentation and after each attempt, the discipline's panel when
// the attempt starts (where it has one), none once the event is over. The long jump places its
// pictures as the races do; the bar jumps by their own layout. Main thread only.
using Common.InGame;
using OrvikEngine;

public abstract class JumpResultsGui<TState> : HelpPanelOverlay where TState : struct
{
    public IEventResults eventResults;

    IDisciplineController<TState> m_Followed;

    // Finds the discipline's controller, whose states the overlay then follows.
    protected abstract IDisciplineController<TState> FindController();
    // The overlay's own look-ups, before the base's start.
    protected virtual void FindRoles()
    {
    }

    // The panel of the attempt's start; 0 keeps the panel shown.
    protected virtual int AttemptStartPanel { get { return 0; } }

    public abstract void OnAthleteStateChanged(TState state);

    public override void Start()
    {
        Flow = SceneLocator.FindGameFlow();
        eventResults = SceneLocator.FindEventResults();
        m_Followed = FindController();
        if (m_Followed != null)
            m_Followed.PlayerStateChanged += OnAthleteStateChanged;
        else
            GameLog.Print("Overlay: the scene has no controller for " + GetType().Name);
        if (Flow != null)
            Flow.GameStateChanged += OnJumpGameStateChanged;
        FindRoles();
        base.Start();
    }

    public void OnDestroy()
    {
        if (Flow != null)
            Flow.GameStateChanged -= OnJumpGameStateChanged;
        if (m_Followed != null)
            m_Followed.PlayerStateChanged -= OnAthleteStateChanged;
    }

    public void OnJumpGameStateChanged(GameState state)
    {
        if (ShowsFirstHelpPage(state))
        {
            SetHelpPanel(1);
            return;
        }
        switch (state)
        {
        case GameState.AttemptStart:
            if (AttemptStartPanel != 0)
                SetHelpPanel(AttemptStartPanel);
            break;
        case GameState.EventOver:
            SetHelpPanel(0);
            break;
        }
    }
}
