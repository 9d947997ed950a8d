// A throw's touch HUD: the field events' bar, attempt rows and pause button, switched with the
// attempt, and a result badge once the attempt is decided. Each added widget's flag says whether
// it is meant to be visible, so that the HUD shown again after a pause brings back exactly those.
// Each throw hears its own controller. Main thread only.
using Common.InGame;
using OrvikEngine;

public abstract class ThrowHud : FieldEventHud
{
    public static readonly Rect BadgeRect = new Rect(824.0f, 40.0f, 200.0f, 66.0f);

    UISprite m_Badge;
    bool m_BadgeShown;

    public bool BadgeShown { get { return m_BadgeShown; } }

    // Each throw hears its own controller.
    protected abstract override void HearController(bool hear);
    // The badge's picture in the HUD atlas: its top edge (the left edge and size are shared).
    protected abstract int BadgeAtlasTop { get; }

    public override void BuildWidgets()
    {
        UIRoot root = UIRoot.instance;
        if (root != null)
        {
            AddWidgets(root);
            m_Badge = root.AddSprite(BadgeRect, new UVRect(836, BadgeAtlasTop, 152, 66, root.textureSize), 2);
            SetWidgetsVisible(true);
        }
        base.BuildWidgets();
    }

    // The discipline's own widgets, added beneath the badge.
    protected virtual void AddWidgets(UIRoot root)
    {
    }

    // The added widgets as their flags say, or all hidden while paused; only once built.
    protected virtual void SetWidgetsVisible(bool paused)
    {
        m_Badge.SetHidden(paused || !m_BadgeShown);
    }

    public override void SetVisible(bool paused)
    {
        if (m_Badge != null)
            SetWidgetsVisible(paused);
        base.SetVisible(paused);
    }

    protected void SetBadge(bool shown)
    {
        m_BadgeShown = shown;
        if (m_Badge != null)
            m_Badge.SetHidden(!shown);
    }

    // Whether the HUD follows the attempt and the athlete now.
    protected virtual bool Reacting { get { return Built; } }

    // As the action starts; the spin throws' bar and rows make way for the turn.
    protected virtual void StartAction()
    {
        HideBar();
        HideRows();
    }

    // As the attempt or the event ends, for the discipline's own widgets.
    protected virtual void EndAction()
    {
    }

    protected override void OnAttemptState(GameState state)
    {
        if (!Reacting)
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
            StartAction();
            break;
        case GameState.AttemptOver:
            UpdateAttemptMarks();
            EndAction();
            break;
        case GameState.EventOver:
            EndAction();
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
}
