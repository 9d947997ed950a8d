// The shot put's game flow over the discipline template: an attempt ends when the shot lands, is
// dropped or is never put, and the acting device records it (a drop or a missed put as a failed
// attempt of 0 m) and sends it to the peer. Main thread only.
using Common.InGame;

namespace ShotputEvent
{
    public class ShotputFlow : DisciplineFlow<IShotputController, PlayerStateEnum>
    {
        protected override IShotputController FindController() { return ShotputLocator.FindController(); }
        protected override IEventHud FindHud() { return ShotputLocator.FindHud(); }

        // In two-device play the link to the peer opens when the HUD is ready, before the
        // template's start of play moves the flow (and the peer) on.
        public override void Start()
        {
            IEventHud readyHud = FindHud();
            if (readyHud != null)
                readyHud.HudReady += OnHudBuilt;
            base.Start();
        }

        void OnHudBuilt()
        {
            if ((object)StateMachine != null)
                StartPeerSession();
        }

        // At Landed the distance is measured and the outcome known; the controller's own rules
        // have run before this handler.
        protected override void OnAthleteStateChanged(PlayerStateEnum state)
        {
            if (state != PlayerStateEnum.Landed && state != PlayerStateEnum.Dropped && state != PlayerStateEnum.NoRelease)
                return;
            GameSession session = GameSession.Instance;
            if (session.GameMode == GameModeEnum.TwoDevices && !IsLocalTurn())
                return;
            IShotputAttempt attempt = controller as IShotputAttempt;
            if (attempt == null)
                return;
            ValueSuccessAttempt result = attempt.AttemptResult();
            CurrentPlayerEnum player = GetCurrentPlayer();
            if (EventResults != null)
                EventResults.SubmitAttempt(AttemptCount, result, player);
            ShotputStateMachine relay = StateMachine as ShotputStateMachine;
            if (session.GameMode == GameModeEnum.TwoDevices && (object)relay != null)
                relay.SendPlayerMessage(AttemptCount, result.Success, result.Value, player);
        }
    }
}
