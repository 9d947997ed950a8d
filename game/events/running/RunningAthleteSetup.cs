// A running discipline's athlete set-up over the discipline template: the remote athlete moves
// along its path in the race and the run-out. A discipline names its trajectory and event and
// lays out the two devices' lanes. Main thread only.
public abstract class RunningAthleteSetup<TTrajectory, TState> : DisciplineAthleteSetup<TTrajectory, TState>
    where TTrajectory : class, IRunningTrajectory<TState>
    where TState : struct
{
    protected override bool OnPath(TState state)
    {
        return RunningStates<TState>.Same(state, RunningStates<TState>.Race) ||
               RunningStates<TState>.Same(state, RunningStates<TState>.RunOut);
    }
}
