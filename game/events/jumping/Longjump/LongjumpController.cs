// The long jump athlete: its state, its run along the run-up path and its flight along the
// flight path, the run speed from the player's strokes, the take-off and the measured jump. The
// athlete's object is a child of this one, so moving this object moves the athlete; the paths lie
// PathOffset away from the athlete's root.
//
// The attempt: the start swipe sets off; past progress 1 the run-up starts; a take-off swipe in
// its last fifth takes off along a flight path built from the swipe's angle and the run speed,
// an earlier one ends the attempt as an early take-off, and a run-up ended without one as a
// run-through. The flight ends landed. The athlete's closing clips then move the flow on.
//
// In two-device play the device holding the turn (the acting one) runs the rules and sends the
// athlete to the peer; the watching device changes state, takes off and learns the distance only
// from the peer's messages, and copies the progress and speed from the peer's snapshots.
// Main thread only.
using System;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

namespace LongjumpEvent
{
    public class LongjumpController : GameBehaviour, ILongjumpController
    {
        // The board, from which jumps are measured.
        public const string BoardName = "TakeOffBoard";
        public const string ResultFormat = "{0:0.00} m";
        public const string NoJumpText = "No jump";
        const string kStateLog = "Longjump: athlete state ";
        // Progress per second while setting off, until SetOffSteady; then per unit of speed.
        public const float SetOffRate = 0.4f;
        public const float SetOffSteady = 0.6f;
        public const float SetOffSpeedFactor = 1.3f;
        public const float RunUpRate = 0.4f;
        public const float RunUpSpeedFactor = 0.8f;
        // Six stride cycles fill the run-up.
        public const float RunUpStrides = 6.0f;
        public const float FlightRate = 0.4f;
        // Take-off swipes before this run-up progress are early.
        public const float EarliestTakeOff = 0.8f;

        public static readonly Vector3 Offset = new Vector3(-1.2f, -0.95f, 0.0f);

        public IGameFlow flow;
        public ILongjumpPathSet pathSet;
        public ILongjumpAudio eventAudio;
        public NetworkInterpolationBase interpolation;
        public ILongjumpPeer stateMachine;
        public LongjumpPerformanceModel model;
        public ILongjumpAthleteView athleteAnimation;
        public AthleteLoader athleteLoader;
        public Transform measurePoint;
        public Transform board;

        public event Action<PlayerStateEnum> PlayerStateChanged;

        PlayerStateEnum m_State = PlayerStateEnum.Idle;
        public Vector3 pathPosition;
        public Vector3 startPosition;
        public float distance;
        public bool takeOffDone;
        public bool valid;

        internal Func<float> frameTime = () => Time.deltaTime;

        public PlayerStateEnum State { get { return m_State; } }
        public float Progress { get; set; }
        public float Distance { get { return distance; } }
        public Vector3 PathOffset { get { return Offset; } }

        public virtual Transform AthleteTransform { get { return transform; } }
        public virtual Transform MeasurePointTransform { get { return measurePoint; } }

        // Where the athlete stands: the object's position in the scene.
        protected virtual Vector3 Position
        {
            get { return transform.position; }
            set { transform.position = value; }
        }

        // The straight-line distance from the board to the measure point; 0 without either.
        protected virtual float MeasureDistance()
        {
            if (board == null || measurePoint == null)
            {
                GameLog.Print("LongjumpController: no board or measure point to measure the jump");
                return 0.0f;
            }
            return Vector3.Distance(board.position, measurePoint.position);
        }

        public virtual void Start()
        {
            flow = SceneLocator.FindGameFlow();
            pathSet = LongjumpLocator.FindPathSet();
            eventAudio = LongjumpLocator.FindAudio();
            object[] loaders = SceneLocator.Scene.FindObjectsOfType(typeof(AthleteLoader));
            athleteLoader = loaders.Length > 0 ? loaders[0] as AthleteLoader : null;
            if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices)
            {
                stateMachine = LongjumpLocator.FindStateMachine();
                interpolation = SceneLocator.FindNetworkInterpolation();
            }
            if (flow != null)
                flow.GameStateChanged += OnGameStateChanged;
            PlayerStateChanged += OnStateChanged;
            model = LongjumpPerformanceModel.Instance;
            GameSession.Instance.CurrentEvent = EventEnum.Longjump;
            CaptureStart();
        }

        protected virtual void CaptureStart()
        {
            startPosition = transform.position;
            GameObject found = GameObject.Find(BoardName);
            board = found != null ? found.transform : null;
        }

