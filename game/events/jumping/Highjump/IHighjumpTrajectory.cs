// The athlete's paths and phase curves as the high jump controller samples them: progress 0 to 1
// walks a state's curve from its start to its end. Main thread only.
using OrvikEngine;

namespace HighjumpEvent
{
    public interface IHighjumpTrajectory
    {
        Vector3 PositionAt(float progress, PlayerStateEnum state);
        // Keeps the rise and descent curves' shapes for every later reset.
        void CaptureFlightCurves();
        // From the position to the take-off marker.
        Vector3 TakeoffPointFor(Vector3 position);
        // Every curve back to its captured shape.
        void Reset();
        // Lays the state's curve from the point towards the target.
        void PreparePhase(Vector3 from, PlayerStateEnum state, Vector3 target);
        // Raises (or, negative, lowers) the apex of the rise or descent curve.
        void SetPhaseHeight(float height, PlayerStateEnum state);
    }
}
