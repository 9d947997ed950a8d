// The high jump athlete: its state, its run along the run-up and through the flight curves, the
// run-up speed from the player's strokes, the outcome read from the bar, and the end of the
// attempt through the flow. The athlete's object is a child of this one, so moving this object
// moves the athlete.
//
// The attempt: the start swipe sets GetSet (the athlete's animation moves on to RunUp when its set
// clip ends); a jump swipe late in the run-up or early in the run-out takes off, an early one is
// a balk that ends the attempt; the timed phases follow; landing marks the athlete landed and its
// last frame chooses Cleared or Knocked; without a jump the run-up becomes the run-out. The
// flow advances once AttemptOver has reached every listener (so a run-out is recorded first).
//
// In two-device play the device holding the turn runs the rules and sends the athlete to the
// peer; the watching device changes state only when the peer's state arrives (SetState), and
// takes the progress and speed from the peer's snapshots. Main thread only.
using System;
using Common.InGame;
using OrvikEngine;

namespace HighjumpEvent
{
    public class HighjumpController : GameBehaviour, IHighjumpController
    {
        // The run-up and run-out progress per second per unit of speed.
        public const float RunRate = 0.4f;
        // Jump swipes before this run-up progress balk.
        public const float EarliestTakeoff = 0.85f;
        // The run-out's window for a jump.
        public const float RunOutWindow = 0.15f;
        // A swipe this close to the run-up's end (or the run-out's start) adds TimingBonus.
        public const float LateRunUp = 0.97f;
        public const float EarlyRunOut = 0.03f;
        public const float TimingBonus = 0.3f;
        public const float BarSyncSeconds = 0.25f;

        public IGameFlow flow;
        public IHighjumpInput input;
        public IHighjumpTrajectory trajectory;
        public IJumpBar bar;
        public NetworkInterpolationBase interpolation;
        public IHighjumpPeer stateMachine;
        public IHighjumpAudio eventAudio;
        public IHighjumpAthleteView athleteAnimation;
        public HighjumpPerformanceModel performance;
        public AthleteLoader athleteLoader;

        public event Action<PlayerStateEnum> PlayerStateChanged;

        public float jumpHeight;
        PlayerStateEnum m_State;
        public Vector3 startPosition;
        public Quaternion startRotation;
        public Vector3 pathPoint;
        public Vector3 runDirection;
        public float takeoffSpeed;
        public Vector3 takeoffPoint;
        public bool jumped;
        public float syncTimer;

        internal Func<float> frameTime = () => Time.deltaTime;

        public PlayerStateEnum State { get { return m_State; } }
        public float Progress { get; set; }
        public bool BarFault { get; set; }
        public bool Landed { get; set; }

        public virtual Transform AthleteTransform { get { return transform; } }

        // Where the athlete stands; the object's position in the scene.
        protected virtual Vector3 Position
        {
            get { return transform.position; }
            set { transform.position = value; }
        }

        protected virtual void ResetPose()
        {
            transform.position = startPosition;
            transform.rotation = startRotation;
        }

        public virtual void Start()
        {
            GameSession.Instance.CurrentEvent = EventEnum.Highjump;
            object[] loaders = SceneLocator.Scene.FindObjectsOfType(typeof(AthleteLoader));
            athleteLoader = loaders.Length > 0 ? loaders[0] as AthleteLoader : null;
            FindRoles();
            if (flow != null)
                flow.GameStateChanged += OnGameStateChanged;
            PlayerStateChanged += OnStateEntered;
            CaptureStartPose();
        }

        protected virtual void CaptureStartPose()
        {
            startPosition = transform.position;
            startRotation = transform.rotation;
        }

        // The scene's roles; the peer's only in two-device play.
        protected void FindRoles()
        {
            flow = SceneLocator.FindGameFlow();
            input = HighjumpLocator.FindInput();
            trajectory = HighjumpLocator.FindTrajectory();
            bar = HighjumpLocator.FindBar();
            if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices)
            {
                stateMachine = HighjumpLocator.FindPeer();
                interpolation = SceneLocator.FindNetworkInterpolation();
            }
            eventAudio = HighjumpLocator.FindAudio();
            performance = HighjumpPerformanceModel.Instance;
        }

        public void OnDestroy()
        {
            if (flow != null)
                flow.GameStateChanged -= OnGameStateChanged;
            Unsubscribe();
        }

