// Writes a discipline into the session and, in a game over two devices, shows the athlete of the
// other device: the set-up's transform is the remote athlete's anchor and moves along the
// trajectory by the progress the peer reports, in the states that the kind places on a path. A
// discipline names its trajectory and event and lays out the two devices' lanes. Main thread only.
using System;
using System.Collections.Generic;
using Common.InGame;
using OrvikEngine;

public abstract class DisciplineAthleteSetup<TTrajectory, TState> : GameBehaviour
    where TTrajectory : class, IDisciplineTrajectory<TState>
    where TState : struct
{
    internal IGameFlow flow;
    internal TTrajectory trajectory;
    public event Action<TState> RemoteStateChanged;
    internal Vector3 pathPoint = Vector3.Zero;
    internal Vector3 startPosition;
    internal TState remoteState;
    internal float remoteProgress;
    internal Vector3 laneOffset = Vector3.Zero;

    // The discipline's trajectory, its event and what else of the scene it needs.
    protected abstract TTrajectory FindTrajectory();
    protected abstract EventEnum Event { get; }
    protected virtual void FindSceneParts()
    {
    }

    // The states in which the remote athlete moves along its state's path.
    protected abstract bool OnPath(TState state);

    // Two devices: where the set-up and the remote athlete's lane lie, by whether this device
    // holds the turn.
    protected abstract void PlaceLane(bool localTurn);

    // After the remote athlete's path point moved.
    protected virtual void FollowLane(TState state)
    {
    }

    public void Start()
    {
        flow = SceneLocator.FindGameFlow();
        trajectory = FindTrajectory();
        FindSceneParts();
        if (flow != null)
            flow.GameStateChanged += OnGameStateChanged;
        GameSession.Instance.CurrentEvent = Event;
        // Empty handlers, so that neither event ever meets an empty list.
        PausedChanged += delegate(bool paused) { };
        RemoteStateChanged += delegate(TState state) { };
        if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices && flow != null)
            PlaceLane(flow.IsLocalTurn());
        startPosition = transform.position;
    }

    public void OnDestroy()
    {
        if (flow != null)
            flow.GameStateChanged -= OnGameStateChanged;
    }

    void OnGameStateChanged(GameState state)
    {
        if (state == GameState.Presentation)
        {
            DestroyRemoteAthlete(RemoteAthleteName(CurrentPlayerEnum.PlayerTwo));
            DestroyRemoteAthlete(RemoteAthleteName(CurrentPlayerEnum.PlayerOne));
        }
        else if (state == GameState.AttemptStart)
        {
            PrepareRemoteAthlete();
        }
    }

    // Distinct from the local athlete, which bears the player's name alone.
    public static string RemoteAthleteName(CurrentPlayerEnum player)
    {
        return player.ToString() + DisciplineSceneTags.AthleteSetup;
    }

    void PrepareRemoteAthlete()
    {
        if (GameSession.Instance.GameMode != GameModeEnum.TwoDevices)
            return;
        GameSession session = GameSession.Instance;
        if (flow.IsLocalTurn())
        {
            DestroyRemoteAthlete(RemoteAthleteName(CurrentPlayerEnum.PlayerTwo));
            SpawnRemoteAthlete(CurrentPlayerEnum.PlayerTwo, session.PlayerTwoProfile);
        }
        else
        {
            DestroyRemoteAthlete(RemoteAthleteName(CurrentPlayerEnum.PlayerOne));
            SpawnRemoteAthlete(CurrentPlayerEnum.PlayerOne, session.PlayerOneProfile);
        }
        transform.position = startPosition;
        remoteProgress = 0.0f;
        OnRemoteAthletePrepared();
    }

    // The new remote athlete stands at the start.
    protected virtual void OnRemoteAthletePrepared()
    {
    }

    // After the set-up moved to the remote athlete's path point.
    protected virtual void OnRemoteAthletePlaced(TState state)
    {
    }

    void SpawnRemoteAthlete(CurrentPlayerEnum player, PlayerProfile profile)
    {
        SpawnRemoteModel(RemoteAthleteName(player), profile);
    }

    // The kinds that show a model spawn it here, as a child of the set-up.
    protected virtual void SpawnRemoteModel(string name, PlayerProfile profile)
    {
        AthleteModifiers.Instance.Reset(profile != null ? profile.AthleteIndex : 0);
    }

    protected virtual void DestroyRemoteAthlete(string name)
    {
        GameObject athlete = GameObject.Find(name);
        if (athlete != null)
            Destroy(athlete);
    }

    // Called for every state change the peer reports.
    public void SetRemoteState(TState state)
    {
        if (EqualityComparer<TState>.Default.Equals(state, remoteState))
            return;
        remoteState = state;
        Action<TState> handler = RemoteStateChanged;
        if (handler != null)
            handler(state);
    }

    public override void OnUpdate()
    {
        if (flow == null || flow.CurrentState != GameState.InAction)
            return;
        PlaceRemoteAthlete();
    }

    // Past the end of its path the athlete stays where it is.
    internal void PlaceRemoteAthlete()
    {
        if (remoteProgress > 1.0f || !OnPath(remoteState))
            return;
        pathPoint = trajectory.PositionAt(remoteProgress, remoteState);
        FollowLane(remoteState);
        transform.position = pathPoint + laneOffset;
        OnRemoteAthletePlaced(remoteState);
    }
}
