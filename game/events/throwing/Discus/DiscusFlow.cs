// The discus's game flow over the discipline template: an attempt ends when the discus lands,
// is dropped or is never released, and the acting device records it (a drop or a missed release
// as a failed attempt of 0 m) and sends it to the peer. Main thread only.
using Common.InGame;

namespace DiscusEvent
{
    public class DiscusFlow : DisciplineFlow<IDiscusController, PlayerStateEnum>
    {
        protected override IDiscusController FindController() { return DiscusLocator.FindController(); }
        protected override IEventHud FindHud() { return DiscusLocator.FindHud(); }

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
            ValueSuccessAttempt result = controller.AttemptResult();
            CurrentPlayerEnum player = GetCurrentPlayer();
            if (EventResults != null)
                EventResults.SubmitAttempt(AttemptCount, result, player);
            DiscusStateMachine relay = StateMachine as DiscusStateMachine;
            if (session.GameMode == GameModeEnum.TwoDevices && (object)relay != null)
                relay.SendPlayerMessage(AttemptCount, result.Success, result.Value, player);
        }
    }
}
