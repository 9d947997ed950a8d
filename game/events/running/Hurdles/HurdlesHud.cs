// The discipline's touch HUD over the running events' shared one. Main thread only.
namespace HurdlesEvent
{
    public class HurdlesHud : RunningHud<PlayerStateEnum>
    {
        protected override RunningTraits Traits { get { return RunningTraits.Hurdles; } }
        protected override IRunningController<PlayerStateEnum> FindController() { return HurdlesLocator.FindController(); }
        protected override RunningPerformanceModel FindPerformance() { return HurdlesPerformanceModel.Instance; }
    }
}
