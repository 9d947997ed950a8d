// The paths of a discipline's scene by athlete state: an athlete's position at a progress is the
// point of its state's path. A kind gives the table of states and their paths, found by the
// names of the objects that carry them. Main thread only.
using System;
using OrvikEngine;

public abstract class DisciplineTrajectory<TPath, TState> : MonoBehaviour
    where TPath : class, IAthletePath
    where TState : struct
{
    // The state's path; a state without one throws (NoPathFor).
    protected abstract TPath PathFor(TState state);

    public Vector3 PositionAt(float progress, TState state)
    {
        return PathFor(state).PointAt(progress);
    }

    // The path component of the object with the name; null when there is no such object or its
    // component is of another type.
    protected static TPath FindPath(string name)
    {
        GameObject holder = GameObject.Find(name);
        if (holder == null)
            return null;
        return holder.GetComponent(typeof(TPath)) as TPath;
    }

    protected static ArgumentException NoPathFor(TState state)
    {
        return new ArgumentException("No path for athlete state " + state);
    }
}
