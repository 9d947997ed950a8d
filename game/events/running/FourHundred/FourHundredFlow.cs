// The discipline's game flow over the running events' shared flow. Main thread only.
namespace FourHundredEvent
{
    public class FourHundredFlow : RunningFlow<IFourHundredController, PlayerStateEnum>
    {
        protected override IFourHundredController FindController() { return FourHundredLocator.FindController(); }
        protected override IEventHud FindHud() { return FourHundredLocator.FindHud(); }
    }
}
