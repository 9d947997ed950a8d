// A path of the pole vault scene: the run-up's sections, the swing and the flight over the bar,
// whose apex (node 1) the take-off value raises or lowers. Main thread only.
using System.Collections.Generic;
using OrvikEngine;

namespace PolevaultEvent
{
    public class PolevaultCameraPath : RunningCameraPath, IPolevaultPath
    {
        public void RaiseApex(float height)
        {
            RaiseApex(Nodes, height);
        }

        // Needs two nodes.
        public static void RaiseApex(IList<IPathPoint> nodes, float height)
        {
            nodes[1].Position = nodes[1].Position + new Vector3(0.0f, height, 0.0f);
        }

        public void BuildFlight(Vector3 launch)
        {
            BuildFlight(Nodes, launch);
        }

        // Node 1 twice the vector's forward part ahead of node 0, both handles of the segment at
        // node 0 plus the vector. Needs two nodes.
        public static void BuildFlight(IList<IPathPoint> nodes, Vector3 launch)
        {
            IPathPoint first = nodes[0];
            IPathPoint second = nodes[1];
            Vector3 handle = first.Position + launch;
            if (first.OutHandle != null)
                first.OutHandle.Position = handle;
            second.Position = first.Position + new Vector3(0.0f, 0.0f, 2.0f * launch.z);
            if (second.InHandle != null)
                second.InHandle.Position = handle;
        }
    }
}
