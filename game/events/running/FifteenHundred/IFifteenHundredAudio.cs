// The discipline's sounds as its controller drives them. Main thread only.
namespace FifteenHundredEvent
{
    public interface IFifteenHundredAudio : IRunningAudio<PlayerStateEnum>
    {
    }
}
