// The discipline's sounds over the running events' shared ones. Main thread only.
namespace HundredMetresEvent
{
    public class HundredMetresAudio : RunningAudio<PlayerStateEnum>, IHundredMetresAudio
    {
        protected override RunningTraits Traits { get { return RunningTraits.HundredMetres; } }
        protected override IRunningController<PlayerStateEnum> FindController() { return HundredMetresLocator.FindController(); }

        public void PlayExtraClipA()
        {
            PlayOnStepSource(extraClipA);
        }

        public void PlayExtraClipB()
        {
            PlayOnStepSource(extraClipB);
        }
    }
}
