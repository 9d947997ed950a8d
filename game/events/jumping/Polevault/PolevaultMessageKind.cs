// The kinds of the pole vault's athlete messages, written and read by member name.
namespace PolevaultEvent
{
    public enum PolevaultMessageKind
    {
        // Two floats, sent by nobody yet; accepted and ignored.
        Signal = 0,
        // Every frame of the acting device: state number, progress, speed, level time, two spare.
        AthleteState = 1,
        // State name, position, take-off value.
        PlayerState = 2,
        // Attempt number, success, value, player name.
        PlayerMessage = 3,
        // Metres.
        BarHeight = 4,
        // Bar position and rotation.
        BarPose = 5,
    }
}
