// A path along which an athlete moves through one of its states. Main thread only.
using OrvikEngine;

public interface IAthletePath
{
    // The path's point at t, taken modulo 1 (0 is the first node).
    Vector3 PointAt(float t);
}
