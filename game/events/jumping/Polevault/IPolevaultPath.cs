// A pole vault path as the path set shapes it. Main thread only.
using OrvikEngine;

namespace PolevaultEvent
{
    public interface IPolevaultPath : IRunningCameraPath
    {
        // Moves node 1, the apex, up by the height (down when negative).
        void RaiseApex(float height);
        // Shapes the first segment from node 0 along the vector.
        void BuildFlight(Vector3 launch);
    }
}