        // The watching device of two-device play: it follows the peer.
        bool Watching()
        {
            return GameSession.Instance.GameMode == GameModeEnum.TwoDevices && flow != null && !flow.IsLocalTurn();
        }

        bool Relaying()
        {
            return GameSession.Instance.GameMode == GameModeEnum.TwoDevices && stateMachine != null &&
                   flow != null && flow.IsLocalTurn();
        }

        public void SetState(PlayerStateEnum newState)
        {
            if (newState == m_State)
                return;
            m_State = newState;
            Action<PlayerStateEnum> handler = PlayerStateChanged;
            if (handler != null)
                handler(newState);
            if (Relaying())
                stateMachine.SendPlayerState(newState, Position, takeoffPoint, jumpHeight);
            // After every listener, so that the flow has recorded a run-out before the attempt ends.
            if (newState == PlayerStateEnum.AttemptOver && m_State == newState && !Watching() && flow != null)
                flow.AdvanceGameState();
        }

        public bool IsBarKnocked()
        {
            return bar != null && bar.IsKnocked();
        }

        public float RunSpeed()
        {
            return performance.Rating;
        }

        public void ApplyRemoteState(Vector3 position, Vector3 takeoff, float height)
        {
            Position = position;
            takeoffPoint = takeoff;
            jumpHeight = height;
        }

        // The athlete reached the mat.
        public void MarkLanded()
        {
            Landed = true;
        }

        // A fault (the athlete in the volume under the crossbar) counts only before the landing.
        public void MarkBarFault()
        {
            if (!Landed)
                BarFault = true;
        }

        internal void OnGameStateChanged(GameState gameState)
        {
            switch (gameState)
            {
            case GameState.Presentation:
                RemoveAthletes();
                break;
            case GameState.AttemptStart:
                PrepareAttempt();
                break;
            case GameState.InAction:
                SetState(PlayerStateEnum.WaitingForStart);
                if (input != null)
                {
                    input.StartSwiped -= OnStartSwipe;
                    input.StartSwiped += OnStartSwipe;
                }
                break;
            case GameState.AttemptOver:
                Unsubscribe();
                break;
            }
        }

        void Unsubscribe()
        {
            if (input == null)
                return;
            input.StartSwiped -= OnStartSwipe;
            input.StrokeMeasured -= OnStroke;
            input.JumpSwiped -= OnJumpSwipe;
        }

        // The athletes of both players leave the scene.
        protected virtual void RemoveAthletes()
        {
            RemoveAthlete(CurrentPlayerEnum.PlayerOne);
            RemoveAthlete(CurrentPlayerEnum.PlayerTwo);
        }

        static void RemoveAthlete(CurrentPlayerEnum player)
        {
            GameObject athlete = GameObject.Find(player.ToString());
            if (athlete == null)
                return;
            HighjumpAthleteAnimation animation =
                (HighjumpAthleteAnimation)athlete.GetComponentInChildren(typeof(HighjumpAthleteAnimation));
            if (animation != null)
                animation.Detach();
            Destroy(athlete);
        }

        // The athlete of the player whose turn it is, made for the attempt as a child of this
        // object.
        protected virtual void SpawnAthlete()
        {
            GameSession session = GameSession.Instance;
            CurrentPlayerEnum player;
            if (session.GameMode == GameModeEnum.SinglePlayer)
                player = CurrentPlayerEnum.PlayerOne;
            else if (session.GameMode == GameModeEnum.SharedDevice || session.GameMode == GameModeEnum.TwoDevices)
                player = flow != null ? flow.GetCurrentPlayer() : CurrentPlayerEnum.PlayerOne;
            else
                return;
            RemoveAthlete(player == CurrentPlayerEnum.PlayerOne ? CurrentPlayerEnum.PlayerTwo : CurrentPlayerEnum.PlayerOne);
            RemoveAthlete(player);
            if (athleteLoader == null)
            {
                GameLog.Print("HighjumpController: the scene has no athlete loader");
                return;
            }
            int athleteIndex = (player == CurrentPlayerEnum.PlayerOne ? session.PlayerOneProfile : session.PlayerTwoProfile).AthleteIndex;
            AthleteModifiers.Instance.Reset(athleteIndex);
            GameObject athlete = athleteLoader.SpawnAthlete(athleteIndex, true, 0);
            if (athlete == null)
                return;
            athlete.name = player.ToString();
            athlete.transform.parent = transform;
            athlete.transform.localPosition = Vector3.Zero;
            athlete.AddComponent(typeof(HighjumpAthleteAnimation));
            athleteAnimation = (HighjumpAthleteAnimation)athlete.GetComponentInChildren(typeof(HighjumpAthleteAnimation));
        }

