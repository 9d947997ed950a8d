// The discus's athlete messages on the peer link, sent by name.
namespace DiscusEvent
{
    public enum DiscusMessageKind
    {
        Signal = 0,
        AthleteState = 1,
        PlayerState = 2,
        PlayerMessage = 3,
    }
}
