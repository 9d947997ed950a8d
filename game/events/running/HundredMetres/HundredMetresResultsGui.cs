// The discipline's results overlay over the running events' shared one. Main thread only.
namespace HundredMetresEvent
{
    public class HundredMetresResultsGui : RunningResultsGui<PlayerStateEnum>
    {
        protected override RunningTraits Traits { get { return RunningTraits.HundredMetres; } }
        protected override IRunningController<PlayerStateEnum> FindController() { return HundredMetresLocator.FindController(); }
        protected override EventHudBase FindHud() { return HundredMetresLocator.FindHud() as HundredMetresHud; }
    }
}
