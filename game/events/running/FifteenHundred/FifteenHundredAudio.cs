// The discipline's sounds over the running events' shared ones. Main thread only.
namespace FifteenHundredEvent
{
    public class FifteenHundredAudio : RunningAudio<PlayerStateEnum>, IFifteenHundredAudio
    {
        protected override RunningTraits Traits { get { return RunningTraits.FifteenHundred; } }
        protected override IRunningController<PlayerStateEnum> FindController() { return FifteenHundredLocator.FindController(); }
    }
}
