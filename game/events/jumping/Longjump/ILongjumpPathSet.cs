// The run-up and flight paths as the long jump controller moves the athlete along them.
// Main thread only.
using OrvikEngine;

namespace LongjumpEvent
{
    public interface ILongjumpPathSet
    {
        // The point at the progress of the state's path (RunUp or Flight).
        Vector3 GetPathPosition(float progress, PlayerStateEnum state);
        // Puts the path's start on the point: the whole path, or only its first node.
        void SetPathStart(Vector3 point, PlayerStateEnum state, bool moveWholePath);
        // The flight path's arc for a take-off at the angle (degrees) and speed.
        void BuildFlightPath(float degrees, float speed);
    }
}
