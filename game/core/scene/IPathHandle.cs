// One of a path point's two shaping handles, as the spline reads it. Main thread only.
using OrvikEngine;

public interface IPathHandle
{
    // 1 = in handle, 2 = out handle.
    int Side { get; }
    // World position.
    Vector3 Position { get; set; }
}
