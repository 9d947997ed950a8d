// A long jump path as the path set shapes it: the running paths' reshaping and the flight arc.
// Main thread only.
using OrvikEngine;

namespace LongjumpEvent
{
    public interface ILongjumpPath : IRunningCameraPath
    {
        // Shapes the first segment as a jump arc launched from node 0 along the vector.
        void BuildFlight(Vector3 launch);
    }
}
