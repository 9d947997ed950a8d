// The kinds of the high jump's athlete messages, written and read by member name.
namespace HighjumpEvent
{
    public enum HighjumpMessageKind
    {
        None = 0,
        // Every frame of the acting device: state number, progress, speed, level time, two spare.
        AthleteState = 1,
        // State name, position, take-off point, jump height.
        PlayerState = 2,
        // Attempt number, success, value, player name.
        AttemptResult = 3,
        // Metres.
        BarHeight = 4,
        // Crossbar position and rotation.
        BarPose = 5,
    }
}
