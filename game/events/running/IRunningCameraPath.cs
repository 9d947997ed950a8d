// A spline path of a running scene as the trajectory and the cameras use it. Main thread only.
using OrvikEngine;

public interface IRunningCameraPath : IAthletePath
{
    void RaiseMiddleNodes(float height);
    void RestoreNodePositions();
    void ResetRotation();
    void CaptureNodePositions();
    void SetFirstNodePosition(Vector3 point);
    void AlignFirstNodeTo(Vector3 point);
}
