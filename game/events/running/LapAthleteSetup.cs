// The athlete set-up of the races around the track (400 m, 1500 m): on the bend the remote lane
// follows the track's curve and the remote athlete turns with it. Main thread only.
using Common.InGame;
using OrvikEngine;

public abstract class LapAthleteSetup<TTrajectory, TState> : RunningAthleteSetup<TTrajectory, TState>
    where TTrajectory : class, IRunningTrajectory<TState>
    where TState : struct
{
    internal Transform trackCentre;

    protected override void FindSceneParts()
    {
        base.FindSceneParts();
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

    // In the race the set-up turns about the world up until the athlete's contact marker points
    // along the path.
    protected override void OnRemoteAthletePlaced(TState state)
    {
        if (!RunningStates<TState>.Same(state, RunningStates<TState>.Race) || contactRelay == null)
            return;
        Vector3 along = trajectory.PositionAt(remoteProgress + 0.01f, state) - pathPoint;
        Vector3 up = contactRelay.transform.up;
        float angle = Vector3.Angle(up, along);
        if (Vector3.Cross(up, along).y > 0.0f)
            angle = -angle;
        transform.Rotate(Vector3.Up, -angle, Space.World);
    }
}
