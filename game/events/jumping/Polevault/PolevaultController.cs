// The pole vault athlete: its state, its run along the paths, the pole it carries, shifts and
// drops, the run speed from the player's strokes, the plant, and the judgement of the bar. The
// athlete's and the carried pole's objects are children of this one, so moving this object moves
// both.
//
// The attempt: the start swipe sets SetOff; the run-up's three sections follow by progress; a
// plant in the plant window from 0.55 on swings the athlete up (earlier: an early plant, void);
// no plant gives a run-through (void) in which the pole drops; the swing leads to the bar flight,
// whose end is judged: an undisturbed bar, the athlete past its plane and no contact under it
// clear it. Each ending state closes in 3.33 s and then ends the attempt.
//
// In two-device play the device holding the turn runs the rules, takes the gestures and sends the
// athlete to the peer; the watching device changes state only when the peer's state arrives, and
// takes the progress and speed from the peer's snapshots. Main thread only.
using System;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

namespace PolevaultEvent
{
    public class PolevaultController : GameBehaviour, IPolevaultController
    {
        // Progress per second of each state, a share of it scaled by the run speed.
        public const float RunRate = 0.4f;
        public const float SetOffSlowUntil = 0.6f;
        public const float SetOffRate = 1.3f;
        public const float RunUpRate = 1.8f;
        public const float PoleShiftRate = 6.0f;
        public const float PlantWindowRate = 1.6f;
        public const float ClosingRate = 0.3f;
        public const float SwingRate = 0.8f;
        public const float BarFlightRate = 0.7f;
        // Plants before this share of the plant window are early.
        public const float EarliestPlant = 0.55f;
        // The run-through drops the pole here.
        public const float PoleDropAt = 0.62f;
        // How far the pole moves forward in SetOff and back in PoleShift, and from when.
        public const float PoleShiftMetres = 0.12f;
        public const float PoleForwardFrom = 0.65f;
        public const float PoleBackFrom = 0.49f;
        public const float PoleBackSpeed = 5.0f;
        public const float BarSyncSeconds = 0.25f;
        public const float ReleaseImpulse = 5.0f;
        public const string NoHeightText = "-";
        public const string FreePolePrefab = "Equipment/FreePole";
        public const string HeightFormat = "{0:0.00} m";
        // The clip starts with the athlete's mark this far from the root; the path gives the mark.
        public static readonly Vector3 FlightOffset = new Vector3(0.3f, -6.0f, 5.3f);
        public static readonly Vector3 PoleShiftStep = new Vector3(-0.1f, 0.0f, 0.0f);

        public IGameFlow flow;
        public IJumpBar bar;
        public IPolevaultPathSet paths;
        public IPolevaultAudio eventAudio;
        public IPolevaultPeer stateMachine;
        public NetworkInterpolationBase interpolation;
        public PolevaultPerformanceModel model;
        public AthleteLoader athleteLoader;
        public IPolevaultAthleteView athleteAnimation;
        public IPolevaultAthleteView poleAnimation;
        public Transform measurePoint;
        public Transform pole;
        public GameObject releasedPole;

        public event Action<PlayerStateEnum> PlayerStateChanged;

        PlayerStateEnum m_State;
        public Vector3 pathPosition;
        public Vector3 startPosition;
        public float resultHeight;
        public bool measured;
        public bool plantDone;
        public float forwardShift;
        public float backShift;
        public bool valid;
        public float barPoseTimer;
        public bool poleDropped;
        public float takeOffValue;
        public bool barPassed;
        public bool barContact;

        internal Func<float> frameTime = () => Time.deltaTime;

        public PlayerStateEnum State { get { return m_State; } }
        public float Progress { get; set; }

        public virtual Transform AthleteTransform { get { return transform; } }
        public Transform MeasurePointTransform { get { return measurePoint; } }

        // Where the athlete stands; the object's position in the scene.
        protected virtual Vector3 Position
        {
            get { return transform.position; }
            set { transform.position = value; }
        }

        // The athlete's measure point in the scene; the athlete's own place without one.
        protected virtual Vector3 MeasurePosition
        {
            get { return measurePoint != null ? measurePoint.position : Position; }
        }

        public virtual void Start()
        {
            flow = SceneLocator.FindGameFlow();
            eventAudio = PolevaultLocator.FindAudio();
            paths = PolevaultLocator.FindPathSet();
            bar = PolevaultLocator.FindBar();
            if (flow != null)
                flow.GameStateChanged += OnGameStateChanged;
            if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices)
            {
                stateMachine = PolevaultLocator.FindPeer();
                interpolation = SceneLocator.FindNetworkInterpolation();
            }
            model = PolevaultPerformanceModel.Instance;
            GameSession.Instance.CurrentEvent = EventEnum.Polevault;
            object[] loaders = SceneLocator.Scene.FindObjectsOfType(typeof(AthleteLoader));
            athleteLoader = loaders.Length > 0 ? loaders[0] as AthleteLoader : null;
            PlayerStateChanged += OnStateChanged;
            startPosition = Position;
        }

