// The discipline's sounds. Main thread only.
namespace HurdlesEvent
{
    public interface IHurdlesAudio
    {
    }
}
