// The race path and the run-out path of a running scene, found by name at start. A discipline
// names its own path interface and athlete states. Main thread only.
using OrvikEngine;

public abstract class RunningTrajectory<TPath, TState> : DisciplineTrajectory<TPath, TState>
    where TPath : class, IRunningCameraPath
    where TState : struct
{
    internal TPath racePath;
    internal TPath runOutPath;

    public void Start()
    {
        racePath = FindPath(RunningSceneTags.RacePath);
        runOutPath = FindPath(RunningSceneTags.RunOutPath);
    }

    public void Reset()
    {
    }

    public void PlacePath(Vector3 point, TState state, bool align)
    {
        TPath path = PathFor(state);
        if (align)
            path.AlignFirstNodeTo(point);
        else
            path.SetFirstNodePosition(point);
    }

    // Only the race and the run-out have paths.
    protected override TPath PathFor(TState state)
    {
        if (RunningStates<TState>.Same(state, RunningStates<TState>.Race))
            return racePath;
        if (RunningStates<TState>.Same(state, RunningStates<TState>.RunOut))
            return runOutPath;
        throw NoPathFor(state);
    }
}
