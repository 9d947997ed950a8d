// The discipline's game flow over the running events' shared flow. Main thread only.
namespace HundredMetresEvent
{
    public class HundredMetresFlow : RunningFlow<IHundredMetresController, PlayerStateEnum>
    {
        protected override IHundredMetresController FindController() { return HundredMetresLocator.FindController(); }
        protected override IEventHud FindHud() { return HundredMetresLocator.FindHud(); }
    }
}
