// The race path and the run-out path of the scene, found by name at start.
// Main thread only.
namespace FifteenHundredEvent
{
    public class FifteenHundredTrajectory : RunningTrajectory<IFifteenHundredCameraPath, PlayerStateEnum>, IFifteenHundredTrajectory
    {
    }
}
