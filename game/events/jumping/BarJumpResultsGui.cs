// The overlay of a jump over a bar: each player's panel of three attempts at their heights (points
// once the event is over), the player and the bar's height while the HUD's bar is shown, and the
// help pictures on the overlay's two indicators: panel 1 (continue) through the presentation and
// after each attempt, panel 2 (the bar) while it is set, none once the event is over; the
// discipline shows the attempt's panels from its athlete's states. Pictures 1 to 9 are set with
// the scene: continue; the bar and its caption; then three pictures each with its caption. The
// discipline places the bar's picture and the first caption. Main thread only.
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

public abstract class BarJumpResultsGui : InGameOverlay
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

    public IEventResults eventResults;
    public IJumpBar bar;
    public BarJumpHud hud;
    public Texture validMark;
    public Texture failedMark;
    public Texture attemptIcon;
    public Texture[] helpPictures = new Texture[0];
    public int helpPanel;

    // Where a discipline puts the bar's picture (centred, at its own size) and the first caption.
    public struct HelpLayout
    {
        public float BarPictureY;
        public Rect FirstCaption;

        public HelpLayout(float barPictureY, Rect firstCaption)
        {
            BarPictureY = barPictureY;
            FirstCaption = firstCaption;
        }
    }

    // Picture 0 leaves the indicator hidden.
    public struct Placement
    {
        public int Picture;
        public Rect Rect;

        public Placement(int picture, Rect rect)
        {
            Picture = picture;
            Rect = rect;
        }
    }

    protected abstract HelpLayout Layout { get; }
    protected abstract IJumpBar FindBar();
    // Finds the controller and subscribes to its states, or unsubscribes.
    protected abstract void FollowController(bool follow);

    public override void Start()
    {
        Flow = SceneLocator.FindGameFlow();
        eventResults = SceneLocator.FindEventResults();
        bar = FindBar();
        hud = Roles.Find<IEventHud>(DisciplineSceneTags.Hud) as BarJumpHud;
        FollowController(true);
        if (Flow != null)
            Flow.GameStateChanged += OnJumpGameStateChanged;
        validMark = Resources.Load(ValidMarkPath) as Texture;
        failedMark = Resources.Load(FailedMarkPath) as Texture;
        attemptIcon = Resources.Load(AttemptIconPath) as Texture;
        if (Skin == null)
            Skin = Resources.Load(ContentNames.EventSkin, typeof(GUISkin)) as GUISkin;
        base.Start();
    }

    public void OnDestroy()
    {
        if (Flow != null)
            Flow.GameStateChanged -= OnJumpGameStateChanged;
        FollowController(false);
    }

    public override void DrawPlayPage()
    {
        if (hud == null || !hud.BarShownUnpaused || bar == null)
            return;
        bool first = GameSession.Instance.CurrentPlayer == CurrentPlayerEnum.PlayerOne;
        Label(UILayout.Entry1, first ? PlayerOneTitle : PlayerTwoTitle, BannerStyle);
        Label(UILayout.Entry4, string.Format(CultureInfo.InvariantCulture, HeightFormat, bar.Height), BannerStyle);
        Label(UILayout.Entry2, UnitLabel, BannerStyle);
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
            SetHelpPanel(2);
            break;
        case GameState.EventOver:
            SetHelpPanel(0);
            break;
        }
    }

    // The two pictures of a panel (picture 0: hidden). The device waiting for its turn shows none;
    // with the help setting off only panel 1 remains.
    public static void Choose(HelpLayout layout, int panel, bool helpOn, bool waitingForTurn,
                              System.Func<int, Vector2> size, out Placement first, out Placement second)
    {
        first = new Placement(0, new Rect(0f, 0f, 0f, 0f));
        second = first;
        if (waitingForTurn || (!helpOn && panel != 1))
            return;
        switch (panel)
        {
        case 1:
            first = new Placement(1, UILayout.Entry12);
            break;
        case 2:
            first = Own(2, size, UILayout.CentreX(size(2).x), layout.BarPictureY);
            second = Own(3, size, UILayout.CentreX(size(3).x), 668f - size(3).y);
            break;
        case 3:
            first = new Placement(4, UILayout.Entry13);
            second = new Placement(5, layout.FirstCaption);
            break;
        case 4:
            first = new Placement(6, UILayout.Entry14);
            second = new Placement(7, UILayout.Entry17);
            break;
        case 5:
            first = Own(8, size, 400f, 100f);
            second = Own(9, size, UILayout.CentreX(size(9).x), 668f - size(9).y);
            break;
        }
    }

    static Placement Own(int picture, System.Func<int, Vector2> size, float x, float y)
    {
        Vector2 own = size(picture);
        return new Placement(picture, new Rect(x, y, own.x, own.y));
    }

    // The panel is kept even while its pictures are hidden, so that turning the help on again
    // shows it at the next refresh.
    public void SetHelpPanel(int panel)
    {
        helpPanel = panel;
        bool waiting = GameSession.Instance.GameMode == GameModeEnum.TwoDevices && Flow != null && !Flow.IsLocalTurn();
        Placement first, second;
        Choose(Layout, panel, GameSettings.Instance.ShowInstructions, waiting, PictureSize, out first, out second);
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

    protected internal virtual void Show(GUITexture element, Placement placement)
    {
        if (element == null)
            return;
        Texture texture = Picture(placement.Picture);
        if (texture == null)
        {
            element.enabled = false;
            return;
        }
        element.texture = texture;
        element.pixelInset = placement.Rect;
        element.enabled = true;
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
