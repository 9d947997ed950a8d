// The base of each discipline's in-game GUI overlay: the pause page, the end-of-event results
// page with its quit and continue buttons, the competition standings, the leaving page and the
// best-result label. The players' panels, the page shown during play and the discipline's
// on-screen indicators are the discipline's. In TwoDevices mode the continue buttons run the
// ready handshake, so that both devices move on together. The GUI pass may run several times a
// frame; a button acts once per press. Main thread only.
using System;
using Common.InGame;
using OrvikEngine;
using Object = OrvikEngine.Object;

public abstract class InGameOverlay : GameBehaviour
{
    public const string LeavingBackgroundPath = "Overlay/LeavingBackground";
    public const string LeavingPicturePath = "Overlay/LeavingPicture";
    public const string StandingsBackgroundPath = "Overlay/StandingsBackground";
    public const string PageTexturePath = "Overlay/PageTexture";
    public const string IndicatorOneName = ContentNames.IndicatorOne;
    public const string IndicatorTwoName = ContentNames.IndicatorTwo;

    public const string QuitText = "Quit";
    public const string PlayAgainText = "Play again";
    public const string NextEventText = "Next event";
    public const string WaitingText = "Waiting for the other player";
    public const string StandingsTitleText = "Standings";
    public const string LeavingText = "Leaving the stadium";
    public const string TimeUnitText = "s";
    public const string DistanceUnitText = "m";
    public const string BestResultFormat = "Best: {0:0.00} {1}";

    public const string ButtonStyle = "OverlayButton";
    public const string TitleStyle = "StandingsTitle";
    public const string EventsColumnStyle = "StandingsEvents";
    public const string PlayerColumnStyle = "StandingsPlayer";
    public const string LeavingStyle = "LeavingLabel";
    public const string BestResultStyle = "BestResult";

    public const int LastCompetitionIndex = 4;

    public IEventAudio Audio;
    public IGameFlow Flow;
    public GUISkin Skin;
    public Texture LeavingBackground;
    public Texture LeavingPicture;
    public Texture StandingsBackground;
    public Texture PageTexture;
    public GUITexture IndicatorOne;
    public GUITexture IndicatorTwo;
    public float BestResult;
    public string UnitText;
    public string StandingsEvents;
    public string StandingsPlayerOne;
    public string StandingsPlayerTwo;

    public Rect FullScreenRect;
    public Rect ResultsLeftButtonRect;
    public Rect ResultsRightButtonRect;
    public Rect StandingsLeftButtonRect;
    public Rect StandingsRightButtonRect;
    public Rect BestResultRect;

    protected InGameOverlay()
    {
        FullScreenRect = new Rect(0f, 0f, 1024f, 768f);
        ResultsLeftButtonRect = new Rect(21.3f, 576f, 426f, 168f);
        ResultsRightButtonRect = new Rect(576.7f, 576f, 426f, 168f);
        StandingsLeftButtonRect = new Rect(21.3f, 600f, 426f, 168f);
        StandingsRightButtonRect = new Rect(576.7f, 600f, 426f, 168f);
        BestResultRect = new Rect(0f, 95f, 50f, 15f);
        UnitText = string.Empty;
        StandingsEvents = string.Empty;
        StandingsPlayerOne = string.Empty;
        StandingsPlayerTwo = string.Empty;
    }

    // Draws the player's results panel with its top at y.
    public abstract void DrawPlayerPanel(CurrentPlayerEnum player, float y);
    // The page of every state without a page of its own.
    public abstract void DrawPlayPage();
    // Shows the discipline's indicators again after a pause.
    public abstract void RestoreIndicators();

    // Derived overlays set Flow and then call this at the end of their own start. A scene that set
    // no skin gets the event skin, one of the game's resources.
    public virtual void Start()
    {
        if (Skin == null)
            Skin = Resources.Load(ContentNames.EventSkin, typeof(GUISkin)) as GUISkin;
        Audio = SceneLocator.FindEventAudio();
        LeavingBackground = Resources.Load(LeavingBackgroundPath) as Texture;
        LeavingPicture = Resources.Load(LeavingPicturePath) as Texture;
        StandingsBackground = Resources.Load(StandingsBackgroundPath) as Texture;
        PageTexture = Resources.Load(PageTexturePath) as Texture;
        IndicatorOne = FindIndicator(IndicatorOneName);
        IndicatorTwo = FindIndicator(IndicatorTwoName);
        PausedChanged += SetVisible;
        if (Flow != null)
            Flow.GameStateChanged += OnGameStateChanged;
        else
            GameLog.Print("Overlay: the derived overlay set no game flow");
    }

