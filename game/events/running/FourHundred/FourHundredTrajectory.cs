// The race path and the run-out path of the scene, found by name at start.
// Main thread only.
namespace FourHundredEvent
{
    public class FourHundredTrajectory : RunningTrajectory<IFourHundredCameraPath, PlayerStateEnum>, IFourHundredTrajectory
    {
    }
}