        public void OnDestroy()
        {
            if (flow != null)
                flow.GameStateChanged -= OnGameStateChanged;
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

        bool InAction()
        {
            return flow != null && flow.CurrentState == GameState.InAction;
        }

        public void SetState(PlayerStateEnum newState)
        {
            if (newState == m_State)
                return;
            GameLog.Print("Polevault: state " + newState);
            m_State = newState;
            Action<PlayerStateEnum> handler = PlayerStateChanged;
            if (handler != null)
                handler(newState);
            if (Relaying())
                stateMachine.SendPlayerState(newState, Position, takeOffValue);
            // After every listener, so that the flow has recorded the attempt before it ends.
            if (newState == PlayerStateEnum.AttemptOver && m_State == newState && !Watching() && flow != null)
                flow.AdvanceGameState();
        }

        public float RunSpeed()
        {
            return model.Rating;
        }

        public string ResultText()
        {
            return measured ? string.Format(CultureInfo.InvariantCulture, HeightFormat, resultHeight) : NoHeightText;
        }

        public ValueSuccessAttempt AttemptResult()
        {
            if (!valid)
                return new ValueSuccessAttempt(0.0f, false);
            resultHeight = bar != null ? bar.Height : 0.0f;
            measured = true;
            return new ValueSuccessAttempt(resultHeight, true);
        }

        public void SetAthletePose(Vector3 position, float value)
        {
            Position = position;
            takeOffValue = value;
        }

        // The athlete's colliders reached the volume beyond the bar's plane, or the one under the
        // bar (the trigger forwarder's messages).
        public void OnBarPassed()
        {
            barPassed = true;
        }

        public void OnBarContact()
        {
            barContact = true;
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
                SetState(PlayerStateEnum.Ready);
                break;
            }
        }

        void PrepareAttempt()
        {
            resultHeight = 0.0f;
            measured = false;
            barPassed = false;
            barContact = false;
            poleDropped = false;
            forwardShift = 0.0f;
            backShift = 0.0f;
            SpawnAthlete();
            Position = startPosition;
            Progress = 0.0f;
            if (paths != null)
                paths.ResetPaths();
            model.Reset();
            if (athleteAnimation != null)
                athleteAnimation.ResetPose();
            plantDone = false;
        }

        // Both players' athletes and their poles leave the scene.
        protected virtual void RemoveAthletes()
        {
            RemoveAthlete(CurrentPlayerEnum.PlayerTwo);
            RemoveAthlete(CurrentPlayerEnum.PlayerOne);
        }

        void RemoveAthlete(CurrentPlayerEnum player)
        {
            GameObject athlete = GameObject.Find(player.ToString());
            if (pole != null)
                Destroy(pole.gameObject);
            pole = null;
            if (releasedPole != null)
                Destroy(releasedPole);
            releasedPole = null;
            if (athlete != null)
                Destroy(athlete);
        }

        // The athlete of the player whose turn it is and the pole it carries, made for the attempt
        // as children of this object.
        protected virtual void SpawnAthlete()
        {
            GameSession session = GameSession.Instance;
            CurrentPlayerEnum player = session.GameMode == GameModeEnum.SinglePlayer || flow == null
                                           ? CurrentPlayerEnum.PlayerOne
                                           : flow.GetCurrentPlayer();
            RemoveAthlete(player == CurrentPlayerEnum.PlayerOne ? CurrentPlayerEnum.PlayerTwo : CurrentPlayerEnum.PlayerOne);
            RemoveAthlete(player);
            if (athleteLoader == null)
            {
                GameLog.Print("PolevaultController: the scene has no athlete loader");
                return;
            }
            int athleteIndex = (player == CurrentPlayerEnum.PlayerOne ? session.PlayerOneProfile : session.PlayerTwoProfile).AthleteIndex;
            AthleteModifiers.Instance.Reset(athleteIndex);
            GameObject athlete = athleteLoader.SpawnAthlete(athleteIndex, true, 0);
            if (athlete == null)
                return;
            athlete.name = player.ToString();
            Attach(athlete.transform);
            athleteAnimation = (PolevaultAthleteAnimation)athlete.AddComponent(typeof(PolevaultAthleteAnimation));
            measurePoint = athlete.transform.Find(ContentNames.BodyMarkPath);
            if (measurePoint == null)
                GameLog.Print("PolevaultController: the athlete has no " + ContentNames.BodyMarkPath);
            SpawnPole();
        }

