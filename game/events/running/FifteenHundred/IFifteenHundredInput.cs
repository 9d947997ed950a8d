// The discipline's touch input. Main thread only.
namespace FifteenHundredEvent
{
    public interface IFifteenHundredInput
    {
    }
}
