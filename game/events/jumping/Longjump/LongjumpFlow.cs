// The long jump's game flow over the discipline template. A landing, an early take-off and a
// run-through each end the attempt and are recorded once, with the controller's measure; the
// athlete's closing clip then moves the flow on. In two-device play the acting device records and
// sends the attempt, the watching one gets it from the peer, and each new game state is also
// told to the peer as a text. Main thread only.
using Common.InGame;

namespace LongjumpEvent
{
    public class LongjumpFlow : DisciplineFlow<ILongjumpController, PlayerStateEnum>
    {
        public const string PeerStateText = "Entering ";

        public ILongjumpPeer peer;

        protected override ILongjumpController FindController() { return LongjumpLocator.FindController(); }
        protected override IEventHud FindHud() { return LongjumpLocator.FindHud(); }

        public override void Start()
        {
            peer = LongjumpLocator.FindStateMachine();
            base.Start();
        }

        // Every component has started by now: the peer's messages may reach the state machine.
        protected override void BeforeFirstAdvance()
        {
            if (StateMachine != null && GameSession.Instance.GameMode == GameModeEnum.TwoDevices)
                StartPeerSession();
        }

        protected override void OnStateEntered(GameState state)
        {
            if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices && StateMachine != null)
                StateMachine.SendText(PeerStateText + state);
        }

        protected override void OnAthleteStateChanged(PlayerStateEnum state)
        {
            if (state != PlayerStateEnum.Landed && state != PlayerStateEnum.EarlyTakeOff &&
                state != PlayerStateEnum.RunThrough)
                return;
            bool twoDevices = GameSession.Instance.GameMode == GameModeEnum.TwoDevices;
            if (twoDevices && !IsLocalTurn())
                return;
            if (controller == null || EventResults == null)
            {
                GameLog.Print("LongjumpFlow: no controller or results to record the attempt");
                return;
            }
            ValueSuccessAttempt attempt = controller.AttemptResult();
            CurrentPlayerEnum player = GetCurrentPlayer();
            EventResults.SubmitAttempt(AttemptCount, attempt, player);
            if (twoDevices && peer != null)
                peer.SendPlayerMessage(AttemptCount, attempt.Success, attempt.Value, player);
        }
    }
}
