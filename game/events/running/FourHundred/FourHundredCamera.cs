// The discipline's event camera over the running events' shared one. Main thread only.
namespace FourHundredEvent
{
    public class FourHundredCamera : RunningCamera<PlayerStateEnum>
    {
        public FourHundredCamera() : base(RunningTraits.FourHundred) { }

        protected override IRunningController<PlayerStateEnum> FindController() { return FourHundredLocator.FindController(); }
    }
}
