// The discipline's touch HUD over the running events' shared one. Main thread only.
namespace HundredMetresEvent
{
    public class HundredMetresHud : RunningHud<PlayerStateEnum>
    {
        protected override RunningTraits Traits { get { return RunningTraits.HundredMetres; } }
        protected override IRunningController<PlayerStateEnum> FindController() { return HundredMetresLocator.FindController(); }
        protected override RunningPerformanceModel FindPerformance() { return HundredMetresPerformanceModel.Instance; }
    }
}
