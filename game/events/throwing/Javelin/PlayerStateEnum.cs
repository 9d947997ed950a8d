// The javelin thrower's state; the controller gives each value its meaning. Peer messages carry
// the state by name, and athlete snapshots as its number.
namespace JavelinEvent
{
    public enum PlayerStateEnum
    {
        Idle = 0,
        // At the start with the javelin; the start swipe begins the run-up.
        Ready = 1,
        WalkIn = 2,
        // Never set.
        Hold = 3,
        RunUp = 4,
        // The javelin leaves the hand once the progress passes 0.06.
        Throwing = 5,
        // The run-up ran out; the javelin falls near the line.
        Overrun = 6,
        // Thrown too early: the javelin is tossed up.
        EarlyRelease = 7,
        Flight = 8,
        Landed = 9,
        Celebrate = 10,
        NoMark = 11,
    }
}
