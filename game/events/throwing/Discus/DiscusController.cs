// The discus's rules: the athlete's state, the spin step that turns the circling finger into the
// turn's progress, the release with a force the spin's power gives, the judging of the throw and
// its measurement where the discus comes down. On the watching device of a two-device game the
// states and the progress arrive from the peer, and the release is replayed with the peer's
// angle and power: each device flies its own discus.
//
// The engine work (the athlete and the discus objects) sits in a few virtual members so that the
// rules run on their own in tests. Main thread only; the spin input tracks the finger at the
// fixed steps and this reads its results once a frame.
using System;
using System.Globalization;
using Common.InGame;
using OrvikEngine;

namespace DiscusEvent
{
    public class DiscusController : GameBehaviour, IDiscusController
    {
        public const string ResultFormat = "{0:0.00} m";
        // Where the athlete stands below the controller.
        public static readonly Vector3 AthleteOffset = new Vector3(1.82589f, 0.0f, -1.852793f);
        // Where the discus sits in the hand bone.
        public static readonly Vector3 HandOffset = new Vector3(-0.0661f, 0.0275f, 0.0179f);
        public static readonly Vector3 ReleaseTorque = new Vector3(0.0f, 0.0f, -50.0f);
        public static readonly Vector3 DropDirection = new Vector3(-3.0f, 0.0f, 10.0f);
        // The discus leaves the hand once the release's progress passes this.
        public const float LeaveHand = 0.1f;
        // Seconds of flight before a landing is judged.
        public const float MinimumFlight = 1.0f;

        PlayerStateEnum m_State = PlayerStateEnum.Idle;
        readonly SpinStep m_Step = new SpinStep();
        IThrowImplement m_Thrown;
        bool m_Measuring;
        bool m_HasThrow;
        Vector3 m_SavedVelocity;
        Vector3 m_LaunchDirection = Vector3.Forward;

        public event Action<PlayerStateEnum> StateChanged;

        event Action<PlayerStateEnum> IDisciplineController<PlayerStateEnum>.PlayerStateChanged
        {
            add { StateChanged += value; }
            remove { StateChanged -= value; }
        }

        public IGameFlow Flow { get; set; }
        public IDiscusInput Input { get; set; }
        public IDiscusAudio Audio { get; set; }
        public DiscusStateMachine StateMachine { get; set; }
        public NetworkInterpolationBase Interpolation { get; set; }
        public DiscusPerformanceModel Model { get; set; }
        // Set at each spawn.
        public IThrowImplement HeldDiscus { get; set; }
        public Transform Marker { get; set; }
        public Vector3 MeasuringReference { get; set; }

        public PlayerStateEnum State { get { return m_State; } }
        public float Progress { get; set; }
        public bool Thrown { get; private set; }
        public bool Released { get; private set; }
        public float Distance { get; private set; }
        public ThrowOutcome Outcome { get; private set; }
        public Vector3 ReleasePosition { get; private set; }
        public IThrowImplement ThrownDiscus { get { return m_Thrown; } }
        public Vector3 LaunchDirection { get { return m_LaunchDirection; } }

        public virtual void Start()
        {
            Flow = SceneLocator.FindGameFlow();
            Input = DiscusLocator.FindInput();
            Audio = DiscusLocator.FindAudio();
            if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices)
            {
                StateMachine = DiscusLocator.FindStateMachine();
                Interpolation = SceneLocator.FindNetworkInterpolation();
            }
            if (Flow != null)
                Flow.GameStateChanged += OnGameStateChanged;
            GameSession.Instance.CurrentEvent = EventEnum.Discus;
            Model = DiscusPerformanceModel.Instance;
            PausedChanged += OnPausedChanged;
            FindSceneMarks();
        }

        public void OnDestroy()
        {
            if (Flow != null)
                Flow.GameStateChanged -= OnGameStateChanged;
        }

        // Throws go up at atan(0.3) from the launch line, whatever its own slope.
        public void SetLaunchLine(Vector3 start, Vector3 end)
        {
            Vector3 v = end - start;
            float length = v.Length;
            v.y = 0.3f * length;
            m_LaunchDirection = v.Normalized;
        }

        bool Acting
        {
            get { return GameSession.Instance.GameMode != GameModeEnum.TwoDevices || Flow == null || Flow.IsLocalTurn(); }
        }

        bool Relaying
        {
            get { return GameSession.Instance.GameMode == GameModeEnum.TwoDevices && (object)StateMachine != null; }
        }

