// The discipline's event camera over the running events' shared one. Main thread only.
namespace HundredMetresEvent
{
    public class HundredMetresCamera : RunningCamera<PlayerStateEnum>
    {
        public HundredMetresCamera() : base(RunningTraits.HundredMetres) { }

        protected override IRunningController<PlayerStateEnum> FindController() { return HundredMetresLocator.FindController(); }
    }
}
