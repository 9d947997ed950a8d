// The javelin's game flow over the discipline template: the set position moves on by itself, an
// attempt is recorded when the athlete's reaction begins (a measured throw or an overrun) or at
// once on an early release (whose reaction moves the game on before it ends), and the acting
// device records it and sends it to the peer. Main thread only.
using Common.InGame;

namespace JavelinEvent
{
    public class JavelinFlow : DisciplineFlow<IJavelinController, PlayerStateEnum>
    {
        protected override IJavelinController FindController() { return JavelinLocator.Controller(); }
        protected override IEventHud FindHud() { return JavelinLocator.StartNotifier(); }

        // In two-device play the link to the peer opens when the HUD is ready, before the
        // template's start of play moves the flow (and the peer) on.
        protected override void BeforeFirstAdvance()
        {
            if ((object)StateMachine != null)
                StartPeerSession();
        }

        protected override void OnStateEntered(GameState state)
        {
            if (state == GameState.GetReady)
                StartAutoAdvance();
        }

        protected override void OnAthleteStateChanged(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.Celebrate:
            case PlayerStateEnum.NoMark:
                // An early release was recorded when it happened and has left the action since.
                if (CurrentState == GameState.InAction && controller != null)
                    Record(controller.AttemptResult());
                break;
            case PlayerStateEnum.EarlyRelease:
                Record(new ValueSuccessAttempt(0.0f, false));
                break;
            }
        }

        void Record(ValueSuccessAttempt result)
        {
            GameSession session = GameSession.Instance;
            if (session.GameMode == GameModeEnum.TwoDevices && !IsLocalTurn())
                return;
            CurrentPlayerEnum player = GetCurrentPlayer();
            if (EventResults != null)
                EventResults.SubmitAttempt(AttemptCount, result, player);
            JavelinStateMachine relay = StateMachine as JavelinStateMachine;
            if (session.GameMode == GameModeEnum.TwoDevices && (object)relay != null)
                relay.SendPlayerMessage(AttemptCount, result.Success, result.Value, player);
        }
    }
}
