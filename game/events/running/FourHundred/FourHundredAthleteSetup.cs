// The discipline's athlete set-up over the running events' shared one, its lane on the bend
// following the track's curve. Main thread only.
namespace FourHundredEvent
{
    public class FourHundredAthleteSetup : LapAthleteSetup<IFourHundredTrajectory, PlayerStateEnum>
    {
        protected override IFourHundredTrajectory FindTrajectory() { return FourHundredLocator.FindTrajectory(); }
        protected override EventEnum Event { get { return EventEnum.FourHundred; } }
        protected override RunningTraits Traits { get { return RunningTraits.FourHundred; } }
        protected override System.Type AnimationType { get { return typeof(FourHundredAthleteAnimation); } }
    }
}
