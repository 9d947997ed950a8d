// The hurdles touch input as the controller subscribes to it: the start swipe, and each running
// stroke's downward length (pixels) and duration (seconds). Jump swipes go to the controller
// directly.
namespace HurdlesEvent
{
    public interface IHurdlesInput : IRunningInput
    {
    }
}
