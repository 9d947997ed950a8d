// The race path and the run-out path of a running scene, found by name at start. A discipline
// names its own path interface and athlete states. Main thread only.
using System;
using OrvikEngine;

public abstract class RunningTrajectory<TPath, TState> : MonoBehaviour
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

    static TPath FindPath(string name)
    {
        GameObject holder = GameObject.Find(name);
        if (holder == null)
            return null;
        return holder.GetComponent(typeof(TPath)) as TPath;
    }

    public Vector3 PositionAt(float progress, TState state)
    {
        return PathFor(state).PointAt(progress);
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
    TPath PathFor(TState state)
    {
        if (RunningStates<TState>.Same(state, RunningStates<TState>.Race))
            return racePath;
        if (RunningStates<TState>.Same(state, RunningStates<TState>.RunOut))
            return runOutPath;
        throw new ArgumentException("No path for athlete state " + state);
    }
}
