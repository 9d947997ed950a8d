// The discipline's athlete animation over the running events' shared one. Main thread only.
namespace HundredMetresEvent
{
    public class HundredMetresAthleteAnimation : RunningAthleteAnimation<PlayerStateEnum>
    {
        protected override RunningTraits Traits { get { return RunningTraits.HundredMetres; } }
        protected override IRunningController<PlayerStateEnum> FindController() { return HundredMetresLocator.FindController(); }
        protected override IRemoteAthleteStates<PlayerStateEnum> FindAthleteSetup() { return HundredMetresLocator.FindAthleteSetup(); }
    }
}
