// The named paths along which the athletes of the scene run. Main thread only.
namespace HundredMetresEvent
{
    public interface IHundredMetresTrajectory : IRunningTrajectory<PlayerStateEnum>
    {
    }
}