        public void SetState(PlayerStateEnum state)
        {
            if (state == m_State)
                return;
            m_State = state;
            // Before anyone else hears of the state: the outcome and the progress they read.
            OnOwnState(state);
            Action<PlayerStateEnum> handler = StateChanged;
            if (handler != null)
                handler(state);
            if (Relaying && Acting)
                StateMachine.SendPlayerState(state);
        }

        void OnOwnState(PlayerStateEnum state)
        {
            if (state != PlayerStateEnum.Release)
                Progress = 0.0f;
            switch (state)
            {
            case PlayerStateEnum.Spin:
                ReleasePosition = MarkerPosition();
                break;
            case PlayerStateEnum.Dropped:
                if (!Acting)
                    break;
                Outcome = ThrowOutcome.EarlyLift;
                float power = Model.Power;
                Drop(power);
                if (Relaying)
                    StateMachine.SendSignal(true, 0.0f, power);
                break;
            case PlayerStateEnum.NoRelease:
                if (Acting)
                    Outcome = ThrowOutcome.NotLifted;
                break;
            case PlayerStateEnum.AttemptDone:
                if (Acting && Flow != null)
                    Flow.AdvanceGameState();
                break;
            }
        }

        public void OnGameStateChanged(GameState state)
        {
            switch (state)
            {
            case GameState.Presentation:
                RemoveAthlete(CurrentPlayerEnum.PlayerTwo.ToString());
                RemoveAthlete(CurrentPlayerEnum.PlayerOne.ToString());
                break;
            case GameState.AttemptStart:
                PrepareAttempt();
                break;
            case GameState.InAction:
                if (Acting)
                    SetState(PlayerStateEnum.Ready);
                break;
            case GameState.AttemptOver:
                RemoveThrownDiscus();
                break;
            }
        }

        public void PrepareAttempt()
        {
            Model.Reset();
            m_Step.Reset();
            Thrown = false;
            Released = false;
            Distance = 0.0f;
            m_HasThrow = false;
            CurrentPlayerEnum player = Flow == null ? CurrentPlayerEnum.PlayerOne : Flow.GetCurrentPlayer();
            if (GameSession.Instance.GameMode == GameModeEnum.SinglePlayer || player == CurrentPlayerEnum.PlayerOne)
            {
                RemoveAthlete(CurrentPlayerEnum.PlayerTwo.ToString());
                RemoveAthlete(CurrentPlayerEnum.PlayerOne.ToString());
                SpawnAthlete(CurrentPlayerEnum.PlayerOne, GameSession.Instance.PlayerOneProfile);
            }
            else
            {
                RemoveAthlete(CurrentPlayerEnum.PlayerOne.ToString());
                SpawnAthlete(CurrentPlayerEnum.PlayerTwo, GameSession.Instance.PlayerTwoProfile);
            }
        }

