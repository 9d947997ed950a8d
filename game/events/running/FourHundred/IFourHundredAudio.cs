// The discipline's sounds. Main thread only.
namespace FourHundredEvent
{
    public interface IFourHundredAudio
    {
    }
}
