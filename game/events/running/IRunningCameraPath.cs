// A spline path of a running scene as the trajectory and the cameras use it. Main thread only.
using OrvikEngine;

public interface IRunningCameraPath
{
    // The path's point at t, taken modulo 1 (0 is the first node).
    Vector3 PointAt(float t);
    void RaiseMiddleNodes(float height);
    void RestoreNodePositions();
    void ResetRotation();
    void CaptureNodePositions();
    void SetFirstNodePosition(Vector3 point);
    void AlignFirstNodeTo(Vector3 point);
}
