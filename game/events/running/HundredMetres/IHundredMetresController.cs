// The discipline's controller as the flow sees it. Main thread only.
namespace HundredMetresEvent
{
    public interface IHundredMetresController : IRunningController<PlayerStateEnum>
    {
    }
}
