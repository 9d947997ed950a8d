// The javelin's rules: the athlete's state, the progress through the run-up and the throw at a
// rate the run-up speed sets, the start swipe, the strokes and the throw swipe, the three ways a
// run-up ends (a valid throw, an early release, an overrun), the release as a rigid body and the
// measurement where the javelin comes down. On the watching device of a two-device game the
// states and the progress arrive from the peer, and the release is replayed with the peer's
// values: each device flies and measures its own javelin, but only the acting one says Landed.
//
// The engine work (the athlete and the javelin objects, the scene's marks) sits in a few virtual
// members so that the rules run on their own in tests. Main thread only.
using System;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

namespace JavelinEvent
{
    public class JavelinController : GameBehaviour, IJavelinController
    {
        public const string ResultFormat = "{0:0.00} m";
        const string kLogPrefix = "Javelin: state ";
        // The run-up clip's length along the runway; an early release is moved back by what was
        // not yet run.
        public const float RunUpLength = 11.4f;
        public const float ThrowWindow = 0.7f;
        public const float StrokeWindow = 0.22f;
        public const float ThrowRelease = 0.06f;
        public const float FailedRelease = 0.025f;
        public const float TossForce = 1000.0f;
        // Where the javelin sits in the hand bone.
        public static readonly Vector3 HandOffset = new Vector3(-0.115890697f, 0.0477982312f, 0.0f);
        public static readonly Vector3 HandRotation = new Vector3(70.4050293f, 84.4247818f, 274.0f);

        PlayerStateEnum m_State = PlayerStateEnum.Idle;
        IJavelinImplement m_Thrown;
        bool m_HasMark;
        Vector3 m_SavedVelocity;

        public event Action<PlayerStateEnum> StateChanged;

        event Action<PlayerStateEnum> IDisciplineController<PlayerStateEnum>.PlayerStateChanged
        {
            add { StateChanged += value; }
            remove { StateChanged -= value; }
        }

        public IGameFlow Flow { get; set; }
        public IJavelinAudio Audio { get; set; }
        public JavelinCamera Camera { get; set; }
        public JavelinStateMachine StateMachine { get; set; }
        public NetworkInterpolationBase Interpolation { get; set; }
        public JavelinPerformanceModel Model { get; set; }
        // Set at each spawn.
        public JavelinAthleteAnimation Animation { get; set; }
        public Transform Marker { get; set; }
        public GameObject HeldJavelin { get; set; }

        public PlayerStateEnum State { get { return m_State; } }
        public float Progress { get; set; }
        public bool Thrown { get; private set; }
        public bool SwipeTaken { get; private set; }
        public float Distance { get; private set; }
        public JavelinLaunchKind LaunchKind { get; private set; }
        public float ThrowAngle { get; private set; }
        public Vector3 StartPosition { get; set; }
        public Vector3 ReadyPosition { get; private set; }
        public Vector3 MeasuringOrigin { get; set; }
        public Vector3 ThrowingDirection { get; set; }
        public IJavelinImplement ThrownJavelin { get { return m_Thrown; } }
        public Transform MarkerTransform { get { return Marker; } }
        public float Speed { get { return Model.Speed; } }

        public JavelinController()
        {
            ThrowingDirection = Vector3.Forward;
        }

        public virtual void Start()
        {
            Camera = JavelinLocator.Camera();
            Flow = SceneLocator.FindGameFlow();
            Audio = JavelinLocator.Audio();
            if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices)
            {
                StateMachine = JavelinLocator.StateMachine();
                Interpolation = SceneLocator.FindNetworkInterpolation();
            }
            if (Flow != null)
                Flow.GameStateChanged += OnGameStateChanged;
            Model = JavelinPerformanceModel.Instance;
            GameSession.Instance.CurrentEvent = EventEnum.Javelin;
            PausedChanged += OnPausedChanged;
            StartPosition = OwnPosition;
            FindSceneMarks();
        }

        public void OnDestroy()
        {
            if (Flow != null)
                Flow.GameStateChanged -= OnGameStateChanged;
        }

        // Throws are measured from the line and go from the run-up marker towards it.
        public void SetMarks(Vector3 line, Vector3 runUpMarker)
        {
            MeasuringOrigin = line;
            ThrowingDirection = (line - runUpMarker).Normalized;
        }

        bool Acting
        {
            get { return GameSession.Instance.GameMode != GameModeEnum.TwoDevices || Flow == null || Flow.IsLocalTurn(); }
        }

        bool Relaying
        {
            get { return GameSession.Instance.GameMode == GameModeEnum.TwoDevices && (object)StateMachine != null; }
        }

