// The pole vault athlete's five paths, found by their object names at start: the run-up's three
// sections, the swing and the flight. Only the swing and the flight are reshaped in an attempt, so
// only they keep a stored shape to go back to. A missing path leaves the athlete where it stands,
// with one log line at start. Main thread only.
using System;
using OrvikEngine;

namespace PolevaultEvent
{
    public class PolevaultPathSet : MonoBehaviour, IPolevaultPathSet
    {
        public const string RunUpName = "RunUpPath";
        public const string PoleShiftName = "PoleShiftPath";
        public const string PlantWindowName = "PlantWindowPath";
        public const string SwingName = "SwingPath";
        public const string BarFlightName = "BarFlightPath";

        public IPolevaultPath runUpPath;
        public IPolevaultPath poleShiftPath;
        public IPolevaultPath plantWindowPath;
        public IPolevaultPath swingPath;
        public IPolevaultPath barFlightPath;

        public void Start()
        {
            runUpPath = Find(RunUpName);
            poleShiftPath = Find(PoleShiftName);
            plantWindowPath = Find(PlantWindowName);
            swingPath = Find(SwingName);
            barFlightPath = Find(BarFlightName);
        }

        static IPolevaultPath Find(string objectName)
        {
            GameObject found = GameObject.Find(objectName);
            IPolevaultPath path = found != null ? found.GetComponent(typeof(PolevaultCameraPath)) as IPolevaultPath : null;
            if (path == null)
                GameLog.Print("PolevaultPathSet: the scene has no path " + objectName);
            return path;
        }

        // Only the moving states have a path; asking for another is the caller's fault.
        public IPolevaultPath PathFor(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.RunUp: return runUpPath;
            case PlayerStateEnum.PoleShift: return poleShiftPath;
            case PlayerStateEnum.PlantWindow: return plantWindowPath;
            case PlayerStateEnum.Swing: return swingPath;
            case PlayerStateEnum.BarFlight: return barFlightPath;
            default: throw new ArgumentException("The pole vault has no path for the state " + state);
            }
        }

        public Vector3 GetPathPosition(float t, PlayerStateEnum state)
        {
            IPolevaultPath path = PathFor(state);
            return path != null ? path.PointAt(t) : Vector3.Zero;
        }

        // Once, when the scene's shapes are in place.
        public void StorePaths()
        {
            if (swingPath != null)
                swingPath.CaptureNodePositions();
            if (barFlightPath != null)
                barFlightPath.CaptureNodePositions();
        }

        public void ResetPaths()
        {
            if (swingPath != null)
                swingPath.RestoreNodePositions();
            if (barFlightPath != null)
                barFlightPath.RestoreNodePositions();
        }

        public void SetPathStart(Vector3 point, PlayerStateEnum state, bool wholePath)
        {
            IPolevaultPath path = PathFor(state);
            if (path == null)
                return;
            if (wholePath)
                path.AlignFirstNodeTo(point);
            else
                path.SetFirstNodePosition(point);
        }

        public void ShapePath(float value, PlayerStateEnum state)
        {
            if (state != PlayerStateEnum.Swing && state != PlayerStateEnum.BarFlight)
            {
                GameLog.Print("PolevaultPathSet: only the swing and the flight can be shaped, not " + state);
                return;
            }
            IPolevaultPath path = PathFor(state);
            if (path != null)
                path.RaiseApex(value);
        }
    }
}
