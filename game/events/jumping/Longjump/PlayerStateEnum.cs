// The long jump athlete's states; the numbers travel in peer messages, 6 and 7 are never used.
namespace LongjumpEvent
{
    public enum PlayerStateEnum
    {
        Idle = 0,
        Ready = 1,
        SetOff = 2,
        RunUp = 3,
        Flight = 4,
        // Landed after a take-off: the attempt counts.
        Landed = 5,
        // A take-off swipe before the last fifth of the run-up: a void attempt.
        EarlyTakeOff = 8,
        // The run-up ended without a take-off: a void attempt.
        RunThrough = 9,
    }
}
