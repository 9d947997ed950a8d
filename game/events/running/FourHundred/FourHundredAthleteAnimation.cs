// The discipline's athlete animation over the running events' shared one. Main thread only.
namespace FourHundredEvent
{
    public class FourHundredAthleteAnimation : RunningAthleteAnimation<PlayerStateEnum>
    {
        protected override RunningTraits Traits { get { return RunningTraits.FourHundred; } }
        protected override IRunningController<PlayerStateEnum> FindController() { return FourHundredLocator.FindController(); }
        protected override IRemoteAthleteStates<PlayerStateEnum> FindAthleteSetup() { return FourHundredLocator.FindAthleteSetup(); }
    }
}
