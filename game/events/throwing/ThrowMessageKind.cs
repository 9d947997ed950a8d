// The spin throws' athlete messages on the peer link, sent by name.
public enum ThrowMessageKind
{
    Signal = 0,
    AthleteState = 1,
    PlayerState = 2,
    PlayerMessage = 3,
}
