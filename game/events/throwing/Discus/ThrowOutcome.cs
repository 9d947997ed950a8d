// How the current attempt ended. Attempts do not reset it: each sets it again before it is read.
namespace DiscusEvent
{
    public enum ThrowOutcome
    {
        None = 0,
        Valid = 1,
        OutOfSector = 2,
        EarlyLift = 3,
        NotLifted = 4,
    }
}
