// Writes a running discipline into the session and, in a game over two devices, places the
// athlete of the other device: the set-up's transform is the remote athlete's anchor and moves
// along the trajectory by the progress the peer reports. A discipline names its trajectory and
// event, and may lay out its lanes its own way. Main thread only.
using System;
using Common.InGame;
using OrvikEngine;

public abstract class RunningAthleteSetup<TTrajectory, TState> : GameBehaviour
    where TTrajectory : class, IRunningTrajectory<TState>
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

    // On the race path, after the remote athlete's path point moved.
    protected virtual void FollowLane()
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

    // The two devices run side by side, one lane apart.
    protected virtual void PlaceLane(bool localTurn)
    {
        if (localTurn)
            laneOffset = new Vector3(-2.0f, 0.0f, 0.0f);
        else
            transform.position = transform.position + new Vector3(2.0f, 0.0f, 0.0f);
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
        return player.ToString() + RunningSceneTags.AthleteSetup;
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
    }

    // The model itself comes from the scene's athlete loader, which a later step provides.
    void SpawnRemoteAthlete(CurrentPlayerEnum player, PlayerProfile profile)
    {
        AthleteModifiers.Instance.Reset(profile != null ? profile.AthleteIndex : 0);
    }

    static void DestroyRemoteAthlete(string name)
    {
        GameObject athlete = GameObject.Find(name);
        if (athlete != null)
            Destroy(athlete);
    }

    // Called for every state change the peer reports.
    public void SetRemoteState(TState state)
    {
        if (RunningStates<TState>.Same(state, remoteState))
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
        if (remoteProgress > 1.0f)
            return;
        bool race = RunningStates<TState>.Same(remoteState, RunningStates<TState>.Race);
        if (!race && !RunningStates<TState>.Same(remoteState, RunningStates<TState>.RunOut))
            return;
        pathPoint = trajectory.PositionAt(remoteProgress, remoteState);
        if (race)
            FollowLane();
        transform.position = pathPoint + laneOffset;
    }
}
