// A path of the long jump scene: the run-up, the flight and the flythroughs. The flight's first
// segment is rebuilt for every take-off as a symmetric arc from node 0: out along the launch
// vector, landing 2.7 times its forward part further on and coming in mirrored. Main thread only.
using System.Collections.Generic;
using OrvikEngine;

namespace LongjumpEvent
{
    public class LongjumpCameraPath : RunningCameraPath, ILongjumpPath
    {
        public const float LandingReach = 2.7f;

        public void BuildFlight(Vector3 launch)
        {
            BuildFlight(Nodes, launch);
        }

        // Needs two nodes; a node without handles keeps its shape there.
        public static void BuildFlight(IList<IPathPoint> nodes, Vector3 launch)
        {
            IPathPoint first = nodes[0];
            IPathPoint second = nodes[1];
            if (first.OutHandle != null)
                first.OutHandle.Position = first.Position + launch;
            second.Position = first.Position + new Vector3(0.0f, 0.0f, LandingReach * launch.z);
            if (second.InHandle != null)
                second.InHandle.Position = second.Position + new Vector3(launch.x, launch.y, -launch.z);
        }
    }
}
