// A race's controller: owns the local athlete of the current run (spawned under the controller,
// so moving the controller moves the athlete), walks its states (countdown, wait for the start
// swipe, push-off, race, run-out, halt, reaction), moves it along the race and run-out paths at
// the rate the performance model's speed factor gives, keeps the race clock and takes the finish
// time as the run-out begins. Over two devices it sends its states and a snapshot every frame;
// on the device without the turn the countdown and the clock come from the peer's messages only.
// The four races differ only by their rules (RaceRules); the hurdles add the stride and the knocks.
//
// The parts it works with are interfaces, found in the scene at start unless given before, and
// the frame time is a virtual member, so the rules run in tests without an engine frame.
// Main thread only: the frame, the engine's callbacks and the handlers.
using System;
using System.Globalization;
using Common.InGame;
using OrvikEngine;
using Object = OrvikEngine.Object;

public abstract class RaceController<TState> : GameBehaviour, IRunningController<TState> where TState : struct
{
    public const float CountdownSeconds = 3.0f;
    public const float ClockAtStart = -3.0f;
    public const float LaneWidth = 2.0f;
    // How far ahead on the race path the laps look for the direction to face.
    public const float LookAhead = 0.01f;
    public const int IdleState = 0, PushOffState = 3, RaceState = 4, RunOutState = 5, HaltState = 6, FinishedState = 7,
                     BeatenState = 8;
    // One line per athlete state entered, for the logs of whole runs.
    public const string StateLogPrefix = "Athlete state: ";

    static readonly TState[] s_States = AllStates();

    protected readonly RaceRules rules;
    int m_State;
    protected float progress;
    protected float clock;
    protected float countdown;
    protected float finishTime;
    protected float otherResult;
    protected Vector3 pathPoint;
    protected Vector3 startPosition;
    protected Vector3 laneOffset;
    protected bool localFinished;
    protected bool peerFinished;
    protected IRunnerAnimation<TState> animation;
    protected Transform cameraTarget;
    bool m_Started;

    public event Action<TState> PlayerStateChanged;

    protected RaceController(RaceRules raceRules)
    {
        rules = raceRules;
    }

    // The scene's parts; those set before start are kept.
    public IGameFlow Flow { get; set; }
    public IRunningInput Input { get; set; }
    public IRunningAudio<TState> Audio { get; set; }
    public IRunningTrajectory<TState> Trajectory { get; set; }
    public IEventResults Results { get; set; }
    // Only in two-device play.
    public IRaceRelay<TState> StateMachine { get; set; }
    public RunningPerformanceModel Model { get; set; }
    public IRaceAthletes<TState> Athletes { get; set; }
    // Round the track: the second device's lane lies outward from it.
    public Transform TrackCentre { get; set; }
    // Kept for the scene's other parts; the controller does not use it.
    public Component EventCamera { get; set; }

    public RaceRules Rules { get { return rules; } }
    public int State { get { return m_State; } }
    public Vector3 LaneOffset { get { return laneOffset; } }
    public float FinishTime { get { return finishTime; } }

    // The discipline's parts by its locator; each only when not set yet.
    protected abstract void FindDisciplineParts();
    protected abstract RunningPerformanceModel DisciplineModel();
    protected abstract IRaceAthletes<TState> DisciplineAthletes();

    // The engine's frame time; replaced in tests.
    protected internal virtual float FrameTime()
    {
        return Time.deltaTime;
    }

    protected bool TwoDevices
    {
        get { return GameSession.Instance.GameMode == GameModeEnum.TwoDevices; }
    }

    // The device that runs the clock: every device but the one without the turn over two devices.
    protected bool Acting
    {
        get { return !TwoDevices || Flow == null || Flow.IsLocalTurn(); }
    }

