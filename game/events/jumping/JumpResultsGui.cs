// The overlay of a jump: its help pictures on the overlay's two indicators, the panel chosen by
// the discipline from the game and athlete states: panel 1 (continue) through the presentation and
// after each attempt, the discipline's panel when the attempt starts (where it has one), none once
// the event is over. The panel is kept while its pictures are hidden (the help setting off, the
// game paused), so that they come back at the next refresh. Pictures count from 1 and are set
// with the scene. Main thread only.
using Common.InGame;
using OrvikEngine;

public abstract class JumpResultsGui<TState> : InGameOverlay where TState : struct
{
    public IEventResults eventResults;
    public Texture[] helpPictures = new Texture[0];
    public int helpPanel;

    IDisciplineController<TState> m_Followed;

    // Finds the discipline's controller, whose states the overlay then follows.
    protected abstract IDisciplineController<TState> FindController();
    // The overlay's own look-ups, before the base's start.
    protected virtual void FindRoles()
    {
    }

    // The panel of the attempt's start; 0 keeps the panel shown.
    protected virtual int AttemptStartPanel { get { return 0; } }

    // The two pictures of a panel and their places.
    protected abstract void Choose(int panel, bool helpOn, bool waitingForTurn, System.Func<int, Vector2> size,
                                   out HelpPanels.Placement first, out HelpPanels.Placement second);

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
        if (Skin == null)
            Skin = Resources.Load(ContentNames.EventSkin, typeof(GUISkin)) as GUISkin;
        base.Start();
    }

    public void OnDestroy()
    {
        if (Flow != null)
            Flow.GameStateChanged -= OnJumpGameStateChanged;
        if (m_Followed != null)
            m_Followed.PlayerStateChanged -= OnAthleteStateChanged;
    }

    public override void RestoreIndicators()
    {
        SetHelpPanel(helpPanel);
    }

    public void OnJumpGameStateChanged(GameState state)
    {
        switch (state)
        {
        case GameState.Welcome:
        case GameState.WelcomeAlternate:
        case GameState.Presentation:
        case GameState.GetReady:
        case GameState.AttemptOver:
            SetHelpPanel(1);
            break;
        case GameState.AttemptStart:
            if (AttemptStartPanel != 0)
                SetHelpPanel(AttemptStartPanel);
            break;
        case GameState.EventOver:
            SetHelpPanel(0);
            break;
        }
    }

    public void SetHelpPanel(int panel)
    {
        helpPanel = panel;
        bool waiting = GameSession.Instance.GameMode == GameModeEnum.TwoDevices && Flow != null && !Flow.IsLocalTurn();
        HelpPanels.Placement first, second;
        Choose(panel, GameSettings.Instance.ShowInstructions, waiting, PictureSize, out first, out second);
        Show(IndicatorOne, first);
        Show(IndicatorTwo, second);
    }

    Vector2 PictureSize(int picture)
    {
        Texture texture = Picture(picture);
        return texture != null ? new Vector2(texture.width, texture.height) : new Vector2(0f, 0f);
    }

    Texture Picture(int picture)
    {
        return picture >= 1 && picture <= helpPictures.Length ? helpPictures[picture - 1] : null;
    }

    // No picture, or one the scene did not set, leaves the indicator hidden.
    protected internal virtual void Show(GUITexture element, HelpPanels.Placement placement)
    {
        if (element == null)
            return;
        Texture texture = placement.Shown ? Picture(placement.Picture) : null;
        if (texture == null)
        {
            element.enabled = false;
            return;
        }
        element.texture = texture;
        element.pixelInset = placement.Rect;
        element.enabled = true;
    }
}
