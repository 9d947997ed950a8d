// The discipline's sounds as its controller drives them. Main thread only.
namespace FourHundredEvent
{
    public interface IFourHundredAudio : IRunningAudio<PlayerStateEnum>
    {
    }
}
