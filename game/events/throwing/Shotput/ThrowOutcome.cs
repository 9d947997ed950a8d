// How the shot put's current attempt goes: the lift sets Lifted or EarlyLift, the release Valid or
// OutOfSector, the end of the turn NotLifted. Reset to None at every attempt.
namespace ShotputEvent
{
    public enum ThrowOutcome
    {
        None = 0,
        Lifted = 1,
        Valid = 2,
        OutOfSector = 3,
        EarlyLift = 4,
        NotLifted = 5,
    }
}
