// The discipline's touch input. Main thread only.
namespace HundredMetresEvent
{
    public interface IHundredMetresInput
    {
    }
}
