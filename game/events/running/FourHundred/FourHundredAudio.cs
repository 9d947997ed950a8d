// The discipline's sounds over the running events' shared ones. Main thread only.
namespace FourHundredEvent
{
    public class FourHundredAudio : RunningAudio<PlayerStateEnum>, IFourHundredAudio
    {
        protected override RunningTraits Traits { get { return RunningTraits.FourHundred; } }
        protected override IRunningController<PlayerStateEnum> FindController() { return FourHundredLocator.FindController(); }
    }
}
