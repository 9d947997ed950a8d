// Where the circling finger is in a spin throw. The input sets WaitingForZone and Turn1; the
// controller's spin step moves the phase on from there. The values are the same for every
// spin-throw discipline.
public enum SpinInputPhase
{
    // The tracked finger has not reached the spin zone yet.
    WaitingForZone = 0,
    Turn1 = 1,
    Turn2 = 2,
    Turn3 = 3,
    // A lift here is too early.
    Turn4 = 4,
    // A lift here throws.
    ReleaseWindow = 5,
    // The release window ran out without a lift.
    Completed = 6,
}
