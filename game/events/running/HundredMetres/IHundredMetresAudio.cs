// The discipline's sounds as its controller drives them. Main thread only.
namespace HundredMetresEvent
{
    public interface IHundredMetresAudio : IRunningAudio<PlayerStateEnum>
    {
    }
}
