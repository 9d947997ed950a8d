// A spin throw's game flow over the discipline template: an attempt ends when the implement lands,
// is dropped or is never released, and the acting device records it (a drop or a missed release
// as a failed attempt of 0 m) and sends it to the peer. In two-device play the link to the peer
// opens when the HUD is ready. A discipline names its controller and HUD. Main thread only.
using Common.InGame;

public abstract class SpinThrowFlow<TController, TState> : DisciplineFlow<TController, TState>
    where TController : class, IDisciplineController<TState>
    where TState : struct
{
    // Every component has started by now: the link to the peer opens before the template's
    // start of play moves the flow (and the peer) on.
    protected override void BeforeFirstAdvance()
    {
        if ((object)StateMachine != null)
            StartPeerSession();
    }

    // At Landed the distance is measured and the outcome known; the controller's own rules have
    // run before this handler.
    protected override void OnAthleteStateChanged(TState athleteState)
    {
        int state = System.Convert.ToInt32(athleteState);
        if (state != ThrowStates.Landed && state != ThrowStates.Dropped && state != ThrowStates.NoRelease)
            return;
        GameSession session = GameSession.Instance;
        if (session.GameMode == GameModeEnum.TwoDevices && !IsLocalTurn())
            return;
        ISpinThrowRelease attempt = controller as ISpinThrowRelease;
        if (attempt == null)
            return;
        ValueSuccessAttempt result = attempt.AttemptResult();
        CurrentPlayerEnum player = GetCurrentPlayer();
        if (EventResults != null)
            EventResults.SubmitAttempt(AttemptCount, result, player);
        SpinThrowStateMachine relay = StateMachine as SpinThrowStateMachine;
        if (session.GameMode == GameModeEnum.TwoDevices && (object)relay != null)
            relay.SendPlayerMessage(AttemptCount, result.Success, result.Value, player);
    }
}
