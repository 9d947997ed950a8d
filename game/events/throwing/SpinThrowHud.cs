// A spin throw's touch HUD: the field events' bar, attempt rows and pause button, switched with
// the attempt, and a result badge shown once the implement is down. Each discipline's HUD hears
// its controller and passes the athlete's states on by number. Main thread only.
using Common.InGame;
using OrvikEngine;

public abstract class SpinThrowHud : FieldEventHud
{
    public static readonly Rect BadgeRect = new Rect(824.0f, 40.0f, 200.0f, 66.0f);

    UISprite m_Badge;
    bool m_BadgeShown;

    public bool BadgeShown { get { return m_BadgeShown; } }

    public override void Start()
    {
        base.Start();
        if (Flow != null)
            Flow.GameStateChanged += OnAttemptState;
        HearController(true);
    }

    // Subscribes to the discipline's controller (or lets go of it), which calls OnAthleteState.
    protected abstract void HearController(bool hear);

    public void OnDestroy()
    {
        if (Flow != null)
            Flow.GameStateChanged -= OnAttemptState;
        HearController(false);
    }

    public override void BuildWidgets()
    {
        UIRoot root = UIRoot.instance;
        if (root != null)
        {
            m_Badge = root.AddSprite(BadgeRect, new UVRect(836, 549, 152, 66, root.textureSize), 2);
            m_Badge.SetHidden(true);
        }
        base.BuildWidgets();
    }

    public override void SetVisible(bool paused)
    {
        if (m_Badge != null)
            m_Badge.SetHidden(paused || !m_BadgeShown);
        base.SetVisible(paused);
    }

    void SetBadge(bool shown)
    {
        m_BadgeShown = shown;
        if (m_Badge != null)
            m_Badge.SetHidden(!shown);
    }

    void OnAttemptState(GameState state)
    {
        if (!Built)
            return;
        switch (state)
        {
        case GameState.AttemptStart:
            SetBadge(false);
            UpdateAttemptMarks();
            ShowBar();
            ShowRows();
            ShowPauseButton();
            break;
        case GameState.InAction:
            HideBar();
            HideRows();
            break;
        case GameState.AttemptOver:
            UpdateAttemptMarks();
            break;
        case GameState.EventOver:
            SetBadge(false);
            HideRows();
            HideBar();
            HidePauseButton();
            break;
        case GameState.Standings:
            ShowBar();
            break;
        }
    }

    protected void OnAthleteState(int state)
    {
        if (!Built)
            return;
        switch (state)
        {
        case ThrowStates.Spin:
            HideRows();
            HideBar();
            break;
        case ThrowStates.Landed:
            ShowBar();
            ShowRows();
            SetBadge(true);
            break;
        case ThrowStates.ValidThrow:
        case ThrowStates.Foul:
        case ThrowStates.Dropped:
        case ThrowStates.NoRelease:
            UpdateAttemptMarks();
            break;
        }
    }
}
