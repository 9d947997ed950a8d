// The race path and the run-out path of the scene, found by name at start.
// Main thread only.
using System;
using OrvikEngine;

namespace HundredMetresEvent
{
    public class HundredMetresTrajectory : MonoBehaviour, IHundredMetresTrajectory
    {
        internal IHundredMetresCameraPath racePath;
        internal IHundredMetresCameraPath runOutPath;

        public void Start()
        {
            racePath = FindPath(RunningSceneTags.RacePath);
            runOutPath = FindPath(RunningSceneTags.RunOutPath);
        }

        static IHundredMetresCameraPath FindPath(string name)
        {
            GameObject holder = GameObject.Find(name);
            if (holder == null)
                return null;
            return holder.GetComponent(typeof(IHundredMetresCameraPath)) as IHundredMetresCameraPath;
        }

        public Vector3 PositionAt(float progress, PlayerStateEnum state)
        {
            return PathFor(state).PointAt(progress);
        }

        public void Reset()
        {
        }

        public void PlacePath(Vector3 point, PlayerStateEnum state, bool align)
        {
            IHundredMetresCameraPath path = PathFor(state);
            if (align)
                path.AlignFirstNodeTo(point);
            else
                path.SetFirstNodePosition(point);
        }

        // Only the race and the run-out have paths.
        IHundredMetresCameraPath PathFor(PlayerStateEnum state)
        {
            switch ((int)state)
            {
            case 4:
                return racePath;
            case 5:
                return runOutPath;
            default:
                throw new ArgumentException("No path for athlete state " + state);
            }
        }
    }
}