        void PrepareAttempt()
        {
            SpawnAthlete();
            ResetPose();
            Progress = 0.0f;
            if (trajectory != null)
                trajectory.Reset();
            performance.Reset();
            if (athleteAnimation != null)
                athleteAnimation.PlayIdle();
            BarFault = false;
            Landed = false;
            jumped = false;
        }

        bool InAction()
        {
            return flow != null && flow.CurrentState == GameState.InAction;
        }

        internal void OnStartSwipe()
        {
            if (!InAction() || m_State != PlayerStateEnum.WaitingForStart || Watching())
                return;
            input.StartSwiped -= OnStartSwipe;
            input.StrokeMeasured += OnStroke;
            input.JumpSwiped += OnJumpSwipe;
            SetState(PlayerStateEnum.GetSet);
        }

        internal void OnStroke(float distance, float duration)
        {
            if (Watching())
                return;
            performance.RecordStroke(distance, duration);
        }

        internal void OnJumpSwipe()
        {
            if (!InAction() || jumped || Watching())
                return;
            bool runUp = m_State == PlayerStateEnum.RunUp;
            bool runOut = m_State == PlayerStateEnum.RunOut && Progress < RunOutWindow;
            if (!runUp && !runOut)
                return;
            jumped = true;
            input.StrokeMeasured -= OnStroke;
            input.JumpSwiped -= OnJumpSwipe;
            if (runUp && Progress < EarliestTakeoff)
            {
                // Too early: the attempt ends as a balk, with no take-off after it.
                takeoffSpeed = TakeoffSpeed();
                SetState(PlayerStateEnum.Balk);
                return;
            }
            if ((runUp && Progress > LateRunUp) || (runOut && Progress < EarlyRunOut))
                performance.Rating = performance.Rating + TimingBonus;
            takeoffSpeed = TakeoffSpeed();
            if (trajectory != null)
                takeoffPoint = trajectory.TakeoffPointFor(Position);
            SetState(PlayerStateEnum.TakeOff);
        }

        // From a speed of at least the floor: a swipe before the run-up's first frame (the speed
        // still at its reset 0) must not leave the balk or run-out standing still.
        float TakeoffSpeed()
        {
            return 0.4f * Math.Max(performance.Rating, RunningPerformanceModel.MinRating);
        }

        void OnStateEntered(PlayerStateEnum newState)
        {
            Progress = 0.0f;
            switch (newState)
            {
            case PlayerStateEnum.GetSet:
                if (trajectory != null)
                    Position = trajectory.PositionAt(0.0f, PlayerStateEnum.RunUp);
                break;
            case PlayerStateEnum.TakeOff:
            case PlayerStateEnum.Clearance:
                Prepare(newState, takeoffPoint);
                break;
            case PlayerStateEnum.Landing:
                Landed = true;
                Prepare(newState, takeoffPoint);
                break;
            case PlayerStateEnum.Rise:
                if (!Watching())
                    jumpHeight = performance.JumpHeight();
                if (trajectory != null)
                    trajectory.SetPhaseHeight(jumpHeight, PlayerStateEnum.Rise);
                Prepare(newState, takeoffPoint);
                break;
            case PlayerStateEnum.Balk:
                Prepare(newState, runDirection);
                break;
            case PlayerStateEnum.Descent:
                if (trajectory != null)
                    trajectory.SetPhaseHeight(-jumpHeight, PlayerStateEnum.Descent);
                Prepare(newState, takeoffPoint);
                break;
            case PlayerStateEnum.Cleared:
                if (bar != null)
                    bar.Freeze();
                Prepare(newState, takeoffPoint);
                break;
            case PlayerStateEnum.RunOut:
                takeoffSpeed = TakeoffSpeed();
                break;
            }
        }

        void Prepare(PlayerStateEnum state, Vector3 target)
        {
            if (trajectory != null)
                trajectory.PreparePhase(Position, state, target);
        }

        void Show(float progress)
        {
            if (athleteAnimation != null)
                athleteAnimation.ShowPhase(m_State, progress);
        }

        Vector3 Sample(float progress)
        {
            return trajectory != null ? trajectory.PositionAt(progress, m_State) : Position;
        }