        public override void OnUpdate()
        {
            float dt = FrameTime();
            if (Audio != null)
                Audio.UpdateSounds(Progress, m_State);
            bool acting = Acting;
            if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices && m_State >= PlayerStateEnum.Spin &&
                m_State <= PlayerStateEnum.NoRelease)
            {
                if (acting)
                {
                    if ((object)StateMachine != null)
                        StateMachine.SendAthleteState((int)m_State, Progress, 1.0f, 1.0f);
                }
                else if ((object)Interpolation != null)
                {
                    Interpolation.Interpolate();
                    Progress = Interpolation.CurrentA;
                }
            }
            switch (m_State)
            {
            case PlayerStateEnum.Spin:
                Show();
                if (acting)
                    Progress = SpinStepFor(Input.Phase, dt);
                if (m_State == PlayerStateEnum.Spin && Progress > 0.6f)
                    ReleasePosition = MarkerPosition();
                break;
            case PlayerStateEnum.Release:
                if (acting)
                {
                    if (!Released && Progress > LeaveHand)
                    {
                        float angle = Input.AngleOfPoint(Input.ReleaseX, Input.ReleaseY);
                        float power = Model.Power;
                        Outcome = DiscusSpin.OutcomeForAngle(angle);
                        Release(angle, power);
                        if (Relaying)
                            StateMachine.SendSignal(false, angle, power);
                    }
                    Show();
                    // The flight's progress starts with this frame's time.
                    if (Progress > 1.0f)
                        SetState(PlayerStateEnum.Flight);
                    Progress += dt;
                }
                else
                {
                    Show();
                }
                break;
            case PlayerStateEnum.Flight:
                Show();
                if (!acting)
                    break;
                if (Progress <= MinimumFlight)
                    Progress += dt;
                else if (m_Thrown != null && m_Thrown.IsLanded)
                    SetState(PlayerStateEnum.Landed);
                break;
            case PlayerStateEnum.Landed:
                if (acting)
                    SetState(Outcome == ThrowOutcome.Valid ? PlayerStateEnum.ValidThrow : PlayerStateEnum.Foul);
                break;
            case PlayerStateEnum.ValidThrow:
            case PlayerStateEnum.Foul:
                Show();
                if (acting)
                    AdvanceShown(0.4f * dt, Progress > 1.0f);
                break;
            case PlayerStateEnum.Dropped:
                if (Progress <= 1.0f)
                    Show();
                if (acting)
                    AdvanceShown(0.2f * dt, Progress > 1.0f);
                break;
            case PlayerStateEnum.NoRelease:
                if (Progress < 0.95f)
                    Show();
                if (acting)
                    AdvanceShown(0.2f * dt, Progress >= 0.95f);
                break;
            }
        }

        void AdvanceShown(float step, bool done)
        {
            if (done)
                SetState(PlayerStateEnum.AttemptDone);
            else
                Progress += step;
        }

        // The progress of the spin in the input's phase; moves the phase on at a section's end.
        float SpinStepFor(SpinInputPhase phase, float dt)
        {
            if (phase == SpinInputPhase.WaitingForZone)
                return SpinStep.Waiting(Progress, dt, DiscusSpin.FirstSectionStart);
            SpinSection section;
            if (!DiscusSpin.TryGetSection(phase, out section))
                return Progress;
            bool advanced;
            float progress = m_Step.Advance(section, Input.FingerAngle, dt, Model.AccumulatorFor(section.Accumulator),
                                            out advanced);
            if (advanced)
            {
                Input.SetPhase(section.Next);
                if (section.Next == SpinInputPhase.Completed)
                    SetState(PlayerStateEnum.NoRelease);
            }
            return progress;
        }

        public void Release(float angle, float power)
        {
            Released = true;
            Vector3 force = Quaternion.AngleAxis(angle, Vector3.Up) * m_LaunchDirection * power;
            if (!Throw(force))
                return;
            if (GameSession.Instance.GameMode != GameModeEnum.TwoDevices || Acting)
            {
                m_Thrown.Landed += MeasureThrow;
                m_Measuring = true;
            }
            else
            {
                m_HasThrow = true;
            }
        }

        public void Drop(float power)
        {
            Released = true;
            Throw(DropDirection * (0.3f * power));
        }

        // A new discus from the hand's pose, pushed once; the one in the hand disappears.
        bool Throw(Vector3 force)
        {
            RemoveThrownDiscus();
            m_Thrown = MakeDiscus();
            if (m_Thrown == null)
            {
                GameLog.Print("Discus: no discus to throw");
                return false;
            }
            if (HeldDiscus != null)
            {
                m_Thrown.PlaceAt(HeldDiscus.Position, HeldDiscus.Rotation);
                HeldDiscus.SetShown(false);
            }
            m_Thrown.Launch(force, ReleaseTorque);
            Thrown = true;
            return true;
        }

        void MeasureThrow()
        {
            if (m_Thrown == null)
                return;
            Distance = Vector3.Distance(MeasuringReference, m_Thrown.Position);
            m_HasThrow = true;
        }

        void RemoveThrownDiscus()
        {
            if (m_Thrown == null)
                return;
            if (m_Measuring)
                m_Thrown.Landed -= MeasureThrow;
            m_Measuring = false;
            m_Thrown.Remove();
            m_Thrown = null;
        }

        // A pause during the release holds the discus in the air; only this attempt's discus,
        // once thrown and still flying, is touched.
        public void OnPausedChanged(bool paused)
        {
            if (m_State != PlayerStateEnum.Release || !Thrown || m_Thrown == null || m_Thrown.IsLanded)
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

        public void SetOutcome(ThrowOutcome outcome)
        {
            Outcome = outcome;
        }

        public string ResultText
        {
            get { return m_HasThrow ? string.Format(CultureInfo.InvariantCulture, ResultFormat, Distance) : string.Empty; }
        }

        public ValueSuccessAttempt AttemptResult()
        {
            return new ValueSuccessAttempt(Distance, Outcome == ThrowOutcome.Valid);
        }

        public Transform AthleteTransform { get { return transform; } }
        public Transform MarkerTransform { get { return Marker; } }

        public Transform FocusTransform
        {
            get
            {
                if (m_Thrown != null)
                    return m_Thrown.Transform;
                return HeldDiscus == null ? null : HeldDiscus.Transform;
            }
        }

        public Vector3 HeldDiscusPosition { get { return HeldDiscus == null ? Vector3.Zero : HeldDiscus.Position; } }

        // The engine's side, replaced in tests.

        protected internal virtual float FrameTime()
        {
            return OrvikEngine.Time.deltaTime;
        }

        // The measuring reference and the launch line, by their objects' names.
        protected virtual void FindSceneMarks()
        {
            GameObject reference = GameObject.Find(ContentNames.MeasuringReference);
            if (reference != null)
                MeasuringReference = reference.transform.position;
            GameObject start = GameObject.Find(ContentNames.LaunchStart);
            GameObject end = GameObject.Find(ContentNames.LaunchEnd);
            if (start != null && end != null)
                SetLaunchLine(start.transform.position, end.transform.position);
            else
                GameLog.Print("Discus: no launch line in the scene");
        }

        protected virtual Vector3 MarkerPosition()
        {
            return Marker == null ? Vector3.Zero : Marker.position;
        }

        protected virtual void Show()
        {
            if (Animation != null)
                Animation.Show(m_State, Progress);
        }

        public DiscusAthleteAnimation Animation { get; set; }

        protected virtual IThrowImplement MakeDiscus()
        {
            GameObject discus = NewDiscusObject();
            return discus == null ? null : discus.GetComponent(typeof(DiscusBody)) as DiscusBody;
        }

        static GameObject NewDiscusObject()
        {
            GameObject prefab = Resources.Load(ContentNames.DiscusPrefab, typeof(GameObject)) as GameObject;
            if (prefab == null)
            {
                GameLog.Print("Discus: no discus prefab at " + ContentNames.DiscusPrefab);
                return null;
            }
            return OrvikEngine.Object.Instantiate(prefab) as GameObject;
        }

        // The player's athlete below the controller, named after the player, with the discus in
        // its hand and the marker on its back.
        protected virtual void SpawnAthlete(CurrentPlayerEnum player, PlayerProfile profile)
        {
            AthleteModifiers.Instance.Reset(profile.AthleteIndex);
            AthleteLoader loader = OrvikEngine.Object.FindObjectOfType(typeof(AthleteLoader)) as AthleteLoader;
            GameObject athlete = loader == null ? null : loader.SpawnAthlete(profile.AthleteIndex, true, 0);
            if (athlete == null)
            {
                GameLog.Print("Discus: no athlete to spawn");
                return;
            }
            athlete.name = player.ToString();
            athlete.transform.parent = transform;
            athlete.transform.localPosition = AthleteOffset;
            athlete.transform.localRotation = Quaternion.Identity;
            Animation = athlete.AddComponent(typeof(DiscusAthleteAnimation)) as DiscusAthleteAnimation;
            Marker = null;
            HeldDiscus = null;
            foreach (Component part in athlete.GetComponentsInChildren(typeof(Transform), true))
            {
                Transform bone = (Transform)part;
                if (Marker == null && bone.name == ContentNames.ThrowerMarkerBone)
                    Marker = bone;
                if (HeldDiscus == null && bone.name == ContentNames.ThrowerHandBone)
                {
                    GameObject discus = NewDiscusObject();
                    if (discus == null)
                        continue;
                    discus.transform.parent = bone;
                    discus.transform.localPosition = HandOffset;
                    discus.transform.localRotation = Quaternion.Identity;
                    HeldDiscus = discus.GetComponent(typeof(DiscusBody)) as DiscusBody;
                }
            }
        }

        protected virtual void RemoveAthlete(string name)
        {
            GameObject athlete = GameObject.Find(name);
            if (athlete == null)
                return;
            DiscusAthleteAnimation animation =
                athlete.GetComponentInChildren(typeof(DiscusAthleteAnimation)) as DiscusAthleteAnimation;
            if (animation != null)
                animation.Detach();
            if (animation == Animation)
                Animation = null;
            OrvikEngine.Object.Destroy(athlete);
        }
    }
}
