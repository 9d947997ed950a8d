// The named paths along which the athletes of the scene run. Main thread only.
namespace FourHundredEvent
{
    public interface IFourHundredTrajectory : IRunningTrajectory<PlayerStateEnum>
    {
    }
}
