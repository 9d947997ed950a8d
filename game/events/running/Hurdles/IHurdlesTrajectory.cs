// The named paths along which the athletes of the scene run. Main thread only.
namespace HurdlesEvent
{
    public interface IHurdlesTrajectory : IRunningTrajectory<PlayerStateEnum>
    {
    }
}