        bool InAction
        {
            get { return Flow != null && Flow.CurrentState == GameState.InAction; }
        }

        public void SetState(PlayerStateEnum state)
        {
            if (state == m_State)
                return;
            GameLog.Print(kLogPrefix + state);
            m_State = state;
            // Before anyone else hears of the state: the progress and the place they read.
            Progress = 0.0f;
            if (state == PlayerStateEnum.Ready)
                ReadyPosition = MarkerPosition();
            Action<PlayerStateEnum> handler = StateChanged;
            if (handler != null)
                handler(state);
            if (Relaying && Acting)
                StateMachine.SendPlayerState(state);
        }

        public void OnGameStateChanged(GameState state)
        {
            switch (state)
            {
            case GameState.Presentation:
                RemoveAthlete(CurrentPlayerEnum.PlayerTwo.ToString());
                RemoveAthlete(CurrentPlayerEnum.PlayerOne.ToString());
                DestroyJavelins();
                m_Thrown = null;
                break;
            case GameState.AttemptStart:
                PrepareAttempt();
                break;
            case GameState.InAction:
                SetState(PlayerStateEnum.WalkIn);
                break;
            }
        }

        public void PrepareAttempt()
        {
            Distance = 0.0f;
            m_HasMark = false;
            CurrentPlayerEnum player = Flow == null ? CurrentPlayerEnum.PlayerOne : Flow.GetCurrentPlayer();
            GameSession session = GameSession.Instance;
            if (session.GameMode == GameModeEnum.SinglePlayer)
            {
                RemoveAthlete(CurrentPlayerEnum.PlayerOne.ToString());
                SpawnAthlete(CurrentPlayerEnum.PlayerOne, session.PlayerOneProfile);
            }
            else if (player == CurrentPlayerEnum.PlayerOne)
            {
                RemoveAthlete(CurrentPlayerEnum.PlayerTwo.ToString());
                SpawnAthlete(CurrentPlayerEnum.PlayerOne, session.PlayerOneProfile);
            }
            else
            {
                RemoveAthlete(CurrentPlayerEnum.PlayerOne.ToString());
                SpawnAthlete(CurrentPlayerEnum.PlayerTwo, session.PlayerTwoProfile);
            }
            OwnPosition = StartPosition;
            Progress = 0.0f;
            Model.Reset();
            Thrown = false;
            if ((object)Camera != null)
                Camera.LandingViewDone = false;
            if (Animation != null)
                Animation.ResetPose();
            SwipeTaken = false;
        }

