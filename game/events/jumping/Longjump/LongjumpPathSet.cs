// The long jump athlete's two paths, found by their object names at start: the run-up path to the
// board and the flight path, rebuilt and moved to the athlete at every take-off. A missing path
// leaves the athlete where the origin puts it, with one log line at start. Main thread only.
using System;
using OrvikEngine;

namespace LongjumpEvent
{
    public class LongjumpPathSet : MonoBehaviour, ILongjumpPathSet
    {
        public const string RunUpName = "RunUpPath";
        public const string FlightName = "FlightPath";
        // The launch vector's length per unit of take-off speed.
        public const float LaunchScale = 10.0f;

        public ILongjumpPath runUpPath;
        public ILongjumpPath flightPath;

        public void Start()
        {
            runUpPath = Find(RunUpName);
            flightPath = Find(FlightName);
        }

        static ILongjumpPath Find(string objectName)
        {
            GameObject found = GameObject.Find(objectName);
            ILongjumpPath path = found != null ? found.GetComponent(typeof(LongjumpCameraPath)) as ILongjumpPath : null;
            if (path == null)
                GameLog.Print("LongjumpPathSet: the scene has no path " + objectName);
            return path;
        }

        public ILongjumpPath PathFor(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.RunUp: return runUpPath;
            case PlayerStateEnum.Flight: return flightPath;
            default: throw new ArgumentException("The long jump has no path for the state " + state);
            }
        }

        public Vector3 GetPathPosition(float progress, PlayerStateEnum state)
        {
            ILongjumpPath path = PathFor(state);
            return path != null ? path.PointAt(progress) : Vector3.Zero;
        }

        public void SetPathStart(Vector3 point, PlayerStateEnum state, bool moveWholePath)
        {
            ILongjumpPath path = PathFor(state);
            if (path == null)
                return;
            if (moveWholePath)
                path.AlignFirstNodeTo(point);
            else
                path.SetFirstNodePosition(point);
        }

        // The launch vector: the speed's reach along the run-up direction (+z), raised by the angle.
        public static Vector3 LaunchVector(float degrees, float speed)
        {
            double radians = degrees * 0.017453292;
            Vector3 direction = new Vector3(0.0f, (float)Math.Sin(radians), (float)Math.Cos(radians)).Normalized;
            return direction * (speed * LaunchScale);
        }

        public void BuildFlightPath(float degrees, float speed)
        {
            if (flightPath != null)
                flightPath.BuildFlight(LaunchVector(degrees, speed));
        }
    }
}
