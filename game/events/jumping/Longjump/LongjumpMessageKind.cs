// The kinds of the long jump's athlete messages, written and read by member name.
namespace LongjumpEvent
{
    public enum LongjumpMessageKind
    {
        // The take-off: angle in degrees, take-off speed.
        Signal = 0,
        // Every frame of the acting device: state number, progress, speed, level time, two spare.
        AthleteState = 1,
        // State name.
        PlayerState = 2,
        // Attempt number, success, value, player name.
        AttemptResult = 3,
    }
}
