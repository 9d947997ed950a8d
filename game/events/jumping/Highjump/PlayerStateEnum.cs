// The high jump athlete's states; the numbers travel in peer messages.
namespace HighjumpEvent
{
    public enum PlayerStateEnum
    {
        None = 0,
        WaitingForStart = 1,
        GetSet = 2,
        RunUp = 3,
        TakeOff = 4,
        Rise = 5,
        // A take-off swipe came too early: the attempt ends without a jump.
        Balk = 6,
        Clearance = 7,
        Descent = 8,
        Landing = 9,
        Cleared = 10,
        Knocked = 11,
        // The run-up ended without a jump; a short window still allows one.
        RunOut = 12,
        AttemptOver = 13,
    }
}
