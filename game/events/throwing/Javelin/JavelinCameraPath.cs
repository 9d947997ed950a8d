// The javelin's flythrough path: a running camera path under the javelin's names. Main thread only.
using OrvikEngine;

namespace JavelinEvent
{
    public class JavelinCameraPath : RunningCameraPath, IJavelinPath
    {
        public void RestoreShape()
        {
            RestoreNodePositions();
        }

        public void StoreShape()
        {
            CaptureNodePositions();
        }

        public void SetStartNode(Vector3 point)
        {
            SetFirstNodePosition(point);
        }

        // The whole path moves, so the shape is kept.
        public void MoveStartTo(Vector3 point)
        {
            AlignFirstNodeTo(point);
        }
    }
}
