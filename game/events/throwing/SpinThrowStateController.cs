// The athlete's side of a spin throw's attempt, over the discipline's state and outcome
// enumerations (numbered alike, ThrowStates): the state and its relay to the peer, the frame's
// work per state (the turn, the release at the progress past LeaveHand, the flight of at least a
// second, the judging, the ending shown until the attempt is done), the drop, and the attempt's
// result. A discipline gives its turn, its sector, its numbers and its scene's roles.
//
// On the watching device of a two-device game the states and the progress arrive from the peer,
// and the release is replayed with the peer's angle and power: each device flies its own
// implement. Main thread only; the spin input tracks the finger at the fixed steps and this reads
// its results once a frame.
using System;
using System.Collections.Generic;
using Common.InGame;
using OrvikEngine;

public abstract class SpinThrowStateController<TState, TOutcome, TAnimation> : SpinThrowController,
                                                                                ISpinThrowController<TState, TOutcome>
    where TState : struct
    where TOutcome : struct
    where TAnimation : SpinThrowAthleteAnimation
{
    static readonly EqualityComparer<TOutcome> s_Outcomes = EqualityComparer<TOutcome>.Default;

    readonly TOutcome m_Valid;
    readonly TOutcome m_OutOfSector;
    readonly TOutcome m_EarlyLift;
    readonly TOutcome m_NotLifted;
    int m_State = ThrowStates.Idle;

    // The discipline's outcomes for a put inside and outside the sector, a lift too early and a
    // turn that ended without a lift.
    protected SpinThrowStateController(TOutcome valid, TOutcome outOfSector, TOutcome earlyLift, TOutcome notLifted)
    {
        m_Valid = valid;
        m_OutOfSector = outOfSector;
        m_EarlyLift = earlyLift;
        m_NotLifted = notLifted;
    }

    public event Action<TState> StateChanged;

    event Action<TState> IDisciplineController<TState>.PlayerStateChanged
    {
        add { StateChanged += value; }
        remove { StateChanged -= value; }
    }

    public ISpinInput Input { get; set; }
    public ISpinThrowAudio<TState> Audio { get; set; }
    public ISpinThrowRelay<TState> StateMachine { get; set; }
    public SpinPerformanceModel Model { get; set; }
    public SpinThrowAthleteAnimation Animation { get; set; }

    public TState State { get { return StateFor(m_State); } }
    public int StateNumber { get { return m_State; } }
    public TOutcome Outcome { get; private set; }

    // The discipline's enumeration and its numbers.
    protected abstract TState StateFor(int number);
    protected abstract int NumberOf(TState state);
    protected abstract EventEnum Event { get; }
    protected abstract SpinPerformanceModel PerformanceModel { get; }
    // The discipline's roles in the scene.
    protected abstract ISpinInput FindInput();
    protected abstract ISpinThrowAudio<TState> FindAudio();
    protected abstract ISpinThrowRelay<TState> FindRelay();
    // At each attempt's start, after the model's reset.
    protected abstract void ResetTurn();
    // One frame of the turn in the input's phase (acting device, state Spin): sets the progress,
    // moves the phase on and ends the turn.
    protected abstract void Turn(float dt);
    // Degrees about the screen centre: inside or outside the sector.
    protected abstract TOutcome OutcomeForAngle(float angle);
    // Whether a drop and a turn without a lift are shown up to their last frame, or only while
    // their progress is below the end.
    protected abstract bool ShowsEndingsToTheLastFrame { get; }

    public virtual void Start()
    {
        Flow = SceneLocator.FindGameFlow();
        Input = FindInput();
        Audio = FindAudio();
        if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices)
        {
            StateMachine = FindRelay();
            Interpolation = SceneLocator.FindNetworkInterpolation();
        }
        if (Flow != null)
            Flow.GameStateChanged += OnGameStateChanged;
        GameSession.Instance.CurrentEvent = Event;
        Model = PerformanceModel;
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

    public void SetState(TState state)
    {
        int number = NumberOf(state);
        if (number == m_State)
            return;
        m_State = number;
        // Before anyone else hears of the state: the outcome and the progress they read.
        OnOwnState(number);
        Action<TState> handler = StateChanged;
        if (handler != null)
            handler(state);
        if (Relaying && Acting)
            StateMachine.SendPlayerState(state);
    }

    void OnOwnState(int state)
    {
        if (state != ThrowStates.Release)
            Progress = 0.0f;
        switch (state)
        {
        case ThrowStates.Spin:
            ReleasePosition = MarkerPosition();
            break;
        case ThrowStates.Dropped:
            if (!Acting)
                break;
            Outcome = m_EarlyLift;
            float power = Model.Power;
            Drop(power);
            if (Relaying)
                StateMachine.SendSignal(true, 0.0f, power);
            break;
        case ThrowStates.NoRelease:
            if (Acting)
                Outcome = m_NotLifted;
            break;
        case ThrowStates.AttemptDone:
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
                SetState(StateFor(ThrowStates.Ready));
            break;
        case GameState.AttemptOver:
            RemoveThrownImplement();
            break;
        }
    }

    public void PrepareAttempt()
    {
        Model.Reset();
        ResetTurn();
        ResetThrow();
        SpawnPlayerInTurn();
    }

    public override void OnUpdate()
    {
        float dt = FrameTime();
        if (Audio != null)
            Audio.UpdateSounds(Progress, State);
        bool acting = Acting;
        if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices && m_State >= ThrowStates.Spin &&
            m_State <= ThrowStates.NoRelease)
        {
            if (acting)
            {
                if (StateMachine != null)
                    StateMachine.SendAthleteState(m_State, Progress, 1.0f, 1.0f);
            }
            else if ((object)Interpolation != null)
            {
                Interpolation.Interpolate();
                Progress = Interpolation.CurrentA;
            }
        }
        switch (m_State)
        {
        case ThrowStates.Spin:
            Show();
            if (acting)
                Turn(dt);
            if (m_State == ThrowStates.Spin && Progress > 0.6f)
                ReleasePosition = MarkerPosition();
            break;
        case ThrowStates.Release:
            if (acting && !Released && Progress > LeaveHand)
            {
                float angle = Input.AngleOfPoint(Input.ReleaseX, Input.ReleaseY);
                float power = Model.Power;
                Outcome = OutcomeForAngle(angle);
                Release(angle, power);
                if (Relaying)
                    StateMachine.SendSignal(false, angle, power);
            }
            Show();
            if (!acting)
                break;
            // The flight's progress starts with this frame's time.
            if (Progress > 1.0f)
                SetState(StateFor(ThrowStates.Flight));
            Progress += dt;
            break;
        case ThrowStates.Flight:
            Show();
            if (!acting)
                break;
            if (Progress <= MinimumFlight)
                Progress += dt;
            else if (ThrownImplementLanded)
                SetState(StateFor(ThrowStates.Landed));
            break;
        case ThrowStates.Landed:
            if (!acting)
                break;
            if (s_Outcomes.Equals(Outcome, m_Valid))
                SetState(StateFor(ThrowStates.ValidThrow));
            else if (s_Outcomes.Equals(Outcome, m_OutOfSector))
                SetState(StateFor(ThrowStates.Foul));
            break;
        case ThrowStates.ValidThrow:
        case ThrowStates.Foul:
            Show();
            if (acting)
                AdvanceShown(0.4f * dt, Progress > 1.0f);
            break;
        case ThrowStates.Dropped:
            if (ShowsEndingsToTheLastFrame || Progress <= 1.0f)
                Show();
            if (acting)
                AdvanceShown(0.2f * dt, Progress > 1.0f);
            break;
        case ThrowStates.NoRelease:
            if (ShowsEndingsToTheLastFrame || Progress < 0.95f)
                Show();
            if (acting)
                AdvanceShown(0.2f * dt, Progress >= 0.95f);
            break;
        }
    }

    void AdvanceShown(float step, bool done)
    {
        if (done)
            SetState(StateFor(ThrowStates.AttemptDone));
        else
            Progress += step;
    }

    // A pause during the release holds a thrown implement in the air; a flying one flies on.
    public void OnPausedChanged(bool paused)
    {
        if (m_State == ThrowStates.Release)
            HoldThrownImplement(paused);
    }

    public void SetOutcome(TOutcome outcome)
    {
        Outcome = outcome;
    }

    public ValueSuccessAttempt AttemptResult()
    {
        return new ValueSuccessAttempt(Distance, s_Outcomes.Equals(Outcome, m_Valid));
    }

    // The athlete's pose for the state and progress.
    protected virtual void Show()
    {
        if (Animation != null)
            Animation.ShowState(m_State, Progress);
    }

    protected override void AttachAnimation(GameObject athlete)
    {
        Animation = athlete.AddComponent(typeof(TAnimation)) as SpinThrowAthleteAnimation;
    }

    protected override void DetachAnimation(GameObject athlete)
    {
        SpinThrowAthleteAnimation animation =
            athlete.GetComponentInChildren(typeof(TAnimation)) as SpinThrowAthleteAnimation;
        if (animation != null)
            animation.Detach();
        if (animation == Animation)
            Animation = null;
    }
}
