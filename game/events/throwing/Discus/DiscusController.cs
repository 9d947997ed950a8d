// The discus's rules: the athlete's state, the spin step that turns the circling finger into the
// turn's progress, the release with a force the spin's power gives, the judging of the throw and
// its measurement where the discus comes down. On the watching device of a two-device game the
// states and the progress arrive from the peer, and the release is replayed with the peer's
// angle and power: each device flies its own discus. The implement, the athlete and the
// measurement are the spin throws' shared base. Main thread only; the spin input tracks the
// finger at the fixed steps and this reads its results once a frame.
using System;
using Common.InGame;
using OrvikEngine;

namespace DiscusEvent
{
    public class DiscusController : SpinThrowController, IDiscusController
    {
        // Where the athlete stands below the controller.
        public static readonly Vector3 DiscusAthleteOffset = new Vector3(1.82589f, 0.0f, -1.852793f);
        // Where the discus sits in the hand bone.
        public static readonly Vector3 DiscusHandOffset = new Vector3(-0.0661f, 0.0275f, 0.0179f);

        PlayerStateEnum m_State = PlayerStateEnum.Idle;
        readonly SpinStep m_Step = new SpinStep();

        public event Action<PlayerStateEnum> StateChanged;

        event Action<PlayerStateEnum> IDisciplineController<PlayerStateEnum>.PlayerStateChanged
        {
            add { StateChanged += value; }
            remove { StateChanged -= value; }
        }

        public IDiscusInput Input { get; set; }
        public IDiscusAudio Audio { get; set; }
        public DiscusStateMachine StateMachine { get; set; }
        public DiscusPerformanceModel Model { get; set; }
        public DiscusAthleteAnimation Animation { get; set; }

        public PlayerStateEnum State { get { return m_State; } }
        public int StateNumber { get { return (int)m_State; } }
        public ThrowOutcome Outcome { get; private set; }

        public IThrowImplement HeldDiscus
        {
            get { return HeldImplement; }
            set { HeldImplement = value; }
        }

        public IThrowImplement ThrownDiscus { get { return ThrownImplement; } }
        public Vector3 HeldDiscusPosition { get { return HeldImplement == null ? Vector3.Zero : HeldImplement.Position; } }

        protected override float LaunchLift { get { return 0.3f; } }
        protected override Vector3 AthleteOffset { get { return DiscusAthleteOffset; } }
        protected override Vector3 HandOffset { get { return DiscusHandOffset; } }
        protected override string ImplementPrefab { get { return ContentNames.DiscusPrefab; } }
        protected override string LogPrefix { get { return "Discus: "; } }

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
                RemoveBothAthletes();
                break;
            case GameState.AttemptStart:
                PrepareAttempt();
                break;
            case GameState.InAction:
                if (Acting)
                    SetState(PlayerStateEnum.Ready);
                break;
            case GameState.AttemptOver:
                RemoveThrownImplement();
                break;
            }
        }

        public void PrepareAttempt()
        {
            Model.Reset();
            m_Step.Reset();
            ResetThrow();
            SpawnPlayerInTurn();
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
                else if (ThrownImplementLanded)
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

        // A pause during the release holds the discus in the air; a flying discus flies on.
        public void OnPausedChanged(bool paused)
        {
            if (m_State == PlayerStateEnum.Release)
                HoldThrownImplement(paused);
        }

        public void SetOutcome(ThrowOutcome outcome)
        {
            Outcome = outcome;
        }

        public ValueSuccessAttempt AttemptResult()
        {
            return new ValueSuccessAttempt(Distance, Outcome == ThrowOutcome.Valid);
        }

        protected virtual void Show()
        {
            if (Animation != null)
                Animation.Show(m_State, Progress);
        }

        protected override IThrowImplement MakeImplement()
        {
            return MakeDiscus();
        }

        protected virtual IThrowImplement MakeDiscus()
        {
            return base.MakeImplement();
        }

        protected override void AttachAnimation(GameObject athlete)
        {
            Animation = athlete.AddComponent(typeof(DiscusAthleteAnimation)) as DiscusAthleteAnimation;
        }

        protected override void DetachAnimation(GameObject athlete)
        {
            DiscusAthleteAnimation animation =
                athlete.GetComponentInChildren(typeof(DiscusAthleteAnimation)) as DiscusAthleteAnimation;
            if (animation != null)
                animation.Detach();
            if (animation == Animation)
                Animation = null;
        }
    }
}
