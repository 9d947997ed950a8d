// The 100 m touch input as the controller subscribes to it: the start swipe, and each running
// stroke's downward length (pixels) and duration (seconds).
namespace HundredMetresEvent
{
    public interface IHundredMetresInput : IRunningInput
    {
    }
}
