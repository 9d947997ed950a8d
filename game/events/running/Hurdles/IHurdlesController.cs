// The hurdles athlete's controller as the other components of the scene see it.
namespace HurdlesEvent
{
    public interface IHurdlesController
    {
        PlayerStateEnum GetPlayerState();
        // The player's jump swipe: the athlete clears the next hurdle.
        void Jump();
    }
}
