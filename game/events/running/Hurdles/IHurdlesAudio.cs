// The discipline's sounds as its controller drives them: besides the footsteps, the knock of a
// hurdle and the voice of a jump. Main thread only.
namespace HurdlesEvent
{
    public interface IHurdlesAudio : IRunningAudio<PlayerStateEnum>
    {
        void PlayExtraClip();
        void PlayStartVoice();
    }
}
