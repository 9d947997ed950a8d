// The shot put's rules: the athlete's state, the turn that the circling finger drives, the put
// with a force the spin's power gives, the judging of the put and its measurement where the shot
// comes down. The outcome starts at None every attempt; a lift in the last turn only marks it, and
// the turn runs on to its end, where the outcome decides between the put, the drop and no
// release. On the watching device of a two-device game the states and the progress arrive from
// the peer, and the release is replayed with the peer's angle and power. The implement, the
// athlete and the measurement are the spin throws' shared base. Main thread only; the spin input
// tracks the finger at the fixed steps and this reads its results once a frame.
using System;
using Common.InGame;
using OrvikEngine;

namespace ShotputEvent
{
    public class ShotputController : SpinThrowController, IShotputController, IShotputAttempt
    {
        // Where the shot sits in the hand bone; the athlete stands at the controller.
        public static readonly Vector3 ShotHandOffset = new Vector3(-0.107f, 0.094f, 0.035f);

        PlayerStateEnum m_State = PlayerStateEnum.Idle;
        readonly ShotputSpin m_Turn = new ShotputSpin();

        public event Action<PlayerStateEnum> StateChanged;

        event Action<PlayerStateEnum> IDisciplineController<PlayerStateEnum>.PlayerStateChanged
        {
            add { StateChanged += value; }
            remove { StateChanged -= value; }
        }

        public IShotputInput Input { get; set; }
        public IShotputAudio Audio { get; set; }
        public IShotputRelay StateMachine { get; set; }
        public ShotputPerformanceModel Model { get; set; }
        public ShotputAthleteAnimation Animation { get; set; }

        public PlayerStateEnum State { get { return m_State; } }
        public int StateNumber { get { return (int)m_State; } }
        public ThrowOutcome Outcome { get; private set; }

        protected override float LaunchLift { get { return 0.8f; } }
        protected override Vector3 AthleteOffset { get { return Vector3.Zero; } }
        protected override Vector3 HandOffset { get { return ShotHandOffset; } }
        protected override string ImplementPrefab { get { return ContentNames.ShotPrefab; } }
        protected override string LogPrefix { get { return "Shot put: "; } }

        public virtual void Start()
        {
            Flow = SceneLocator.FindGameFlow();
            Input = ShotputLocator.FindInput();
            Audio = ShotputLocator.FindAudio();
            if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices)
            {
                StateMachine = ShotputLocator.FindRelay();
                Interpolation = SceneLocator.FindNetworkInterpolation();
            }
            if (Flow != null)
                Flow.GameStateChanged += OnGameStateChanged;
            GameSession.Instance.CurrentEvent = EventEnum.Shotput;
            Model = ShotputPerformanceModel.Instance;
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
            get { return GameSession.Instance.GameMode == GameModeEnum.TwoDevices && StateMachine != null; }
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
            m_Turn.Reset();
            Outcome = ThrowOutcome.None;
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
                    if (StateMachine != null)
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
                    Turn(dt);
                if (m_State == PlayerStateEnum.Spin && Progress > 0.6f)
                    ReleasePosition = MarkerPosition();
                break;
            case PlayerStateEnum.Release:
                if (acting && !Released && Progress > LeaveHand)
                {
                    float angle = Input.AngleOfPoint(Input.ReleaseX, Input.ReleaseY);
                    float power = Model.Power;
                    Outcome = ShotputSpin.OutcomeForAngle(angle);
                    Release(angle, power);
                    if (Relaying)
                        StateMachine.SendSignal(false, angle, power);
                }
                Show();
                if (!acting)
                    break;
                if (Progress > 1.0f)
                    SetState(PlayerStateEnum.Flight);
                Progress += dt;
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
                if (!acting)
                    break;
                if (Outcome == ThrowOutcome.Valid)
                    SetState(PlayerStateEnum.ValidThrow);
                else if (Outcome == ThrowOutcome.OutOfSector)
                    SetState(PlayerStateEnum.Foul);
                break;
            case PlayerStateEnum.ValidThrow:
            case PlayerStateEnum.Foul:
                Show();
                if (acting)
                    AdvanceShown(0.4f * dt, Progress > 1.0f);
                break;
            case PlayerStateEnum.Dropped:
                Show();
                if (acting)
                    AdvanceShown(0.2f * dt, Progress > 1.0f);
                break;
            case PlayerStateEnum.NoRelease:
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

        // One frame of the turn in the input's phase; at its end the outcome decides the state.
        void Turn(float dt)
        {
            SpinInputPhase phase = Input.Phase;
            SpinInputPhase next;
            bool ended;
            Progress = m_Turn.Frame(Progress, phase, Input.FingerAngle, dt, Model, out next, out ended);
            if (next != phase)
                Input.SetPhase(next);
            if (!ended)
                return;
            ThrowOutcome outcome = Outcome;
            PlayerStateEnum after = ShotputSpin.StateAfterSpin(ref outcome);
            Outcome = outcome;
            SetState(after);
        }

        // A pause during the put holds a thrown shot in the air; a flying shot flies on.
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

        // The athlete's pose for the state and progress.
        protected virtual void Show()
        {
            if (Animation != null)
                Animation.Show(m_State, Progress);
        }

        protected override void AttachAnimation(GameObject athlete)
        {
            Animation = athlete.AddComponent(typeof(ShotputAthleteAnimation)) as ShotputAthleteAnimation;
        }

        protected override void DetachAnimation(GameObject athlete)
        {
            ShotputAthleteAnimation animation =
                athlete.GetComponentInChildren(typeof(ShotputAthleteAnimation)) as ShotputAthleteAnimation;
            if (animation != null)
                animation.Detach();
            if (animation == Animation)
                Animation = null;
        }
    }
}