    public virtual void Start()
    {
        if (m_Started)
            return;
        m_Started = true;
        FindDisciplineParts();
        if (Flow == null)
            Flow = SceneLocator.FindGameFlow();
        if (Results == null)
            Results = SceneLocator.FindEventResults();
        FindLateParts();
        if (Flow != null)
            Flow.GameStateChanged += OnGameStateChanged;
        else
            GameLog.Print(GetType().Name + ": the scene has no game flow");
        if (Model == null)
            Model = DisciplineModel();
        GameSession.Instance.CurrentEvent = rules.Event;
        PausedChanged += OnPausedChanged;
        if (Athletes == null)
            Athletes = DisciplineAthletes();
        if (TwoDevices && Flow != null && !Flow.IsLocalTurn())
        {
            if (rules.Laps)
            {
                transform.position = transform.position + new Vector3(LaneWidth, 0.0f, 0.0f);
            }
            else
            {
                laneOffset = new Vector3(-LaneWidth, 0.0f, 0.0f);
                transform.position = transform.position + laneOffset;
            }
        }
        startPosition = transform.position;
    }

    // Parts found after the results: the laps' track centre, the hurdles' overlay.
    protected virtual void FindLateParts()
    {
        if (!rules.Laps || TrackCentre != null)
            return;
        GameObject centre = GameObject.Find(RunningSceneTags.TrackCentre);
        if (centre != null)
            TrackCentre = centre.transform;
        else
            GameLog.Print(GetType().Name + ": the scene has no " + RunningSceneTags.TrackCentre);
    }

    public void OnDestroy()
    {
        if (Flow != null)
            Flow.GameStateChanged -= OnGameStateChanged;
        if (Input != null)
        {
            Input.StartSwiped -= OnStartSwiped;
            Input.StrokeMeasured -= OnStrokeMeasured;
        }
    }

    void OnPausedChanged(bool paused)
    {
    }

    public void OnGameStateChanged(GameState gameState)
    {
        switch (gameState)
        {
        case GameState.Presentation:
            OnPresentation();
            DestroyAthlete(CurrentPlayerEnum.PlayerTwo.ToString());
            DestroyAthlete(CurrentPlayerEnum.PlayerOne.ToString());
            break;
        case GameState.AttemptStart:
            PrepareRun();
            break;
        case GameState.InAction:
            if (Input != null)
            {
                Input.StartSwiped -= OnStartSwiped;
                Input.StartSwiped += OnStartSwiped;
            }
            SetState(rules.CountdownState);
            break;
        case GameState.AttemptOver:
            if (Input != null)
            {
                Input.StartSwiped -= OnStartSwiped;
                Input.StrokeMeasured -= OnStrokeMeasured;
            }
            break;
        }
    }

    protected virtual void OnPresentation()
    {
    }

    // The current runner's athlete replaces the previous one, at the start, with the run's fields
    // fresh; the state stays until the countdown sets it.
    public virtual void PrepareRun()
    {
        GameSession session = GameSession.Instance;
        bool playerOne;
        switch (session.GameMode)
        {
        case GameModeEnum.SharedDevice:
            playerOne = Flow == null || Flow.GetCurrentPlayer() == CurrentPlayerEnum.PlayerOne;
            break;
        case GameModeEnum.TwoDevices:
            playerOne = Flow == null || Flow.IsLocalTurn();
            break;
        default:
            playerOne = true;
            break;
        }
        if (playerOne)
        {
            if (session.GameMode == GameModeEnum.SharedDevice)
                DestroyAthlete(CurrentPlayerEnum.PlayerTwo.ToString());
            else
                DestroyAthlete(CurrentPlayerEnum.PlayerOne.ToString());
            SpawnAthlete(CurrentPlayerEnum.PlayerOne, session.PlayerOneProfile);
        }
        else
        {
            if (session.GameMode == GameModeEnum.SharedDevice)
                DestroyAthlete(CurrentPlayerEnum.PlayerOne.ToString());
            else
                DestroyAthlete(CurrentPlayerEnum.PlayerTwo.ToString());
            SpawnAthlete(CurrentPlayerEnum.PlayerTwo, session.PlayerTwoProfile);
        }
        transform.position = startPosition;
        progress = 0.0f;
        clock = ClockAtStart;
        otherResult = 0.0f;
        finishTime = 0.0f;
        peerFinished = false;
        localFinished = false;
        ResetRunFields();
        if (Model != null)
            Model.Reset();
        if (AnimationLive)
            animation.PlayIdle();
    }

