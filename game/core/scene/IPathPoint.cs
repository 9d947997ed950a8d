// A point of a camera path with its in and out handles, as the spline reads it. Main thread only.
using OrvikEngine;

public interface IPathPoint
{
    IPathHandle InHandle { get; }
    IPathHandle OutHandle { get; }
    // World position.
    Vector3 Position { get; set; }
}
