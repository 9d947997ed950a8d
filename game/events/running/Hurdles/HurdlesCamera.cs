// The discipline's event camera over the running events' shared one. Main thread only.
namespace HurdlesEvent
{
    public class HurdlesCamera : RunningCamera<PlayerStateEnum>
    {
        public HurdlesCamera() : base(RunningTraits.Hurdles) { }

        protected override IRunningController<PlayerStateEnum> FindController() { return HurdlesLocator.FindController(); }
    }
}
