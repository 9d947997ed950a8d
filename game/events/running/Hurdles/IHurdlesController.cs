// The discipline's controller as the flow sees it. Main thread only.
namespace HurdlesEvent
{
    public interface IHurdlesController : IRunningController<PlayerStateEnum>
    {
        // The player's jump swipe: the athlete clears the next hurdle.
        void Jump();
    }
}