    // The discipline's own fields of a run.
    protected virtual void ResetRunFields()
    {
    }

    void SpawnAthlete(CurrentPlayerEnum player, PlayerProfile profile)
    {
        if (Athletes == null)
            return;
        animation = Athletes.Spawn(player.ToString(), profile, transform, rules.SpawnRotation, ref cameraTarget);
    }

    void DestroyAthlete(string name)
    {
        if (Athletes != null)
            Athletes.Destroy(name);
    }

    public void OnStartSwiped()
    {
        if (Flow == null || Flow.CurrentState != GameState.InAction || m_State != rules.WaitState)
            return;
        if (Input != null)
        {
            Input.StartSwiped -= OnStartSwiped;
            Input.StrokeMeasured -= OnStrokeMeasured;
            Input.StrokeMeasured += OnStrokeMeasured;
        }
        SetState(PushOffState);
    }

    public void OnStrokeMeasured(float distance, float duration)
    {
        if ((m_State == PushOffState || m_State == RaceState) && Model != null)
            Model.RecordStroke(distance, duration);
    }

    public override void OnUpdate()
    {
        if (Flow == null || Flow.CurrentState != GameState.InAction)
            return;
        float dt = FrameTime();
        if (Audio != null)
            Audio.OnAthleteProgress(progress, s_States[m_State]);
        if (m_State != IdleState && TwoDevices && StateMachine != null)
            SendSnapshot();
        Step(dt);
    }

    protected virtual void SendSnapshot()
    {
        StateMachine.SendAthleteState(m_State, progress, Rating(), countdown, clock);
    }

    // One frame of the current state. The progress test comes first; a position comes from the
    // progress before the frame's increment.
    void Step(float dt)
    {
        int state = m_State;
        if (state == IdleState)
            return;
        if (state == rules.CountdownState)
        {
            if (countdown > 0.0f)
            {
                if (Acting)
                    countdown -= dt;
            }
            else
            {
                SetState(rules.WaitState);
            }
            // Also a countdown that is not a number ends at 0.
            countdown = countdown > 0.0f ? countdown : 0.0f;
            TickClock(dt);
            return;
        }
        TickClock(dt);
        switch (state)
        {
        case PushOffState:
            TickModel(dt);
            if (progress > 1.0f)
            {
                SetState(RaceState);
                transform.position = Trajectory.PositionAt(0.0f, s_States[RaceState]) + laneOffset;
            }
            else
            {
                ShowPhase(PushOffState, progress);
                progress += rules.PushOff.Step(dt, SpeedFactor());
            }
            break;
        case RaceState:
            TickModel(dt);
            if (progress >= 1.0f)
            {
                SetState(RunOutState);
                OnRaceOver();
            }
            else
            {
                RaceStep(dt);
            }
            break;
        case RunOutState:
            if (progress > 1.0f)
            {
                SetState(HaltState);
            }
            else
            {
                ShowPhase(RunOutState, progress);
                pathPoint = Trajectory.PositionAt(progress, s_States[RunOutState]);
                transform.position = pathPoint + laneOffset;
                progress += rules.RunOut.Step(dt, SpeedFactor());
            }
            break;
        case HaltState:
            if (progress > 1.0f)
            {
                bool beaten = TwoDevices && otherResult != 0.0f && otherResult < finishTime;
                SetState(beaten ? BeatenState : FinishedState);
            }
            else
            {
                ShowPhase(HaltState, progress);
                progress += rules.RunOut.Step(dt, SpeedFactor());
            }
            break;
        }
    }

    // The first frame of the run-out.
    protected virtual void OnRaceOver()
    {
    }

    // A race frame with progress below 1: the cycle, the path, and round the track the lane and
    // the facing.
    protected virtual void RaceStep(float dt)
    {
        ShowPhase(RaceState, progress * rules.RunCycles);
        pathPoint = Trajectory.PositionAt(progress, s_States[RaceState]);
        if (rules.Laps && TwoDevices && !Acting)
            FollowOuterLane();
        transform.position = pathPoint + laneOffset;
        if (rules.Laps)
            FacePath();
        progress += rules.Race.Step(dt, SpeedFactor());
    }

