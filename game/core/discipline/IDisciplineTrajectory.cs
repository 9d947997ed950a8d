// A discipline's trajectory as the discipline template sees it: where an athlete is on its
// state's path. Main thread only.
using OrvikEngine;

public interface IDisciplineTrajectory<TState> where TState : struct
{
    // The point of the state's path at progress 0 to 1 (taken modulo 1).
    Vector3 PositionAt(float progress, TState state);
}
