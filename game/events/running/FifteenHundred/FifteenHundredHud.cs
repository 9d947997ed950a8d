// The discipline's touch HUD over the running events' shared one. Main thread only.
namespace FifteenHundredEvent
{
    public class FifteenHundredHud : RunningHud<PlayerStateEnum>
    {
        protected override RunningTraits Traits { get { return RunningTraits.FifteenHundred; } }
        protected override IRunningController<PlayerStateEnum> FindController() { return FifteenHundredLocator.FindController(); }
        protected override RunningPerformanceModel FindPerformance() { return FifteenHundredPerformanceModel.Instance; }
    }
}
