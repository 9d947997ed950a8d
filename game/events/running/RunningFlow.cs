// A running discipline's game flow over the discipline template: the set position is left only
// once the athlete is set, and the athlete's finish is submitted as the run's time (over two
// devices also sent to the peer, whose messages are listened to from the start). A discipline
// names its controller and HUD. Main thread only.
using Common.InGame;

public abstract class RunningFlow<TController, TState> : DisciplineFlow<TController, TState>
    where TController : class, IRunningController<TState>
    where TState : struct
{
    // The other player runs next: set on the presentation and after each finish.
    public bool OtherPlayerFollows { get; set; }

    protected override bool MayLeaveGetReady()
    {
        return controller != null && controller.IsSetSequenceDone();
    }

    // Every component has started by now: the peer's messages may reach the state machine.
    protected override void BeforeFirstAdvance()
    {
        if (StateMachine != null)
            StartPeerSession();
    }

    protected override void OnStateEntered(GameState state)
    {
        if (state == GameState.Presentation)
            OtherPlayerFollows = true;
    }

    protected override void OnAthleteStateChanged(TState athleteState)
    {
        if (!RunningStates<TState>.Same(athleteState, RunningStates<TState>.RunOut))
            return;
        float time = controller.GetResult();
        GameSession session = GameSession.Instance;
        if (session.GameMode == GameModeEnum.TwoDevices)
        {
            CurrentPlayerEnum player = IsLocalTurn() ? CurrentPlayerEnum.PlayerOne : CurrentPlayerEnum.PlayerTwo;
            EventResults.SubmitRun(time, player);
            IAttemptResultSender sender = StateMachine as IAttemptResultSender;
            if (sender != null)
                sender.SendPlayerMessage(time, player);
        }
        else
        {
            EventResults.SubmitRun(time, GetCurrentPlayer());
        }
        OtherPlayerFollows = session.GameMode == GameModeEnum.SharedDevice &&
                             session.CurrentPlayer == CurrentPlayerEnum.PlayerOne;
    }
}
