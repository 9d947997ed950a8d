// The 1500 m touch input as the controller subscribes to it: the start swipe, and each running
// stroke's downward length (pixels) and duration (seconds).
namespace FifteenHundredEvent
{
    public interface IFifteenHundredInput : IRunningInput
    {
    }
}
