// A throw's overlay: each player's panel of three attempts, the current result line while the HUD
// shows it, and the hint pages on the overlay's two indicators. Each throw gives its icon, its
// hint pictures and where they stand, and hears its own controller. Main thread only.
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

public abstract class ThrowResultsGui : InGameOverlay
{
    public const string ValidMarkPath = "Overlay/ValidMark";
    public const string FailedMarkPath = "Overlay/FailedMark";
    public const string PlayerOneCaption = "Player 1";
    public const string PlayerTwoCaption = "Player 2";
    public const string PointsText = "Points: ";
    public const string NoValueFormat = "{0}. -";
    public const string ValueFormat = "{0}. {1:0.00} m";
    public const string UnitLabel = "m";
    // The event skin's panel and result styles, which the races' overlays also use.
    public const string LabelStyle = "RunningResult";
    public const string PanelStyle = "RunningPanel";

    readonly SpinHints m_Hints;
    IEventResults m_Results;
    IEventHud m_Hud;
    Texture m_ValidMark;
    Texture m_FailedMark;
    Texture m_AttemptIcon;

    protected ThrowResultsGui(int[] captionsByPage)
    {
        m_Hints = new SpinHints(captionsByPage);
    }

    public SpinHints Hints { get { return m_Hints; } }

    // The discipline's attempt icon, by resource path.
    protected abstract string AttemptIconPath { get; }
    // The attempt's result as shown, or empty.
    protected abstract string CurrentResultText { get; }
    // The hint pictures and captions by number; number 0 shows nothing.
    protected abstract Texture[] Images { get; }
    protected abstract Texture[] Captions { get; }
    // Where a hint picture or caption stands on its indicator (insets count from the lower left).
    protected abstract Rect ImageRect(int image, Texture picture);
    protected abstract Rect CaptionRect(int caption, Texture text);
    // Subscribes to the discipline's controller and input (or lets go of them).
    protected abstract void HearController(bool hear);

    public override void Start()
    {
        Flow = SceneLocator.FindGameFlow();
        m_Results = SceneLocator.FindEventResults();
        m_Hud = Roles.Find<IEventHud>(DisciplineSceneTags.Hud);
        if (Flow != null)
            Flow.GameStateChanged += OnFlowState;
        HearController(true);
        m_ValidMark = Resources.Load(ValidMarkPath) as Texture;
        m_FailedMark = Resources.Load(FailedMarkPath) as Texture;
        m_AttemptIcon = Resources.Load(AttemptIconPath, typeof(Texture)) as Texture;
        base.Start();
    }

    public void OnDestroy()
    {
        if (Flow != null)
            Flow.GameStateChanged -= OnFlowState;
        HearController(false);
    }

    protected virtual void OnFlowState(GameState state)
    {
        if (ShowsFirstHelpPage(state))
            ShowHint(1);
    }

    public override void RestoreIndicators()
    {
        ShowHint(m_Hints.Page);
    }

    public void ShowHint(int page)
    {
        GameSession session = GameSession.Instance;
        bool watching = session.GameMode == GameModeEnum.TwoDevices && session.NetworkTurn == 1;
        int image;
        int caption;
        m_Hints.Show(page, GameSettings.Instance.ShowInstructions, watching, out image, out caption);
        Texture picture = image == 0 ? null : Images[image];
        Texture text = caption == 0 ? null : Captions[caption];
        ShowIndicator(IndicatorOne, picture, ImageRect(image, picture));
        ShowIndicator(IndicatorTwo, text, CaptionRect(caption, text));
    }

    protected static float Height(Texture texture)
    {
        return texture != null ? texture.height : 0.0f;
    }

    // A picture at its own size centred across the screen, its lower edge at y (insets count from
    // the lower left); without a picture nothing is shown.
    protected static Rect Centred(Texture texture, float y)
    {
        return texture == null ? new Rect(0, 0, 0, 0)
                               : new Rect(512.0f - texture.width / 2.0f, y, texture.width, texture.height);
    }

    public override void DrawPlayPage()
    {
        EventHudBase hud = m_Hud as EventHudBase;
        if (hud == null || !hud.BarShown)
            return;
        bool first = GameSession.Instance.CurrentPlayer == CurrentPlayerEnum.PlayerOne;
        DrawResult(first ? PlayerOneCaption : PlayerTwoCaption);
    }

    // The play page's result line under the current player's caption.
    protected virtual void DrawResult(string caption)
    {
        DrawCurrentResult(caption, CurrentResultText, UnitLabel, LabelStyle);
    }

    public override void DrawPlayerPanel(CurrentPlayerEnum player, float y)
    {
        BeginGroup(UILayout.PanelRect(y));
        Label(UILayout.Entry8, player == CurrentPlayerEnum.PlayerOne ? PlayerOneCaption : PlayerTwoCaption, LabelStyle);
        if (Flow != null && Flow.CurrentState == GameState.EventOver && m_Results != null)
        {
            int points = player == CurrentPlayerEnum.PlayerOne ? m_Results.EventPointsOne : m_Results.EventPointsTwo;
            Label(UILayout.Entry9, PointsText + points.ToString(CultureInfo.InvariantCulture), LabelStyle);
        }
        Dictionary<int, ValueSuccessAttempt> table = null;
        if (m_Results != null && m_Results.AttemptTables != null)
            m_Results.AttemptTables.TryGetValue(player, out table);
        for (int i = 1; i <= ThrowScoring.AttemptsPerEvent; ++i)
        {
            if (m_AttemptIcon != null)
                DrawTexture(UILayout.AttemptIconRect(i), m_AttemptIcon);
            ValueSuccessAttempt attempt;
            if (table == null || !table.TryGetValue(i, out attempt))
                continue;
            Texture mark = attempt.Success ? m_ValidMark : m_FailedMark;
            if (mark != null)
                DrawTexture(UILayout.AttemptMarkRect(i), mark);
            string text = attempt.Value == 0.0f
                ? string.Format(CultureInfo.InvariantCulture, NoValueFormat, i)
                : string.Format(CultureInfo.InvariantCulture, ValueFormat, i, attempt.Value);
            Label(UILayout.AttemptValueRect(i), text, LabelStyle);
        }
        EndGroup();
    }

    protected internal virtual void BeginGroup(Rect position)
    {
        GUI.BeginGroup(position, string.Empty, PanelStyle);
    }

    protected internal virtual void EndGroup()
    {
        GUI.EndGroup();
    }
}