    // The game states in which a field event's overlay shows its first help page (continue): the
    // welcomes, the presentation, the wait for the attempt and the attempt's end.
    protected static bool ShowsFirstHelpPage(GameState state)
    {
        return state == GameState.Welcome || state == GameState.WelcomeAlternate || state == GameState.Presentation ||
               state == GameState.GetReady || state == GameState.AttemptOver;
    }

    // A picture on an indicator at its inset, which alone places it: the scenes keep the
    // indicators at the screen's origin. No picture hides the indicator.
    protected static void ShowIndicator(GUITexture indicator, Texture picture, Rect inset)
    {
        if (indicator == null)
            return;
        if (picture == null)
        {
            indicator.enabled = false;
            return;
        }
        indicator.texture = picture;
        indicator.pixelInset = inset;
        indicator.enabled = true;
    }

    static GUITexture FindIndicator(string name)
    {
        GameObject holder = GameObject.Find(name);
        return holder != null ? holder.GetComponent(typeof(GUITexture)) as GUITexture : null;
    }

    public void OnGameStateChanged(GameState state)
    {
        GameSession session = GameSession.Instance;
        switch (state)
        {
        case GameState.Standings:
            StandingsEvents = string.Empty;
            StandingsPlayerOne = string.Empty;
            StandingsPlayerTwo = string.Empty;
            StandingsEvents = TextFormat.ProgrammeListText();
            StandingsPlayerOne = TextFormat.PointsTextOne();
            if (session.GameMode == GameModeEnum.SharedDevice || session.GameMode == GameModeEnum.TwoDevices)
                StandingsPlayerTwo = TextFormat.PointsTextTwo();
            Flow.PeerReady = false;
            Flow.LocalReady = false;
            break;
        case GameState.Welcome:
            Flow.PeerReady = false;
            Flow.LocalReady = false;
            break;
        case GameState.AttemptStart:
            BestResult = SaveGame.GetBestResult(session.CurrentEvent);
            UnitText = UnitTextFor(session.CurrentEvent);
            break;
        }
    }

    public static string UnitTextFor(EventEnum gameEvent)
    {
        switch (gameEvent)
        {
        case EventEnum.HundredMetres:
        case EventEnum.FourHundred:
        case EventEnum.FifteenHundred:
        case EventEnum.Hurdles:
            return TimeUnitText;
        case EventEnum.Highjump:
        case EventEnum.Discus:
        case EventEnum.Longjump:
        case EventEnum.Javelin:
        case EventEnum.Shotput:
        case EventEnum.Polevault:
            return DistanceUnitText;
        default:
            return string.Empty;
        }
    }

    // The field events' current result in the top bar: the player's caption, the result and its
    // unit. The unit waits for a result, so an attempt not yet measured shows no lone unit.
    protected void DrawCurrentResult(string caption, string result, string unit, string style)
    {
        Label(UILayout.Entry1, caption, style);
        Label(UILayout.Entry4, result, style);
        if (!string.IsNullOrEmpty(result))
            Label(UILayout.Entry2, unit, style);
    }

    // The discipline restores its indicators itself.
    public virtual void SetVisible(bool paused)
    {
        if (!paused)
        {
            RestoreIndicators();
            return;
        }
        if (IndicatorOne != null)
            IndicatorOne.enabled = false;
        if (IndicatorTwo != null)
            IndicatorTwo.enabled = false;
    }

    // Without a flow (logged at start) there is nothing to draw.
    public void OnGUI()
    {
        if (Flow == null)
            return;
        UseSkin();
        GameState state = Flow.CurrentState;
        if (Paused)
            DrawPausePage();
        else if (state == GameState.EventOver)
            DrawResultsPage();
        else if (state == GameState.Standings)
            DrawStandingsPage();
        else if (state == GameState.Leaving)
            DrawLeavingPage();
        else
            DrawPlayPage();

        if ((state == GameState.AttemptStart || state == GameState.GetReady) && BestResult != 0f &&
            GameSession.Instance.CurrentEvent != EventEnum.Javelin)
            Label(BestResultRect, string.Format(BestResultFormat, BestResult, UnitText), BestResultStyle);
    }

    void DrawPausePage()
    {
        if (GameSession.Instance.GameMode == GameModeEnum.SinglePlayer)
        {
            DrawPlayerPanel(CurrentPlayerEnum.PlayerOne, 319.9f);
        }
        else
        {
            DrawPlayerPanel(CurrentPlayerEnum.PlayerOne, 106.5f);
            DrawPlayerPanel(CurrentPlayerEnum.PlayerTwo, 534.63f);
        }
        if (Button(new Rect(10f, ScreenHeight() - 178f, 426f, 168f), QuitText))
        {
            PlayClick();
            Flow.QuitEvent();
        }
    }

