// The overlay of a jump over a bar: each player's panel of three attempts at their heights (points
// once the event is over), the player and the bar's height while the HUD's bar is shown, and the
// jump overlays' help with the bar's panel (2) while the bar is set; the discipline places its
// pictures by its layout and shows the attempt's panels from its athlete's states. Main thread
// only.
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

public abstract class BarJumpResultsGui<TState> : JumpResultsGui<TState> where TState : struct
{
    public const string ValidMarkPath = "UI/ValidIcon";
    public const string FailedMarkPath = "UI/FailedIcon";
    public const string AttemptIconPath = "UI/AttemptIcon";
    public const string PlayerOneTitle = "Player 1";
    public const string PlayerTwoTitle = "Player 2";
    public const string PointsText = "Points: ";
    public const string HeightFormat = "{0:0.00}";
    public const string UnitLabel = "m";
    public const string NoValueFormat = "{0}. -";
    public const string ValueFormat = "{0}. {1:0.00} m";
    public const string PanelStyle = "RunningPanel";
    public const string PanelTitleStyle = "RunningTitle";
    public const string ResultStyle = "RunningResult";
    public const string BannerStyle = "RunningBanner";
    public const int BarPanel = 2;

    public IJumpBar bar;
    public BarJumpHud hud;
    public Texture validMark;
    public Texture failedMark;
    public Texture attemptIcon;

    protected abstract BarJumpHelpLayout Layout { get; }
    protected abstract IJumpBar FindBar();

    protected override int AttemptStartPanel { get { return BarPanel; } }

    protected override void FindRoles()
    {
        bar = FindBar();
        hud = Roles.Find<IEventHud>(DisciplineSceneTags.Hud) as BarJumpHud;
        validMark = Resources.Load(ValidMarkPath) as Texture;
        failedMark = Resources.Load(FailedMarkPath) as Texture;
        attemptIcon = Resources.Load(AttemptIconPath) as Texture;
    }

    protected override void Choose(int panel, bool helpOn, bool waitingForTurn, System.Func<int, Vector2> size,
                                   out HelpPanels.Placement first, out HelpPanels.Placement second)
    {
        Layout.Choose(panel, helpOn, waitingForTurn, size, out first, out second);
    }

    public override void DrawPlayPage()
    {
        if (hud == null || !hud.BarShownUnpaused || bar == null)
            return;
        bool first = GameSession.Instance.CurrentPlayer == CurrentPlayerEnum.PlayerOne;
        DrawCurrentResult(first ? PlayerOneTitle : PlayerTwoTitle,
                          string.Format(CultureInfo.InvariantCulture, HeightFormat, bar.Height), UnitLabel, BannerStyle);
    }

    public override void DrawPlayerPanel(CurrentPlayerEnum player, float x)
    {
        BeginGroup(UILayout.PanelRect(x));
        bool one = player == CurrentPlayerEnum.PlayerOne;
        Label(one ? UILayout.Entry8 : UILayout.Entry10, one ? PlayerOneTitle : PlayerTwoTitle, PanelTitleStyle);
        if (Flow.CurrentState == GameState.EventOver && eventResults != null)
        {
            int points = one ? eventResults.EventPointsOne : eventResults.EventPointsTwo;
            Label(one ? UILayout.Entry9 : UILayout.Entry11, PointsText + points.ToString(CultureInfo.InvariantCulture),
                  ResultStyle);
        }
        Dictionary<int, ValueSuccessAttempt> table = null;
        if (eventResults != null && eventResults.AttemptTables != null)
            eventResults.AttemptTables.TryGetValue(player, out table);
        for (int i = 1; i <= 3; ++i)
        {
            DrawTexture(UILayout.AttemptIconRect(i), attemptIcon);
            ValueSuccessAttempt attempt;
            if (table == null || !table.TryGetValue(i, out attempt))
                continue;
            DrawTexture(UILayout.AttemptMarkRect(i), attempt.Success ? validMark : failedMark);
            Label(UILayout.AttemptValueRect(i), AttemptText(i, attempt.Value), ResultStyle);
        }
        EndGroup();
    }

    // A void attempt is recorded with the value 0.
    public static string AttemptText(int attempt, float value)
    {
        return value == 0.0f ? string.Format(CultureInfo.InvariantCulture, NoValueFormat, attempt)
                             : string.Format(CultureInfo.InvariantCulture, ValueFormat, attempt, value);
    }

    protected internal virtual void BeginGroup(Rect position)
    {
        GUI.BeginGroup(position, GUIStyle.FromName(PanelStyle));
    }

    protected internal virtual void EndGroup()
    {
        GUI.EndGroup();
    }
}
