// The javelin's athlete messages on the peer link, sent by name.
namespace JavelinEvent
{
    public enum JavelinMessageKind
    {
        Launch = 0,
        AthleteState = 1,
        PlayerState = 2,
        PlayerMessage = 3,
    }
}
