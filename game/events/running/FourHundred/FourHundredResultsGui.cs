// The discipline's results overlay over the running events' shared one. Main thread only.
namespace FourHundredEvent
{
    public class FourHundredResultsGui : RunningResultsGui<PlayerStateEnum>
    {
        protected override RunningTraits Traits { get { return RunningTraits.FourHundred; } }
        protected override IRunningController<PlayerStateEnum> FindController() { return FourHundredLocator.FindController(); }
        protected override EventHudBase FindHud() { return FourHundredLocator.FindHud() as FourHundredHud; }
    }
}
