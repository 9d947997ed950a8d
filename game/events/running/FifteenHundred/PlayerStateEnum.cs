// The athlete's state; the controller gives each value its meaning. Peer messages carry the
// member names.
namespace FifteenHundredEvent
{
    public enum PlayerStateEnum
    {
        Idle = 0,
        Ready = 1,
        Countdown = 2,
        Start = 3,
        Race = 4,
        RunOut = 5,
        Halt = 6,
        Finished = 7,
        Beaten = 8,
    }
}
