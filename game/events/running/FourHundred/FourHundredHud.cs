// The discipline's touch HUD over the running events' shared one. Main thread only.
namespace FourHundredEvent
{
    public class FourHundredHud : RunningHud<PlayerStateEnum>
    {
        protected override RunningTraits Traits { get { return RunningTraits.FourHundred; } }
        protected override IRunningController<PlayerStateEnum> FindController() { return FourHundredLocator.FindController(); }
        protected override RunningPerformanceModel FindPerformance() { return FourHundredPerformanceModel.Instance; }
    }
}
