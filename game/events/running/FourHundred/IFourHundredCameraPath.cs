// A spline path of the scene as the trajectory and the cameras use it. Main thread only.
using OrvikEngine;

namespace FourHundredEvent
{
    public interface IFourHundredCameraPath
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
}
