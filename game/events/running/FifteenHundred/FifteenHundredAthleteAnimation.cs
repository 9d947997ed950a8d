// The discipline's athlete animation over the running events' shared one. Main thread only.
namespace FifteenHundredEvent
{
    public class FifteenHundredAthleteAnimation : RunningAthleteAnimation<PlayerStateEnum>
    {
        protected override RunningTraits Traits { get { return RunningTraits.FifteenHundred; } }
        protected override IRunningController<PlayerStateEnum> FindController() { return FifteenHundredLocator.FindController(); }
        protected override IRemoteAthleteStates<PlayerStateEnum> FindAthleteSetup() { return FifteenHundredLocator.FindAthleteSetup(); }
    }
}
