// The shot putter's state; the controller gives each value its meaning. Peer messages carry the
// state by name, and athlete snapshots as its number (the spin input reads Ready, Spin and Release
// by number, as every spin discipline numbers them).
namespace ShotputEvent
{
    public enum PlayerStateEnum
    {
        Idle = 0,
        // In the circle, waiting for the finger in the start zone.
        Ready = 1,
        Spin = 2,
        // The shot leaves the hand once the progress passes 0.1.
        Release = 3,
        Flight = 4,
        // Judged in the next frame.
        Landed = 5,
        ValidThrow = 6,
        Foul = 7,
        // Lifted too early: the shot falls out of the hand.
        Dropped = 8,
        // The turn ended without a lift.
        NoRelease = 9,
        AttemptDone = 10,
    }
}
