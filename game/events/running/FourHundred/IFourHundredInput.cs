// The discipline's touch input. Main thread only.
namespace FourHundredEvent
{
    public interface IFourHundredInput
    {
    }
}
