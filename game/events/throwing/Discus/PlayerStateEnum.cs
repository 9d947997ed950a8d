// The discus thrower's state; the controller gives each value its meaning. Peer messages carry
// the state by name, and athlete snapshots as its number.
namespace DiscusEvent
{
    public enum PlayerStateEnum
    {
        Idle = 0,
        // In the circle, waiting for the finger in the start zone.
        Ready = 1,
        Spin = 2,
        // The discus leaves the hand once the progress passes 0.1.
        Release = 3,
        Flight = 4,
        // Judged in the next frame.
        Landed = 5,
        ValidThrow = 6,
        Foul = 7,
        // Lifted too early: the discus falls out of the hand.
        Dropped = 8,
        // The release window ran out.
        NoRelease = 9,
        AttemptDone = 10,
    }
}
