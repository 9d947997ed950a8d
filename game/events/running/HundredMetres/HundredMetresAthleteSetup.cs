// The discipline's athlete set-up over the running events' shared one: the two devices run side
// by side, one lane apart. Main thread only.
using OrvikEngine;

namespace HundredMetresEvent
{
    public class HundredMetresAthleteSetup : RunningAthleteSetup<IHundredMetresTrajectory, PlayerStateEnum>
    {
        protected override IHundredMetresTrajectory FindTrajectory() { return HundredMetresLocator.FindTrajectory(); }
        protected override EventEnum Event { get { return EventEnum.HundredMetres; } }
        protected override RunningTraits Traits { get { return RunningTraits.HundredMetres; } }
        protected override System.Type AnimationType { get { return typeof(HundredMetresAthleteAnimation); } }

        // With the turn the remote athlete runs a lane further in; without it the set-up itself
        // moves a lane out.
        protected override void PlaceLane(bool localTurn)
        {
            if (localTurn)
                laneOffset = new Vector3(-2.0f, 0.0f, 0.0f);
            else
                transform.position = transform.position + new Vector3(2.0f, 0.0f, 0.0f);
        }
    }
}
