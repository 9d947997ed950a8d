// The discipline's athlete set-up over the running events' shared one, its lane on the bend
// following the track's curve. Main thread only.
namespace FifteenHundredEvent
{
    public class FifteenHundredAthleteSetup : LapAthleteSetup<IFifteenHundredTrajectory, PlayerStateEnum>
    {
        protected override IFifteenHundredTrajectory FindTrajectory() { return FifteenHundredLocator.FindTrajectory(); }
        protected override EventEnum Event { get { return EventEnum.FifteenHundred; } }
        protected override RunningTraits Traits { get { return RunningTraits.FifteenHundred; } }
        protected override System.Type AnimationType { get { return typeof(FifteenHundredAthleteAnimation); } }
    }
}