        public void OnDestroy()
        {
            if (flow != null)
                flow.GameStateChanged -= OnGameStateChanged;
        }

        // Not the watching device of two-device play.
        bool Acting()
        {
            return GameSession.Instance.GameMode != GameModeEnum.TwoDevices || (flow != null && flow.IsLocalTurn());
        }

        bool InAction()
        {
            return flow != null && flow.CurrentState == GameState.InAction;
        }

        public void SetState(PlayerStateEnum newState)
        {
            if (newState == m_State)
                return;
            GameLog.Print(kStateLog + newState);
            m_State = newState;
            Action<PlayerStateEnum> handler = PlayerStateChanged;
            if (handler != null)
                handler(newState);
            if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices && flow != null && flow.IsLocalTurn() &&
                stateMachine != null)
                stateMachine.SendPlayerState(newState);
        }

        void OnStateChanged(PlayerStateEnum newState)
        {
            Progress = 0.0f;
            if (newState == PlayerStateEnum.SetOff)
            {
                valid = false;
            }
            else if (newState == PlayerStateEnum.RunUp && pathSet != null)
            {
                pathPosition = pathSet.GetPathPosition(0.0f, PlayerStateEnum.RunUp);
                Position = pathPosition + Offset;
            }
        }

        internal void OnGameStateChanged(GameState gameState)
        {
            switch (gameState)
            {
            case GameState.Presentation:
                RemoveAthlete(CurrentPlayerEnum.PlayerTwo);
                RemoveAthlete(CurrentPlayerEnum.PlayerOne);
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
            distance = 0.0f;
            GameSession session = GameSession.Instance;
            if (session.GameMode == GameModeEnum.SinglePlayer)
            {
                RemoveAthlete(CurrentPlayerEnum.PlayerOne);
                SpawnAthlete(CurrentPlayerEnum.PlayerOne, session.PlayerOneProfile);
            }
            else if (flow == null || flow.GetCurrentPlayer() == CurrentPlayerEnum.PlayerOne)
            {
                RemoveAthlete(CurrentPlayerEnum.PlayerTwo);
                SpawnAthlete(CurrentPlayerEnum.PlayerOne, session.PlayerOneProfile);
            }
            else
            {
                RemoveAthlete(CurrentPlayerEnum.PlayerOne);
                SpawnAthlete(CurrentPlayerEnum.PlayerTwo, session.PlayerTwoProfile);
            }
            Position = startPosition;
            Progress = 0.0f;
            model.Reset();
            if (athleteAnimation != null)
                athleteAnimation.PlayIdle();
            takeOffDone = false;
        }

        // The player's athlete, made for the attempt as a child of this object, with its
        // animation and the marker on its ground mark, where jumps are measured to.
        protected virtual void SpawnAthlete(CurrentPlayerEnum player, PlayerProfile profile)
        {
            int athleteIndex = profile.AthleteIndex;
            AthleteModifiers.Instance.Reset(athleteIndex);
            if (athleteLoader == null)
            {
                GameLog.Print("LongjumpController: the scene has no athlete loader");
                return;
            }
            GameObject athlete = athleteLoader.SpawnAthlete(athleteIndex, true, 0);
            if (athlete == null)
                return;
            athlete.name = player.ToString();
            athlete.transform.parent = transform;
            athlete.transform.localPosition = Vector3.Zero;
            athlete.transform.localRotation = Quaternion.Identity;
            athlete.AddComponent(typeof(LongjumpAthleteAnimation));
            athleteAnimation =
                (LongjumpAthleteAnimation)athlete.GetComponentInChildren(typeof(LongjumpAthleteAnimation));
            measurePoint = null;
            foreach (Component child in athlete.GetComponentsInChildren(typeof(Transform), true))
            {
                if (child.name != ContentNames.GroundMark)
                    continue;
                child.gameObject.AddComponent(typeof(EditorIconMarker));
                measurePoint = child.transform;
                break;
            }
            if (measurePoint == null)
                GameLog.Print("LongjumpController: the athlete has no " + ContentNames.GroundMark);
        }

        protected virtual void RemoveAthlete(CurrentPlayerEnum player)
        {
            GameObject athlete = GameObject.Find(player.ToString());
            if (athlete == null)
                return;
            LongjumpAthleteAnimation animation =
                (LongjumpAthleteAnimation)athlete.GetComponentInChildren(typeof(LongjumpAthleteAnimation));
            if (animation != null)
                animation.Detach();
            Destroy(athlete);
        }

        public string ResultText()
        {
            return valid ? string.Format(CultureInfo.InvariantCulture, ResultFormat, distance) : NoJumpText;
        }

        public void SetDistance(float metres)
        {
            distance = metres;
        }

        public ValueSuccessAttempt AttemptResult()
        {
            if (!valid)
                return new ValueSuccessAttempt(0.0f, false);
            distance = MeasureDistance();
            return new ValueSuccessAttempt(distance, true);
        }

        public float RunSpeed()
        {
            return model.Speed();
        }

        public void StartRun()
        {
            if (Acting() && InAction() && m_State == PlayerStateEnum.Ready)
                SetState(PlayerStateEnum.SetOff);
        }

        public void AddStroke(float length, float seconds)
        {
            if (Acting() && (m_State == PlayerStateEnum.SetOff || m_State == PlayerStateEnum.RunUp))
                model.AddStroke(length, seconds);
        }

        public void JumpSwipe(float degrees)
        {
            if (!Acting() || !InAction() || m_State != PlayerStateEnum.RunUp || takeOffDone)
                return;
            takeOffDone = true;
            if (Progress < EarliestTakeOff)
                SetState(PlayerStateEnum.EarlyTakeOff);
            else
                TakeOff(degrees, model.TakeOffSpeed());
        }

        // Also the watching device's take-off, with the peer's values.
        public void TakeOff(float degrees, float speed)
        {
            valid = true;
            if (pathSet != null)
                pathSet.BuildFlightPath(degrees, speed);
            SetState(PlayerStateEnum.Flight);
            if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices && flow != null && flow.IsLocalTurn() &&
                stateMachine != null)
                stateMachine.SendSignal(degrees, speed);
            if (pathSet != null)
                pathSet.SetPathStart(Position - Offset, PlayerStateEnum.Flight, true);
        }

        void Show(float phase)
        {
            if (athleteAnimation != null)
                athleteAnimation.ShowPhase(m_State, phase);
        }

        void FollowPath(PlayerStateEnum pathState)
        {
            if (pathSet == null)
                return;
            pathPosition = pathSet.GetPathPosition(Progress, pathState);
            Position = pathPosition + Offset;
        }

        public override void OnUpdate()
        {
            if (!InAction())
                return;
            float dt = frameTime();
            bool acting = Acting();
            bool moving = m_State == PlayerStateEnum.SetOff || m_State == PlayerStateEnum.RunUp ||
                          m_State == PlayerStateEnum.Flight;
            if (moving && GameSession.Instance.GameMode == GameModeEnum.TwoDevices)
            {
                if (acting)
                {
                    if (stateMachine != null)
                        stateMachine.SendAthleteState(m_State, Progress, model.Speed(), 1.0f, 1.0f);
                }
                else if ((object)interpolation != null)
                {
                    interpolation.Interpolate();
                    model.Rating = interpolation.CurrentB;
                    Progress = interpolation.CurrentA;
                }
            }
            if (eventAudio != null)
                eventAudio.UpdateSounds(Progress, m_State);
            switch (m_State)
            {
            case PlayerStateEnum.SetOff:
                if (acting)
                    model.Decay(dt);
                if (Progress > 1.0f)
                {
                    if (acting)
                        SetState(PlayerStateEnum.RunUp);
                    break;
                }
                Show(Progress);
                if (acting)
                    Progress += Progress < SetOffSteady ? dt * SetOffRate
                                                        : dt * SetOffRate * model.Speed() * SetOffSpeedFactor;
                break;
            case PlayerStateEnum.RunUp:
                if (acting)
                    model.Decay(dt);
                if (Progress >= 1.0f)
                {
                    if (acting)
                        SetState(PlayerStateEnum.RunThrough);
                    break;
                }
                Show(Progress * RunUpStrides);
                FollowPath(PlayerStateEnum.RunUp);
                if (acting)
                    Progress += dt * RunUpRate * model.Speed() * RunUpSpeedFactor;
                break;
            case PlayerStateEnum.Flight:
                if (Progress >= 1.0f)
                {
                    if (acting)
                        SetState(PlayerStateEnum.Landed);
                    break;
                }
                Show(Progress);
                // The peer's flight state comes before its take-off: until that arrives the
                // flight path is not laid yet, and the athlete waits where it took off.
                if (valid)
                    FollowPath(PlayerStateEnum.Flight);
                if (acting)
                    Progress += dt * FlightRate;
                break;
            }
        }
    }
}
