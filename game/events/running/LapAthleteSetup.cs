// The athlete set-up of the races around the track (400 m, 1500 m): on the bend the remote lane
// follows the track's curve. Main thread only.
using Common.InGame;
using OrvikEngine;

public abstract class LapAthleteSetup<TTrajectory, TState> : RunningAthleteSetup<TTrajectory, TState>
    where TTrajectory : class, IRunningTrajectory<TState>
    where TState : struct
{
    internal Transform trackCentre;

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

    // In the race the remote lane lies 2 units outward from the track centre.
    protected override void FollowLane(TState state)
    {
        if (!RunningStates<TState>.Same(state, RunningStates<TState>.Race))
            return;
        if (trackCentre != null && GameSession.Instance.GameMode == GameModeEnum.TwoDevices && flow.IsLocalTurn())
        {
            Vector3 outward = pathPoint - trackCentre.position;
            outward.NormalizeInPlace();
            laneOffset = outward * 2.0f;
        }
    }
}
