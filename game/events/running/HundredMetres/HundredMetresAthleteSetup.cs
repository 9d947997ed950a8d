// The discipline's athlete set-up over the running events' shared one. Main thread only.
namespace HundredMetresEvent
{
    public class HundredMetresAthleteSetup : RunningAthleteSetup<IHundredMetresTrajectory, PlayerStateEnum>
    {
        protected override IHundredMetresTrajectory FindTrajectory() { return HundredMetresLocator.FindTrajectory(); }
        protected override EventEnum Event { get { return EventEnum.HundredMetres; } }
    }
}