        void SpawnPole()
        {
            GameObject prefab = Resources.Load(ContentNames.PolePrefab, typeof(GameObject)) as GameObject;
            GameObject made = prefab != null ? OrvikEngine.Object.Instantiate(prefab) as GameObject : null;
            if (made == null)
            {
                GameLog.Print("PolevaultController: no pole at " + ContentNames.PolePrefab);
                return;
            }
            pole = made.transform;
            Attach(pole);
            AthleteLoader.CopyClips(made, ContentNames.PoleClipSource, ContentNames.PoleVaultClips);
            poleAnimation = (PolevaultAthleteAnimation)made.AddComponent(typeof(PolevaultAthleteAnimation));
        }

        void Attach(Transform child)
        {
            child.parent = transform;
            child.localPosition = Vector3.Zero;
            child.localRotation = Quaternion.Identity;
        }

        // Moves the carried pole in the scene.
        protected virtual void MovePole(Vector3 offset)
        {
            if (pole != null)
                pole.position = pole.position + offset;
        }

        // The athlete lets go of the pole: a free pole takes the carried one's place at its grip and
        // falls, pushed away from the bar when the vault released it.
        protected virtual void ReleasePole(bool push)
        {
            if (pole == null)
                return;
            Transform grip = pole.Find(ContentNames.PoleGrip);
            Transform at = grip != null ? grip : pole;
            GameObject prefab = Resources.Load(FreePolePrefab, typeof(GameObject)) as GameObject;
            if (prefab != null)
                releasedPole = OrvikEngine.Object.Instantiate(prefab, at.position, at.rotation) as GameObject;
            if (releasedPole == null)
                GameLog.Print("PolevaultController: no free pole at " + FreePolePrefab);
            Destroy(pole.gameObject);
            pole = null;
            poleAnimation = null;
            Rigidbody body = releasedPole != null ? (Rigidbody)releasedPole.GetComponent(typeof(Rigidbody)) : null;
            if (body != null && push)
                body.AddForce(new Vector3(0.0f, 0.0f, ReleaseImpulse), ForceMode.Impulse);
        }

        // The gestures: only the device holding the turn takes them, so that both devices stay in
        // the same state.
        public void StartRun()
        {
            if (InAction() && !Watching() && m_State == PlayerStateEnum.Ready)
                SetState(PlayerStateEnum.SetOff);
        }

        public void AddStroke(float length, float duration)
        {
            if (Watching())
                return;
            if (m_State == PlayerStateEnum.RunUp || m_State == PlayerStateEnum.PoleShift ||
                m_State == PlayerStateEnum.PlantWindow)
                model.RecordStroke(length, duration);
        }

        public void PlantSwipe()
        {
            if (!InAction() || Watching() || m_State != PlayerStateEnum.PlantWindow || plantDone)
                return;
            plantDone = true;
            if (Progress < EarliestPlant)
            {
                SetState(PlayerStateEnum.EarlyPlant);
                return;
            }
            valid = true;
            SetState(PlayerStateEnum.Swing);
        }

        void OnStateChanged(PlayerStateEnum newState)
        {
            Progress = 0.0f;
            switch (newState)
            {
            case PlayerStateEnum.RunUp:
                if (paths != null)
                    Position = paths.GetPathPosition(0.0f, PlayerStateEnum.RunUp);
                valid = false;
                break;
            case PlayerStateEnum.PoleShift:
                MovePole(PoleShiftStep);
                break;
            case PlayerStateEnum.Swing:
                if (!Watching())
                    takeOffValue = model.TakeOffSpeed();
                if (paths != null)
                {
                    Vector3 start = MeasurePosition;
                    paths.ShapePath(takeOffValue, PlayerStateEnum.Swing);
                    paths.SetPathStart(new Vector3(start.x, 0.0f, start.z), PlayerStateEnum.Swing, true);
                }
                break;
            case PlayerStateEnum.BarFlight:
                ReleasePole(true);
                if (paths != null)
                {
                    paths.ShapePath(-takeOffValue, PlayerStateEnum.BarFlight);
                    paths.SetPathStart(MeasurePosition, PlayerStateEnum.BarFlight, true);
                }
                break;
            case PlayerStateEnum.Cleared:
                if (bar != null)
                    bar.Freeze();
                break;
            }
        }

        void Show(float phase, bool withPole)
        {
            if (athleteAnimation != null)
                athleteAnimation.Show(m_State, phase);
            if (withPole && poleAnimation != null)
                poleAnimation.Show(m_State, phase);
        }

        void FollowPath()
        {
            if (paths == null)
                return;
            pathPosition = paths.GetPathPosition(Progress, m_State);
            Position = pathPosition;
        }

