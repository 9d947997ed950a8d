// The athlete's state in the 400 m scene; the values are sent to the other device.
namespace FourHundredEvent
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