    void DrawResultsPage()
    {
        GameSession session = GameSession.Instance;
        if (session.GameMode == GameModeEnum.SinglePlayer)
        {
            DrawPlayerPanel(CurrentPlayerEnum.PlayerOne, 319.5f);
        }
        else
        {
            DrawPlayerPanel(CurrentPlayerEnum.PlayerOne, 106.5f);
            DrawPlayerPanel(CurrentPlayerEnum.PlayerTwo, 534.63f);
        }
        if (Button(ResultsLeftButtonRect, QuitText))
        {
            PlayClick();
            Flow.QuitEvent();
        }
        string label;
        if (session.PlayType == PlayTypeEnum.SingleEvent)
            label = PlayAgainText;
        else if (session.PlayType == PlayTypeEnum.Competition)
            label = NextEventText;
        else
            return;
        if (session.GameMode == GameModeEnum.TwoDevices)
        {
            ReadyButton(ResultsRightButtonRect, label);
        }
        else if (Button(ResultsRightButtonRect, label))
        {
            PlayClick();
            Flow.AdvanceGameState();
        }
    }

    void DrawStandingsPage()
    {
        GameSession session = GameSession.Instance;
        bool twoPlayers = session.GameMode == GameModeEnum.SharedDevice || session.GameMode == GameModeEnum.TwoDevices;
        DrawTexture(new Rect(42.6f, 86.4f, 938.8f, 516f), StandingsBackground);
        Label(new Rect(482.18f, -5f, 42.6f, 72f), StandingsTitleText, TitleStyle);
        Label(new Rect(72.42f, 108f, 213f, 840f), StandingsEvents, EventsColumnStyle);
        Label(new Rect(383.4f, 108f, 213f, 840f), StandingsPlayerOne, PlayerColumnStyle);
        if (twoPlayers)
            Label(new Rect(660.3f, 108f, 213f, 840f), StandingsPlayerTwo, PlayerColumnStyle);
        if (session.CompetitionIndex != LastCompetitionIndex)
        {
            if (session.GameMode == GameModeEnum.TwoDevices)
            {
                ReadyButton(StandingsRightButtonRect, NextEventText);
            }
            else if (Button(StandingsRightButtonRect, NextEventText))
            {
                // No click: the next scene starts loading at once.
                Flow.AdvanceGameState();
            }
        }
        if (Button(StandingsLeftButtonRect, QuitText))
        {
            PlayClick();
            Flow.QuitEvent();
        }
    }

    void DrawLeavingPage()
    {
        DrawTexture(FullScreenRect, LeavingBackground);
        Label(new Rect(319.5f, 24f, 426f, 240f), LeavingText, LeavingStyle);
        DrawTexture(new Rect(213f, 240f, 598.53f, 432f), LeavingPicture);
    }

    // The continue button of two-device play. Once this device is ready it only shows the waiting
    // text: a second ready message would reach the peer after it cleared its flags on the next
    // page and let that page advance without this player.
    void ReadyButton(Rect position, string label)
    {
        if (Flow.LocalReady)
        {
            Button(position, WaitingText);
            return;
        }
        if (Button(position, label))
        {
            PlayClick();
            ReadyHandshake();
        }
    }

    // The second device to press moves on: the one holding the turn advances, the other follows
    // through the state message.
    void ReadyHandshake()
    {
        if (Flow.PeerReady)
        {
            Flow.SendReady();
            if (Flow.IsLocalTurn())
                Flow.AdvanceGameState();
        }
        else
        {
            Flow.LocalReady = true;
            Flow.SendReady();
        }
    }

    protected void PlayClick()
    {
        if (Audio != null)
            Audio.PlayEffect();
    }

    // The GUI calls of the pass; tests record them instead.
    protected internal virtual void UseSkin()
    {
        GUI.SetSkin(Skin);
    }

    protected internal virtual void Label(Rect position, string text, string styleName)
    {
        GUI.Label(position, text, GUIStyle.FromName(styleName));
    }

    protected internal virtual bool Button(Rect position, string text)
    {
        return GUI.Button(position, text, GUIStyle.FromName(ButtonStyle));
    }

    // A texture that did not load is left out.
    protected internal virtual void DrawTexture(Rect position, Texture texture)
    {
        if (texture != null)
            GUI.DrawTexture(position, texture);
    }

    protected internal virtual float ScreenHeight()
    {
        return Screen.height;
    }
}