        public override void OnUpdate()
        {
            float dt = FrameTime();
            if (Audio != null)
                Audio.OnAthleteState(Progress, m_State);
            bool acting = Acting;
            bool moving = m_State == PlayerStateEnum.RunUp || m_State == PlayerStateEnum.Throwing ||
                          m_State == PlayerStateEnum.Overrun || m_State == PlayerStateEnum.EarlyRelease;
            if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices && moving)
            {
                if (acting)
                {
                    if ((object)StateMachine != null)
                        StateMachine.SendAthleteState((int)m_State, Progress, Model.Speed, 1.0f, 1.0f);
                }
                else if ((object)Interpolation != null)
                {
                    Interpolation.Interpolate();
                    Model.Speed = Interpolation.CurrentB;
                    Progress = Interpolation.CurrentA;
                }
            }
            switch (m_State)
            {
            case PlayerStateEnum.RunUp:
                if (Progress > 1.0f)
                {
                    if (acting)
                        SetState(PlayerStateEnum.Overrun);
                    break;
                }
                if (acting)
                    Model.Decay(dt);
                Step(dt, acting);
                break;
            case PlayerStateEnum.Throwing:
                Release(PlayerStateEnum.Flight, ThrowRelease, JavelinLaunchKind.Thrown, dt, acting);
                break;
            case PlayerStateEnum.Overrun:
                Release(PlayerStateEnum.NoMark, FailedRelease, JavelinLaunchKind.Dropped, dt, acting);
                break;
            case PlayerStateEnum.EarlyRelease:
                Release(PlayerStateEnum.NoMark, FailedRelease, JavelinLaunchKind.Tossed, dt, acting);
                break;
            case PlayerStateEnum.Landed:
                if (acting && (object)Camera != null && Camera.LandingViewDone)
                    SetState(PlayerStateEnum.Celebrate);
                break;
            }
        }

        // A state that lets the javelin go once its progress passes the threshold, then ends.
        void Release(PlayerStateEnum next, float threshold, JavelinLaunchKind kind, float dt, bool acting)
        {
            if (Progress > 1.0f)
            {
                if (acting)
                    SetState(next);
                return;
            }
            if (Progress > threshold && acting && !Thrown)
            {
                LaunchKind = kind;
                float power = Model.ThrowPower();
                Launch(kind, ThrowingDirection, ThrowAngle, power);
                if (Relaying)
                    StateMachine.SendLaunch(kind, ThrowingDirection, ThrowAngle, power);
            }
            Step(dt, acting);
        }

        // The pose on both devices; the progress only where the rules run.
        void Step(float dt, bool acting)
        {
            if (Animation != null)
                Animation.UpdatePose(m_State, Progress);
            if (acting)
                Progress += dt * Model.Speed * 0.5f;
        }

        public void StartRunUp()
        {
            if (Acting && InAction && m_State == PlayerStateEnum.Ready)
                SetState(PlayerStateEnum.RunUp);
        }

        public void AddStroke(float length, float duration)
        {
            if (Acting && m_State == PlayerStateEnum.RunUp && Progress > StrokeWindow)
                Model.AddStroke(length, duration);
        }

        // Below the early-release progress a swipe does nothing, and a later one still counts.
        public void Throw(float angle)
        {
            if (!Acting || !InAction || m_State != PlayerStateEnum.RunUp || SwipeTaken)
                return;
            if (Progress >= ThrowWindow)
            {
                ThrowAngle = angle;
                SetState(PlayerStateEnum.Throwing);
                SwipeTaken = true;
            }
            else if (Progress >= JavelinConstants.EarlyReleaseProgress)
            {
                float run = Vector3.Distance(ReadyPosition, MarkerPosition());
                OwnPosition = OwnPosition + new Vector3(0.0f, 0.0f, -(RunUpLength - run));
                SetState(PlayerStateEnum.EarlyRelease);
                SwipeTaken = true;
            }
        }

        public void Launch(JavelinLaunchKind kind, Vector3 direction, float angle, float power)
        {
            Thrown = true;
            LaunchKind = kind;
            m_Thrown = MakeJavelin();
            if (m_Thrown == null)
            {
                GameLog.Print("Javelin: no javelin to release");
                return;
            }
            m_Thrown.Position = HeldPosition();
            m_Thrown.Rotation = HeldRotation();
            switch (kind)
            {
            case JavelinLaunchKind.Thrown:
            {
                Vector3 force = new Vector3(direction.x, angle / 90.0f, direction.z).Normalized * power;
                m_Thrown.Rotation = Quaternion.Euler(90.0f - angle, 0.0f, 0.0f);
                m_Thrown.Kinematic = false;
                m_Thrown.AddForce(force);
                m_Thrown.Landed += OnJavelinLanded;
                m_Thrown.StartFlight();
                break;
            }
            case JavelinLaunchKind.Dropped:
            {
                float r1 = RandomValue();
                float r2 = RandomValue();
                float r3 = RandomValue();
                m_Thrown.Rotation = Quaternion.Euler(-15.0f - 10.0f * r1, 0.0f, 0.0f);
                m_Thrown.Position = new Vector3(4.24f + 0.3f * r2, 0.78f, 2.65f + 0.3f * r3);
                break;
            }
            case JavelinLaunchKind.Tossed:
                m_Thrown.Rotation = Quaternion.Identity;
                m_Thrown.Kinematic = false;
                m_Thrown.AddForce(new Vector3(0.0f, TossForce, 0.0f));
                break;
            }
            HideHeldJavelin();
        }

        void OnJavelinLanded()
        {
            if (m_Thrown == null)
                return;
            Distance = Vector3.Distance(MeasuringOrigin, m_Thrown.Position);
            m_HasMark = true;
            if (LaunchKind == JavelinLaunchKind.Thrown && Acting)
                SetState(PlayerStateEnum.Landed);
        }

        // A pause holds this attempt's flying javelin; a landed one stays where it stuck.
        public void OnPausedChanged(bool paused)
        {
            if ((m_State != PlayerStateEnum.Throwing && m_State != PlayerStateEnum.Flight) || !Thrown || m_Thrown == null ||
                m_Thrown.IsLanded)
                return;
            if (paused)
            {
                m_SavedVelocity = m_Thrown.Velocity;
                m_Thrown.Kinematic = true;
            }
            else
            {
                m_Thrown.Kinematic = false;
                m_Thrown.Velocity = m_SavedVelocity;
            }
        }

        public void SetDistance(float distance)
        {
            Distance = distance;
        }

        public string ResultText
        {
            get { return m_HasMark ? string.Format(CultureInfo.InvariantCulture, ResultFormat, Distance) : string.Empty; }
        }

        public ValueSuccessAttempt AttemptResult()
        {
            return new ValueSuccessAttempt(Distance, LaunchKind == JavelinLaunchKind.Thrown);
        }

        // The engine's side, replaced in tests.

        protected internal virtual float FrameTime()
        {
            return OrvikEngine.Time.deltaTime;
        }

        protected virtual float RandomValue()
        {
            return OrvikEngine.Random.value;
        }

        protected virtual Vector3 OwnPosition
        {
            get { return transform.position; }
            set { transform.position = value; }
        }

        // The line and the run-up marker, by their objects' names.
        protected virtual void FindSceneMarks()
        {
            GameObject line = GameObject.Find(JavelinNames.ThrowingLine);
            GameObject runUp = GameObject.Find(JavelinNames.RunUpMarker);
            if (line != null && runUp != null)
                SetMarks(line.transform.position, runUp.transform.position);
            else
                GameLog.Print("Javelin: no throwing line or run-up marker in the scene");
        }

        protected virtual Vector3 MarkerPosition()
        {
            return Marker == null ? Vector3.Zero : Marker.position;
        }

        protected virtual Vector3 HeldPosition()
        {
            return HeldJavelin == null ? OwnPosition : HeldJavelin.transform.position;
        }

        protected virtual Quaternion HeldRotation()
        {
            return HeldJavelin == null ? Quaternion.Identity : HeldJavelin.transform.rotation;
        }

        protected virtual void HideHeldJavelin()
        {
            if (HeldJavelin != null)
                HeldJavelin.active = false;
        }

        protected virtual IJavelinImplement MakeJavelin()
        {
            GameObject javelin = NewJavelinObject();
            if (javelin == null)
                return null;
            return javelin.AddComponent(typeof(JavelinBody)) as JavelinBody;
        }

        static GameObject NewJavelinObject()
        {
            GameObject prefab = Resources.Load(JavelinNames.JavelinPrefab, typeof(GameObject)) as GameObject;
            if (prefab == null)
            {
                GameLog.Print("Javelin: no javelin prefab at " + JavelinNames.JavelinPrefab);
                return null;
            }
            return OrvikEngine.Object.Instantiate(prefab) as GameObject;
        }

        protected virtual void DestroyJavelins()
        {
            foreach (OrvikEngine.Object found in OrvikEngine.Object.FindObjectsOfType(typeof(JavelinBody)))
            {
                JavelinBody body = found as JavelinBody;
                if (body != null)
                    OrvikEngine.Object.Destroy(body.gameObject);
            }
        }

        // The player's athlete below the controller, named after the player, with the javelin in
        // its hand and the marker on its hips.
        protected virtual void SpawnAthlete(CurrentPlayerEnum player, PlayerProfile profile)
        {
            AthleteModifiers.Instance.Reset(profile.AthleteIndex);
            AthleteLoader loader = OrvikEngine.Object.FindObjectOfType(typeof(AthleteLoader)) as AthleteLoader;
            GameObject athlete = loader == null ? null : loader.SpawnAthlete(profile.AthleteIndex, true, 0);
            if (athlete == null)
            {
                GameLog.Print("Javelin: no athlete to spawn");
                return;
            }
            athlete.name = player.ToString();
            athlete.transform.parent = transform;
            athlete.transform.localPosition = Vector3.Zero;
            athlete.transform.localRotation = Quaternion.Identity;
            athlete.AddComponent(typeof(JavelinAthleteAnimation));
            Animation = athlete.GetComponentInChildren(typeof(JavelinAthleteAnimation)) as JavelinAthleteAnimation;
            Marker = null;
            HeldJavelin = null;
            foreach (Component part in athlete.GetComponentsInChildren(typeof(Transform), true))
            {
                Transform bone = (Transform)part;
                if (Marker == null && bone.name == JavelinNames.MarkerBone)
                    Marker = bone;
                if (HeldJavelin == null && bone.name == JavelinNames.HandBone)
                {
                    GameObject javelin = NewJavelinObject();
                    if (javelin == null)
                        continue;
                    javelin.transform.parent = bone;
                    javelin.transform.localPosition = HandOffset;
                    javelin.transform.localRotation = Quaternion.Euler(HandRotation);
                    HeldJavelin = javelin;
                }
            }
        }

        protected virtual void RemoveAthlete(string name)
        {
            GameObject athlete = GameObject.Find(name);
            if (athlete == null)
                return;
            JavelinAthleteAnimation animation =
                athlete.GetComponentInChildren(typeof(JavelinAthleteAnimation)) as JavelinAthleteAnimation;
            if (animation != null)
                animation.Unsubscribe();
            if (animation == Animation)
                Animation = null;
            OrvikEngine.Object.Destroy(athlete);
        }
    }
}