        public override void OnUpdate()
        {
            if (!InAction())
                return;
            float dt = frameTime();
            bool acting = !Watching();
            if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices)
                ExchangeWithPeer(dt, acting);
            if (eventAudio != null)
                eventAudio.UpdateSounds(Progress, m_State);
            float speed = model.Rating;
            switch (m_State)
            {
            case PlayerStateEnum.SetOff:
                model.Tick(dt);
                if (acting && Progress > 1.0f)
                {
                    SetState(PlayerStateEnum.RunUp);
                    return;
                }
                if (Progress > PoleForwardFrom && forwardShift < PoleShiftMetres)
                {
                    float d = PoleShiftMetres * dt;
                    forwardShift += d;
                    MovePole(new Vector3(d, 0.0f, 0.0f));
                }
                Show(Progress, true);
                if (acting)
                    Progress += Progress < SetOffSlowUntil ? dt * RunRate : dt * RunRate * speed * SetOffRate;
                break;
            case PlayerStateEnum.RunUp:
                Run(PlayerStateEnum.PoleShift, RunUpRate, 6.0f, dt, acting, speed);
                break;
            case PlayerStateEnum.PoleShift:
                model.Tick(dt);
                if (acting && Progress >= 1.0f)
                {
                    SetState(PlayerStateEnum.PlantWindow);
                    return;
                }
                if (Progress > PoleBackFrom && backShift < PoleShiftMetres)
                {
                    float d = PoleShiftMetres * dt * PoleBackSpeed;
                    backShift += d;
                    MovePole(new Vector3(-d, 0.0f, 0.0f));
                }
                Show(Progress, true);
                FollowPath();
                if (acting)
                    Progress += dt * RunRate * speed * PoleShiftRate;
                break;
            case PlayerStateEnum.PlantWindow:
                Run(PlayerStateEnum.RunThrough, PlantWindowRate, 4.0f, dt, acting, speed);
                break;
            case PlayerStateEnum.EarlyPlant:
            case PlayerStateEnum.Cleared:
            case PlayerStateEnum.Failed:
                Timed(PlayerStateEnum.AttemptOver, ClosingRate, m_State == PlayerStateEnum.EarlyPlant, false, dt, acting);
                break;
            case PlayerStateEnum.RunThrough:
                if (acting && Progress >= 1.0f)
                {
                    SetState(PlayerStateEnum.AttemptOver);
                    return;
                }
                if (Progress >= PoleDropAt && !poleDropped)
                {
                    ReleasePole(false);
                    poleDropped = true;
                }
                Show(Progress, !poleDropped);
                if (acting)
                    Progress += dt * ClosingRate;
                break;
            case PlayerStateEnum.Swing:
                Timed(PlayerStateEnum.BarFlight, SwingRate, true, true, dt, acting);
                break;
            case PlayerStateEnum.BarFlight:
                model.Tick(dt);
                if (acting && Progress >= 1.0f)
                {
                    Judge();
                    return;
                }
                Show(Progress, false);
                if (paths != null)
                {
                    pathPosition = paths.GetPathPosition(Progress, PlayerStateEnum.BarFlight);
                    Position = pathPosition + FlightOffset;
                }
                if (acting)
                    Progress += dt * BarFlightRate;
                break;
            }
        }

        // One of the run-up's sections along its path.
        void Run(PlayerStateEnum next, float rate, float phaseScale, float dt, bool acting, float speed)
        {
            model.Tick(dt);
            if (acting && Progress >= 1.0f)
            {
                SetState(next);
                return;
            }
            Show(Progress * phaseScale, true);
            FollowPath();
            if (acting)
                Progress += dt * RunRate * speed * rate;
        }

        void Timed(PlayerStateEnum next, float rate, bool withPole, bool followPath, float dt, bool acting)
        {
            if (acting && Progress >= 1.0f)
            {
                SetState(next);
                return;
            }
            Show(Progress, withPole);
            if (followPath)
                FollowPath();
            if (acting)
                Progress += dt * rate;
        }

        // The end of the bar flight: an undisturbed bar, the athlete past its plane and no contact
        // under it.
        void Judge()
        {
            valid = bar != null && !bar.IsKnocked() && barPassed && !barContact;
            SetState(valid ? PlayerStateEnum.Cleared : PlayerStateEnum.Failed);
        }

        void ExchangeWithPeer(float dt, bool acting)
        {
            if (acting)
            {
                if (stateMachine == null)
                    return;
                stateMachine.SendAthleteState(m_State, Progress, model.Rating, 1.0f, 1.0f);
                if (bar != null && bar.IsMoving)
                {
                    barPoseTimer += dt;
                    if (barPoseTimer > BarSyncSeconds)
                    {
                        stateMachine.SendBarPose(bar.Position(), bar.Rotation());
                        barPoseTimer = 0.0f;
                    }
                }
            }
            else if (interpolation != null)
            {
                interpolation.Interpolate();
                model.Rating = interpolation.CurrentB;
                Progress = interpolation.CurrentA;
            }
        }
    }
}
