// The discipline's sounds. Main thread only.
namespace HundredMetresEvent
{
    public interface IHundredMetresAudio
    {
    }
}
