// The discipline's sounds. Main thread only.
namespace FifteenHundredEvent
{
    public interface IFifteenHundredAudio
    {
    }
}
