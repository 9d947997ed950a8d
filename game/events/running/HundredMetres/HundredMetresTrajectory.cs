// The race path and the run-out path of the scene, found by name at start.
// Main thread only.
namespace HundredMetresEvent
{
    public class HundredMetresTrajectory : RunningTrajectory<IHundredMetresCameraPath, PlayerStateEnum>, IHundredMetresTrajectory
    {
    }
}
