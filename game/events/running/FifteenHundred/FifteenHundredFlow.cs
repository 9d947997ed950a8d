// The discipline's game flow over the running events' shared flow. Main thread only.
namespace FifteenHundredEvent
{
    public class FifteenHundredFlow : RunningFlow<IFifteenHundredController, PlayerStateEnum>
    {
        protected override IFifteenHundredController FindController() { return FifteenHundredLocator.FindController(); }
        protected override IEventHud FindHud() { return FifteenHundredLocator.FindHud(); }
    }
}
