// The discipline's results overlay over the running events' shared one. Main thread only.
namespace HurdlesEvent
{
    public class HurdlesResultsGui : RunningResultsGui<PlayerStateEnum>
    {
        protected override RunningTraits Traits { get { return RunningTraits.Hurdles; } }
        protected override IRunningController<PlayerStateEnum> FindController() { return HurdlesLocator.FindController(); }
        protected override EventHudBase FindHud() { return HurdlesLocator.FindHud() as HurdlesHud; }
    }
}
