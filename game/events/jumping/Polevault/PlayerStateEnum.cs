// The pole vault athlete's states; the numbers travel in peer messages.
namespace PolevaultEvent
{
    public enum PlayerStateEnum
    {
        Idle = 0,
        Ready = 1,
        SetOff = 2,
        RunUp = 3,
        PoleShift = 4,
        // The only state that takes the plant.
        PlantWindow = 5,
        EarlyPlant = 6,
        RunThrough = 7,
        Swing = 8,
        BarFlight = 9,
        Cleared = 10,
        Failed = 11,
        AttemptOver = 12,
    }
}
