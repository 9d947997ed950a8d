// The discipline's results overlay over the running events' shared one. Main thread only.
namespace FifteenHundredEvent
{
    public class FifteenHundredResultsGui : RunningResultsGui<PlayerStateEnum>
    {
        protected override RunningTraits Traits { get { return RunningTraits.FifteenHundred; } }
        protected override IRunningController<PlayerStateEnum> FindController() { return FifteenHundredLocator.FindController(); }
        protected override EventHudBase FindHud() { return FifteenHundredLocator.FindHud() as FifteenHundredHud; }
    }
}
