// The discipline's controller as the flow sees it. Main thread only.
namespace FifteenHundredEvent
{
    public interface IFifteenHundredController : IRunningController<PlayerStateEnum>
    {
    }
}
