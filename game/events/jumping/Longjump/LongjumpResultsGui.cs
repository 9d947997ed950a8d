// The long jump's results overlay: each player's panel (title; attempts and points), whose turn
// it is, the attempt's distance once it is decided, and the help pictures switched with the game
// and athlete states (the take-off picture once the run-up reaches its last fifth).
// Main thread only.
using Common.InGame;
using OrvikEngine;

namespace LongjumpEvent
{
    public class LongjumpResultsGui : InGameOverlay
    {
        public const string PlayerOneTitle = "Player 1";
        public const string PlayerTwoTitle = "Player 2";
        public const string PointsPrefix = "Points: ";
        public const string YourTurnText = "Your turn";
        public const string WaitTurnText = "Other player";
        public const string Caption = "Long jump";
        public const string PanelStyle = "RunningPanel";
        public const string PanelTitleStyle = "RunningTitle";
        public const string ResultStyle = "RunningResult";
        public const string TurnStyle = "RunningTurn";
        public const string BannerStyle = "RunningBanner";
        // The take-off picture from this run-up progress on.
        public const float TakeOffHintFrom = 0.8f;

        public static readonly Rect TitleRect = new Rect(120f, 0f, 100f, 50f);
        public static readonly Rect AttemptsRect = new Rect(40f, 140f, 300f, 30f);
        public static readonly Rect PointsRect = new Rect(140f, 310f, 120f, 30f);

        public ILongjumpController controller;
        public IEventResults eventResults;
        public ILongjumpInput input;
        public LongjumpHud hud;
        public int helpPanel;
        // Pictures 1 to 4, set with the scene.
        public Texture[] helpPictures = new Texture[0];

        public override void Start()
        {
            Flow = SceneLocator.FindGameFlow();
            controller = LongjumpLocator.FindController();
            eventResults = SceneLocator.FindEventResults();
            input = LongjumpLocator.FindInput();
            hud = LongjumpLocator.FindHud() as LongjumpHud;
            if (Flow != null)
                Flow.GameStateChanged += OnLongjumpGameStateChanged;
            if (controller != null)
                controller.PlayerStateChanged += OnAthleteStateChanged;
            else
                GameLog.Print("Overlay: the scene has no long jump controller");
            if (Skin == null)
                Skin = Resources.Load(ContentNames.EventSkin, typeof(GUISkin)) as GUISkin;
            base.Start();
        }

        public override void DrawPlayerPanel(CurrentPlayerEnum player, float x)
        {
            GUI.BeginGroup(UILayout.PanelRect(x), GUIStyle.FromName(PanelStyle));
            Label(TitleRect, player == CurrentPlayerEnum.PlayerOne ? PlayerOneTitle : PlayerTwoTitle, PanelTitleStyle);
            if (eventResults != null)
            {
                RecordsManager records = eventResults as RecordsManager;
                if (records != null)
                    Label(AttemptsRect, records.AttemptsText(player), ResultStyle);
                if (Flow.CurrentState == GameState.EventOver)
                {
                    int points = player == CurrentPlayerEnum.PlayerOne ? eventResults.EventPointsOne
                                                                       : eventResults.EventPointsTwo;
                    Label(PointsRect, PointsPrefix + points, ResultStyle);
                }
            }
            GUI.EndGroup();
        }

        public override void DrawPlayPage()
        {
            if (hud == null || !hud.BarShownUnpaused)
                return;
            Label(UILayout.Entry1, OwnTurn() ? YourTurnText : WaitTurnText, TurnStyle);
            if (hud.labelShown && controller != null)
                Label(UILayout.Entry4, controller.ResultText(), TurnStyle);
            Label(UILayout.Entry2, Caption, BannerStyle);
        }

        bool OwnTurn()
        {
            GameSession session = GameSession.Instance;
            if (session.GameMode == GameModeEnum.TwoDevices)
                return Flow.IsLocalTurn();
            return session.CurrentPlayer == CurrentPlayerEnum.PlayerOne;
        }

        public override void RestoreIndicators()
        {
            SetHelpPanel(helpPanel);
        }

        public override void OnUpdate()
        {
            if (Flow == null || controller == null || Flow.CurrentState != GameState.InAction ||
                controller.State != PlayerStateEnum.RunUp)
                return;
            float progress = controller.Progress;
            if (progress >= TakeOffHintFrom && progress <= 1.0f && helpPanel != 4)
                SetHelpPanel(4);
        }

        internal void OnLongjumpGameStateChanged(GameState state)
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
            case GameState.EventOver:
                SetHelpPanel(0);
                break;
            }
        }

        internal void OnAthleteStateChanged(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.Ready:
                SetHelpPanel(2);
                break;
            case PlayerStateEnum.SetOff:
                SetHelpPanel(3);
                break;
            case PlayerStateEnum.Flight:
            case PlayerStateEnum.EarlyTakeOff:
            case PlayerStateEnum.RunThrough:
                SetHelpPanel(0);
                break;
            }
        }

        public void SetHelpPanel(int panel)
        {
            helpPanel = panel;
            bool waiting = GameSession.Instance.GameMode == GameModeEnum.TwoDevices && Flow != null && !Flow.IsLocalTurn();
            HelpPanels.Placement first, second;
            HelpPanels.Choose(panel, GameSettings.Instance.ShowInstructions, waiting, PictureSize, out first, out second);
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

        protected internal virtual void Show(GUITexture element, HelpPanels.Placement placement)
        {
            if (element == null)
                return;
            if (!placement.Shown)
            {
                element.enabled = false;
                return;
            }
            element.texture = Picture(placement.Picture);
            element.pixelInset = placement.Rect;
            element.enabled = true;
        }
    }
}
