// The named paths along which the athletes of the scene run. Main thread only.
namespace FifteenHundredEvent
{
    public interface IFifteenHundredTrajectory : IRunningTrajectory<PlayerStateEnum>
    {
    }
}
