// A spin throw's overlay: each player's panel of three attempts, the current result line while the
// HUD shows it, and the hint pages on the overlay's two indicators. Each discipline gives its
// controller's side, its icon and the phase that shows the last page. Main thread only.
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

public abstract class SpinThrowResultsGui : InGameOverlay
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
    // Captions of pages 0 to 6.
    public static readonly int[] CaptionsByPage = { 0, 0, 2, 3, 4, 4, 6 };
    // The first page's image, from the lower left.
    public static readonly Rect FirstHintRect = UILayout.Entry12;

    public Texture[] HintImages = new Texture[7];
    public Texture[] HintCaptions = new Texture[7];

    readonly SpinHints m_Hints = new SpinHints(CaptionsByPage);
    IEventResults m_Results;
    IEventHud m_Hud;
    Texture m_ValidMark;
    Texture m_FailedMark;
    Texture m_AttemptIcon;

    public SpinHints Hints { get { return m_Hints; } }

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

    void OnFlowState(GameState state)
    {
        if (ShowsFirstHelpPage(state))
            ShowHint(1);
    }

    // The discipline's attempt icon, by resource path.
    protected abstract string AttemptIconPath { get; }
    // The phase whose start shows the last page (6).
    protected abstract SpinInputPhase LastPagePhase { get; }
    // The attempt's result as shown, or empty.
    protected abstract string CurrentResultText { get; }
    // Subscribes to the discipline's controller and input (or lets go of them), which call
    // OnAthleteState and OnPhaseChanged.
    protected abstract void HearController(bool hear);

    public void OnDestroy()
    {
        if (Flow != null)
            Flow.GameStateChanged -= OnFlowState;
        HearController(false);
    }

    protected void OnAthleteState(int state)
    {
        if (state == ThrowStates.Ready)
            ShowHint(2);
        else if (state == ThrowStates.Release || state == ThrowStates.Dropped || state == ThrowStates.NoRelease)
            ShowHint(0);
    }

    // Turn1 to Turn3 show pages 3 to 5; the discipline's last page phase shows page 6.
    protected void OnPhaseChanged(SpinInputPhase phase)
    {
        if (phase >= SpinInputPhase.Turn1 && phase <= SpinInputPhase.Turn3)
            ShowHint((int)phase + 2);
        else if (phase == LastPagePhase)
            ShowHint(6);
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
        Texture picture = image == 0 ? null : HintImages[image];
        Texture text = caption == 0 ? null : HintCaptions[caption];
        ShowIndicator(IndicatorOne, picture, image == 1 ? FirstHintRect : Centred(picture, 384.0f - Height(picture) / 2.0f));
        ShowIndicator(IndicatorTwo, text, Centred(text, 718.0f - Height(text)));
    }

    static float Height(Texture texture)
    {
        return texture != null ? texture.height : 0.0f;
    }

    // A picture at its own size centred across the screen, its lower edge at y (insets count from
    // the lower left); without a picture nothing is shown.
    static Rect Centred(Texture texture, float y)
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
        DrawCurrentResult(first ? PlayerOneCaption : PlayerTwoCaption, CurrentResultText, UnitLabel, LabelStyle);
    }

    public override void DrawPlayerPanel(CurrentPlayerEnum player, float y)
    {
        GUI.BeginGroup(UILayout.PanelRect(y), string.Empty, PanelStyle);
        GUI.Label(UILayout.Entry8, player == CurrentPlayerEnum.PlayerOne ? PlayerOneCaption : PlayerTwoCaption, LabelStyle);
        if (Flow != null && Flow.CurrentState == GameState.EventOver && m_Results != null)
        {
            int points = player == CurrentPlayerEnum.PlayerOne ? m_Results.EventPointsOne : m_Results.EventPointsTwo;
            GUI.Label(UILayout.Entry9, PointsText + points.ToString(CultureInfo.InvariantCulture), LabelStyle);
        }
        Dictionary<int, ValueSuccessAttempt> table = null;
        if (m_Results != null && m_Results.AttemptTables != null)
            m_Results.AttemptTables.TryGetValue(player, out table);
        for (int i = 1; i <= ThrowScoring.AttemptsPerEvent; ++i)
        {
            if (m_AttemptIcon != null)
                GUI.DrawTexture(UILayout.AttemptIconRect(i), m_AttemptIcon);
            ValueSuccessAttempt attempt;
            if (table == null || !table.TryGetValue(i, out attempt))
                continue;
            Texture mark = attempt.Success ? m_ValidMark : m_FailedMark;
            if (mark != null)
                GUI.DrawTexture(UILayout.AttemptMarkRect(i), mark);
            string text = attempt.Value == 0.0f
                ? string.Format(CultureInfo.InvariantCulture, NoValueFormat, i)
                : string.Format(CultureInfo.InvariantCulture, ValueFormat, i, attempt.Value);
            GUI.Label(UILayout.AttemptValueRect(i), text, LabelStyle);
        }
        GUI.EndGroup();
    }
}
