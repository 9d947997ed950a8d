// The discipline's sounds over the running events' shared ones. Main thread only.
namespace HurdlesEvent
{
    public class HurdlesAudio : RunningAudio<PlayerStateEnum>, IHurdlesAudio
    {
        protected override RunningTraits Traits { get { return RunningTraits.Hurdles; } }
        protected override IRunningController<PlayerStateEnum> FindController() { return HurdlesLocator.FindController(); }

        // A knocked hurdle.
        public void PlayExtraClip()
        {
            PlayOnStepSource(extraClipA);
        }

        // A jump.
        public void PlayStartVoice()
        {
            PlayOnStepSource(VoiceA() ? startVoiceA : startVoiceB);
        }
    }
}
