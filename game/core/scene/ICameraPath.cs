// A camera path as its followers see it. Main thread only.
using OrvikEngine;

public interface ICameraPath
{
    // The point at parameter t (wrapping round past 1 and below 0).
    Vector3 PointAt(float t);
    // The point `distance` along the path from the point at t; needs the arc-length table.
    Vector3 PointAhead(float distance, float t);
    bool ShowPath { get; }
    bool ShowPoints { get; }
}
