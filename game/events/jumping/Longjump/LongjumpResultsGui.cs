// The long jump's results overlay: each player's panel (title; attempts and points), whose turn
// it is, the attempt's distance once it is decided, and the help pictures switched with the game
// and athlete states (the take-off picture once the run-up reaches its last fifth).
// Main thread only.
using Common.InGame;
using OrvikEngine;

namespace LongjumpEvent
{
    public class LongjumpResultsGui : JumpResultsGui<PlayerStateEnum>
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
        public ILongjumpInput input;
        public LongjumpHud hud;

        protected override IDisciplineController<PlayerStateEnum> FindController()
        {
            controller = LongjumpLocator.FindController();
            return controller;
        }

        protected override void FindRoles()
        {
            input = LongjumpLocator.FindInput();
            hud = LongjumpLocator.FindHud() as LongjumpHud;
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

        public override void OnUpdate()
        {
            if (Flow == null || controller == null || Flow.CurrentState != GameState.InAction ||
                controller.State != PlayerStateEnum.RunUp)
                return;
            float progress = controller.Progress;
            if (progress >= TakeOffHintFrom && progress <= 1.0f && helpPanel != 4)
                SetHelpPanel(4);
        }

        public override void OnAthleteStateChanged(PlayerStateEnum state)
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
    }
}
