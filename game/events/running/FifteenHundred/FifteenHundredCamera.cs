// The discipline's event camera over the running events' shared one. Main thread only.
namespace FifteenHundredEvent
{
    public class FifteenHundredCamera : RunningCamera<PlayerStateEnum>
    {
        public FifteenHundredCamera() : base(RunningTraits.FifteenHundred) { }

        protected override IRunningController<PlayerStateEnum> FindController() { return FifteenHundredLocator.FindController(); }
    }
}
