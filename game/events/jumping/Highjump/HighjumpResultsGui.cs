// The high jump's overlay: each player's panel of three attempts at their heights (points once
// the event is over), the player and the bar's height while the HUD's bar is shown, and the help
// pictures on the overlay's two indicators, switched with the game and athlete states. Main
// thread only.
using System.Collections.Generic;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

namespace HighjumpEvent
{
    public class HighjumpResultsGui : InGameOverlay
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
        // The jump window's help: from this run-up progress to its end, and in the run-out's window.
        public const float JumpHelpFrom = 0.85f;
        public const float RunOutHelpWindow = 0.15f;
        public const int PanelCount = 6;

        public IHighjumpController controller;
        public IEventResults eventResults;
        public IJumpBar bar;
        public HighjumpHud hud;
        public Texture validMark;
        public Texture failedMark;
        public Texture attemptIcon;
        // Pictures 1 to 9, set with the scene: continue; the bar and its caption; the start swipe,
        // the strokes and the jump, each with its caption.
        public Texture[] helpPictures = new Texture[0];
        public int helpPanel;

        public override void Start()
        {
            Flow = SceneLocator.FindGameFlow();
            controller = HighjumpLocator.FindController();
            eventResults = SceneLocator.FindEventResults();
            bar = HighjumpLocator.FindBar();
            hud = HighjumpLocator.FindHud() as HighjumpHud;
            if (controller != null)
                controller.PlayerStateChanged += OnAthleteStateChanged;
            else
                GameLog.Print("Overlay: the scene has no high jump controller");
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
            if (controller != null)
                controller.PlayerStateChanged -= OnAthleteStateChanged;
            if (Flow != null)
                Flow.GameStateChanged -= OnJumpGameStateChanged;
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

        public static string AttemptText(int attempt, float value)
        {
            return value == 0.0f ? string.Format(CultureInfo.InvariantCulture, NoValueFormat, attempt)
                                 : string.Format(CultureInfo.InvariantCulture, ValueFormat, attempt, value);
        }

        public override void RestoreIndicators()
        {
            SetHelpPanel(helpPanel);
        }

        // The jump help follows the run-up's last part and the run-out's jump window.
        public override void OnUpdate()
        {
            if (Flow == null || controller == null || Flow.CurrentState != GameState.InAction)
                return;
            float progress = controller.Progress;
            if (controller.State == PlayerStateEnum.RunUp)
            {
                if (progress >= JumpHelpFrom && progress <= 1.0f && helpPanel != 5)
                    SetHelpPanel(5);
            }
            else if (controller.State == PlayerStateEnum.RunOut)
            {
                float scaled = progress * JumpHelpFrom;
                int panel = scaled >= 0.0f && scaled <= RunOutHelpWindow ? 5 : 0;
                if (panel != helpPanel)
                    SetHelpPanel(panel);
            }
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

        public void OnAthleteStateChanged(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.WaitingForStart:
                SetHelpPanel(3);
                break;
            case PlayerStateEnum.GetSet:
                SetHelpPanel(4);
                break;
            case PlayerStateEnum.TakeOff:
            case PlayerStateEnum.Balk:
                SetHelpPanel(0);
                break;
            }
        }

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

        // The two pictures of a panel (picture 0: hidden). The device waiting for its turn shows
        // none; with the help setting off only panel 1 remains.
        public static void Choose(int panel, bool helpOn, bool waitingForTurn, System.Func<int, Vector2> size,
                                  out Placement first, out Placement second)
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
                first = Own(2, size, UILayout.CentreX(size(2).x), 0f);
                second = Own(3, size, UILayout.CentreX(size(3).x), 668f - size(3).y);
                break;
            case 3:
                first = new Placement(4, UILayout.Entry13);
                second = new Placement(5, UILayout.Entry16);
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

        public void SetHelpPanel(int panel)
        {
            helpPanel = panel;
            bool waiting = GameSession.Instance.GameMode == GameModeEnum.TwoDevices && Flow != null && !Flow.IsLocalTurn();
            Placement first, second;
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
}
