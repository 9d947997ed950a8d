// The race path and the run-out path of the scene, found by name at start.
// Main thread only.
namespace HurdlesEvent
{
    public class HurdlesTrajectory : RunningTrajectory<IHurdlesCameraPath, PlayerStateEnum>, IHurdlesTrajectory
    {
    }
}
