// The named paths along which the athletes of a running scene run. Main thread only.
using OrvikEngine;

public interface IRunningTrajectory<TState> : IDisciplineTrajectory<TState> where TState : struct
{
    void Reset();
    // Moves the state's path so that it starts at the point: aligned as a whole, or by its
    // first node alone.
    void PlacePath(Vector3 point, TState state, bool align);
}
