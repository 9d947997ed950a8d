// The discipline's controller as the flow sees it. Main thread only.
namespace FourHundredEvent
{
    public interface IFourHundredController : IRunningController<PlayerStateEnum>
    {
    }
}
