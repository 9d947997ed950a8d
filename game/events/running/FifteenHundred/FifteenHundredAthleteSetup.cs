// The discipline's athlete set-up over the running events' shared one: on the bend the remote
// lane follows the track's curve. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace FifteenHundredEvent
{
    public class FifteenHundredAthleteSetup : RunningAthleteSetup<IFifteenHundredTrajectory, PlayerStateEnum>
    {
        internal Transform trackCentre;

        protected override IFifteenHundredTrajectory FindTrajectory() { return FifteenHundredLocator.FindTrajectory(); }
        protected override EventEnum Event { get { return EventEnum.FifteenHundred; } }

        protected override void FindSceneParts()
        {
            GameObject centre = GameObject.Find(RunningSceneTags.TrackCentre);
            trackCentre = centre != null ? centre.transform : null;
        }

        // The lane offset then follows the bend, frame by frame.
        protected override void PlaceLane(bool localTurn)
        {
            if (localTurn)
                transform.position = transform.position + new Vector3(2.0f, 0.0f, 0.0f);
        }

        // The remote lane lies 2 units outward from the track centre.
        protected override void FollowLane()
        {
            if (trackCentre != null && GameSession.Instance.GameMode == GameModeEnum.TwoDevices && flow.IsLocalTurn())
            {
                Vector3 outward = pathPoint - trackCentre.position;
                outward.NormalizeInPlace();
                laneOffset = outward * 2.0f;
            }
        }
    }
}