        public override void OnUpdate()
        {
            if (!InAction())
                return;
            float dt = frameTime();
            bool watching = Watching();
            if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices)
                ExchangeWithPeer(dt, watching);
            if (eventAudio != null)
                eventAudio.OnAthleteProgress(Progress, m_State);
            switch (m_State)
            {
            case PlayerStateEnum.RunUp:
                performance.Tick(dt);
                if (Progress < 1.0f)
                {
                    Show(Progress);
                    pathPoint = Sample(Progress);
                    runDirection = (pathPoint - Position).Normalized;
                    Position = pathPoint;
                    if (!watching)
                        Progress += dt * RunRate * performance.Rating;
                }
                else if (!watching)
                {
                    SetState(PlayerStateEnum.RunOut);
                }
                break;
            case PlayerStateEnum.RunOut:
                if (Progress <= 1.0f)
                {
                    Show(Progress);
                    if (Progress < RunOutWindow)
                        performance.Tick(dt);
                    if (Progress < 0.25f)
                    {
                        Position = Sample(4.0f * Progress);
                        if (!watching)
                            Progress += dt * takeoffSpeed;
                    }
                    else if (!watching)
                    {
                        Progress += dt * 0.5f;
                    }
                }
                else if (!watching)
                {
                    SetState(PlayerStateEnum.AttemptOver);
                }
                break;
            case PlayerStateEnum.Balk:
                if (Progress <= 1.0f)
                {
                    Show(Progress);
                    if (Progress < 0.33f)
                    {
                        Position = Sample(3.0f * Progress);
                        if (!watching)
                            Progress += dt * takeoffSpeed * 1.5f;
                    }
                    else if (!watching)
                    {
                        Progress += dt * 0.4f;
                    }
                }
                else if (!watching && flow != null)
                {
                    // The balk stays the athlete's state; the flow ends the attempt.
                    flow.AdvanceGameState();
                }
                break;
            case PlayerStateEnum.TakeOff:
                AdvanceTimedPhase(PlayerStateEnum.Rise, 1.0f, 3.0f, dt, watching);
                break;
            case PlayerStateEnum.Rise:
                AdvanceTimedPhase(PlayerStateEnum.Clearance, 1.0f, 3.0f, dt, watching);
                break;
            case PlayerStateEnum.Clearance:
                AdvanceTimedPhase(PlayerStateEnum.Descent, 1.0f, 3.0f, dt, watching);
                break;
            case PlayerStateEnum.Descent:
                AdvanceTimedPhase(PlayerStateEnum.Landing, 1.0f, 3.0f, dt, watching);
                break;
            case PlayerStateEnum.Landing:
                PlayerStateEnum outcome = IsBarKnocked() || BarFault ? PlayerStateEnum.Knocked : PlayerStateEnum.Cleared;
                AdvanceTimedPhase(outcome, 0.7f, 0.6f, dt, watching);
                break;
            case PlayerStateEnum.Cleared:
                AdvanceTimedPhase(PlayerStateEnum.AttemptOver, 0.9f, 0.3f, dt, watching);
                break;
            case PlayerStateEnum.Knocked:
                AdvanceTimedPhase(PlayerStateEnum.AttemptOver, 0.0f, 0.3f, dt, watching);
                break;
            }
        }

        void ExchangeWithPeer(float dt, bool watching)
        {
            if (!watching)
            {
                if (stateMachine == null)
                    return;
                stateMachine.SendAthleteState(m_State, Progress, performance.Rating, 1.0f, 1.0f);
                if (bar != null && bar.IsMoving)
                {
                    syncTimer += dt;
                    if (syncTimer > BarSyncSeconds)
                    {
                        stateMachine.SendBarState(bar.Position(), bar.Rotation());
                        syncTimer = 0.0f;
                    }
                }
            }
            else if (interpolation != null)
            {
                interpolation.Interpolate();
                performance.Rating = interpolation.CurrentB;
                Progress = interpolation.CurrentA;
            }
        }

        void AdvanceTimedPhase(PlayerStateEnum next, float moveUntil, float rate, float dt, bool watching)
        {
            if (Progress >= 1.0f)
            {
                if (!watching)
                    SetState(next);
                return;
            }
            Show(Progress);
            if (Progress < moveUntil)
            {
                pathPoint = Sample(Progress);
                Position = pathPoint;
            }
            if (!watching)
                Progress += dt * rate;
        }
    }
}
