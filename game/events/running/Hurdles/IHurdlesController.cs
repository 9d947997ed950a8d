// The discipline's controller as the scene's other components reach it: the running controller's
// operations, the jump swipe, the stride the animation shows and the rating; a knocked hurdle
// reports through IHurdleHitReceiver. Main thread only.
namespace HurdlesEvent
{
    public interface IHurdlesController : IRunningController<PlayerStateEnum>, IHurdleHitReceiver
    {
        // The player's jump swipe: the athlete clears the next hurdle.
        void Jump();
        // 0 running stride, 1 hurdle stride.
        int GetStride();
        void SetStride(int stride);
        // The performance model's rating.
        float Rating();
    }
}