    void FollowOuterLane()
    {
        if (TrackCentre == null)
            return;
        Vector3 outward = pathPoint - TrackCentre.position;
        outward.NormalizeInPlace();
        laneOffset = outward * LaneWidth;
    }

    // Turns the controller about its own up axis until the marker's up axis points along the path.
    void FacePath()
    {
        if (cameraTarget == null)
            return;
        Vector3 ahead = Trajectory.PositionAt(progress + LookAhead, s_States[RaceState]);
        Vector3 along = ahead - pathPoint;
        Vector3 up = cameraTarget.up;
        float angle = Vector3.Angle(up, along);
        if (Vector3.Cross(up, along).y > 0.0f)
            angle = -angle;
        transform.Rotate(Vector3.Up, -angle, Space.Self);
    }

    protected void TickClock(float dt)
    {
        if (Acting)
            clock += dt;
    }

    void TickModel(float dt)
    {
        if (Model != null)
            Model.Tick(dt);
    }

    // Read at each use: a stroke or a knock changes it within the frame.
    protected float SpeedFactor()
    {
        return Model != null ? Model.SpeedFactor() : 0.0f;
    }

    public float Rating()
    {
        return Model != null ? Model.Rating : 0.0f;
    }

    protected void ShowPhase(int state, float phase)
    {
        if (AnimationLive)
            animation.SetPhase(s_States[state], phase);
    }

    // The engine's null test for an athlete that went with its object.
    protected bool AnimationLive
    {
        get
        {
            Object engineObject = animation as Object;
            return (object)engineObject != null ? engineObject != null : animation != null;
        }
    }

    protected void SetState(int state)
    {
        SetPlayerState(s_States[state]);
    }

    // The controller's own bookkeeping comes before every listener, whatever the order in which
    // they subscribed: the flow reads the finish time as the run-out begins.
    public void SetPlayerState(TState state)
    {
        int value = Convert.ToInt32(state);
        if (value == m_State || value < 0 || value >= s_States.Length)
            return;
        m_State = value;
        OnOwnStateChanged(value);
        GameLog.Print(StateLogPrefix + state);
        Action<TState> handler = PlayerStateChanged;
        if (handler != null)
            handler(state);
        if (TwoDevices && StateMachine != null)
            StateMachine.SendPlayerState(state);
    }

    void OnOwnStateChanged(int state)
    {
        progress = 0.0f;
        if (state == rules.CountdownState)
            countdown = CountdownSeconds;
        else if (state == RunOutState)
            finishTime = clock;
    }

    public TState GetPlayerState() { return s_States[m_State]; }
    public Transform GetAthleteTransform() { return transform; }
    public Transform GetCameraTarget() { return cameraTarget; }
    public float GetProgress() { return progress; }
    public float GetCountdown() { return countdown; }
    public void SetCountdown(float seconds) { countdown = seconds; }
    public float GetClock() { return clock; }
    public void SetClock(float seconds) { clock = seconds; }

    // The clock while it counts (the wait, the push-off and the race), the finish time otherwise.
    public string GetTimeText()
    {
        float value = m_State == rules.WaitState || m_State == PushOffState || m_State == RaceState ? clock : finishTime;
        return string.Format(CultureInfo.InvariantCulture, RunningScoring.ResultFormat, value);
    }

    public bool IsSetSequenceDone() { return AnimationLive && animation.SetSequenceDone; }
    public float GetResult() { return finishTime; }
    public bool IsLocalFinished() { return localFinished; }
    public void SetLocalFinished(bool finished) { localFinished = finished; }
    public bool IsPeerFinished() { return peerFinished; }
    public void SetPeerFinished(bool finished) { peerFinished = finished; }
    public float GetOtherResult() { return otherResult; }
    public void SetOtherResult(float seconds) { otherResult = seconds; }

    static TState[] AllStates()
    {
        TState[] states = new TState[BeatenState + 1];
        for (int i = 0; i < states.Length; ++i)
            states[i] = (TState)Enum.ToObject(typeof(TState), i);
        return states;
    }
}
