// A running athlete's animation: turns the athlete's states and the flow's set position into
// plays, weights and blends of the model's clips, and shows the running cycles at the phase the
// controller (or, for the peer's athlete, the athlete set-up) gives every frame. The clips are the
// loader's runner clips by role; a role the model lacks logs one line and is left out. Waits run
// on the game clock. A discipline names its traits and where its controller and set-up are.
// Main thread only.
using System;
using System.Collections;
using Common.InGame;
using OrvikEngine;

public abstract class RunningAthleteAnimation<TState> : AthleteAnimationBase, IRunningAthleteAnimation,
    IRunnerAnimation<TState>
    where TState : struct
{
    public const float LocalSetSpeed = 0.75f;
    // The local set movement, slowed to 0.75, is waited for 1.33 times its length.
    public const float LocalSetStretch = 1.33f;

    public AnimationState idle, setMovement, setHold, countdown, start, run, stride, runOn, finish, firstReaction,
        secondReaction;

    bool m_Remote;
    bool m_SetSequenceDone;
    IGameFlow m_Flow;
    IRunningController<TState> m_Controller;
    IRemoteAthleteStates<TState> m_Setup;
    bool m_Subscribed;

    protected abstract RunningTraits Traits { get; }
    protected abstract IRunningController<TState> FindController();
    protected abstract IRemoteAthleteStates<TState> FindAthleteSetup();

    public bool IsRemote { get { return m_Remote; } set { m_Remote = value; } }
    public bool SetSequenceDone { get { return m_SetSequenceDone; } set { m_SetSequenceDone = value; } }
    protected IRunningController<TState> Controller { get { return m_Controller; } }

    public void Awake()
    {
        string[] clips = ContentNames.RunnerClips;
        idle = Role(AthleteLoader.DefaultClip, "idle loop");
        setMovement = Role(clips[0], "set movement");
        setHold = Role(clips[1], "set hold");
        countdown = Role(clips[2], "countdown clip");
        start = Role(clips[3], "start cycle");
        run = Role(Traits.HasHurdles ? ContentNames.HurdlesClips[0] : clips[4], "run cycle");
        if (Traits.HasHurdles)
            stride = Role(ContentNames.HurdlesClips[1], "hurdle stride cycle");
        runOn = Role(clips[5], "run-on cycle");
        finish = Role(clips[6], "finish clip");
        firstReaction = Role(clips[7], "first reaction");
        secondReaction = Role(clips[8], "second reaction");
    }

    AnimationState Role(string clip, string role)
    {
        Animation own = animation;
        AnimationState state = own != null ? own[clip] : null;
        if (state == null)
            GameLog.Print("Athlete animation: " + name + " has no " + role + " (" + clip + ")");
        return state;
    }

    public void Initialise()
    {
        m_Flow = SceneLocator.FindGameFlow();
        if (m_Flow != null)
            m_Flow.GameStateChanged += OnGameStateChanged;
        if (m_Remote)
        {
            m_Setup = FindAthleteSetup();
            if (m_Setup != null)
                m_Setup.RemoteStateChanged += OnAthleteStateChanged;
        }
        else
        {
            m_Controller = FindController();
            if (m_Controller != null)
                m_Controller.PlayerStateChanged += OnAthleteStateChanged;
        }
        PausedChanged += OnPausedChanged;
        m_Subscribed = true;
    }

    // Called directly before the athlete is destroyed and again by the engine; the second call
    // finds nothing to remove.
    public void OnDestroy()
    {
        if (!m_Subscribed)
            return;
        m_Subscribed = false;
        if (m_Flow != null)
            m_Flow.GameStateChanged -= OnGameStateChanged;
        if (m_Setup != null)
            m_Setup.RemoteStateChanged -= OnAthleteStateChanged;
        if (m_Controller != null)
            m_Controller.PlayerStateChanged -= OnAthleteStateChanged;
        PausedChanged -= OnPausedChanged;
    }

    public void OnGameStateChanged(GameState state)
    {
        if (state == GameState.GetReady)
            GameClock.Current.StartRoutine(this, SetSequence());
    }

    // The set movement freezes while the game is paused in the set position.
    public void OnPausedChanged(bool paused)
    {
        if (m_Flow != null && m_Flow.CurrentState == GameState.GetReady && setMovement != null)
            setMovement.speed = paused ? 0.0f : 1.0f;
    }

    public void OnAthleteStateChanged(TState athleteState)
    {
        int state = Convert.ToInt32(athleteState);
        if (state == Traits.CountdownState)
        {
            PlayAsDefault(countdown);
            return;
        }
        switch (state)
        {
        case 3:
            Switch(countdown, start);
            break;
        case 4:
            Switch(start, run);
            break;
        case 5:
            if (Traits.HasHurdles)
            {
                Switch(run, runOn);
            }
            else
            {
                CrossFade(run, runOn);
            }
            break;
        case 6:
            PlayAsDefault(finish);
            break;
        case 7:
            GameClock.Current.StartRoutine(this, Reaction(firstReaction));
            break;
        case 8:
            GameClock.Current.StartRoutine(this, Reaction(secondReaction));
            break;
        }
    }

    // The running cycle of the state at the phase's remainder (negative for a negative phase).
    public void SetPhase(TState state, float phase)
    {
        AnimationState cycle = StateForAthleteState(state);
        if (cycle != null)
            cycle.normalizedTime = phase % 1.0f;
    }

    public AnimationState StateForAthleteState(TState athleteState)
    {
        switch (Convert.ToInt32(athleteState))
        {
        case 3:
            return start;
        case 4:
            if (!Traits.HasHurdles)
                return run;
            int current = CurrentStride();
            if (current == 0)
                return run;
            if (current == 1)
                return stride;
            throw new NotSupportedException("No running cycle for stride " + current);
        case 5:
            return runOn;
        case 6:
            return finish;
        default:
            throw new NotSupportedException("No running cycle for athlete state " + athleteState);
        }
    }

    // The hurdles' stride: the controller's, or the peer's for the remote athlete.
    protected virtual int CurrentStride()
    {
        return 0;
    }

    public void PlayIdle()
    {
        if (idle == null)
            return;
        idle.wrapMode = WrapMode.Loop;
        animation.Play(idle.name);
    }

    // Hurdles: into the hurdle stride cycle (1) or back to the run cycle.
    public void SwitchRunPhase(int toStride)
    {
        if (toStride == 1)
            CrossFade(run, stride);
        else
            CrossFade(stride, run);
    }

    // The local set movement is slowed, so its wait is stretched; the remote one plays as it is.
    public static float SetMovementWait(float length, bool remote)
    {
        return remote ? length : length * LocalSetStretch;
    }

    IEnumerator SetSequence()
    {
        if (setMovement == null)
            yield break;
        float wait = SetMovementWait(setMovement.length, m_Remote);
        if (!m_Remote)
            setMovement.speed = LocalSetSpeed;
        animation.Play(setMovement.name);
        yield return GameClock.Current.WaitSeconds(wait);
        if (setHold != null)
        {
            setHold.wrapMode = WrapMode.Loop;
            PlayAsDefault(setHold);
        }
        m_SetSequenceDone = true;
    }

    IEnumerator Reaction(AnimationState reaction)
    {
        if (reaction != null)
        {
            PlayAsDefault(reaction);
            yield return GameClock.Current.WaitSeconds(reaction.length);
        }
        if (m_Remote || m_Flow == null)
            yield break;
        if (GameSession.Instance.GameMode != GameModeEnum.TwoDevices)
        {
            m_Flow.AdvanceGameState();
            yield break;
        }
        if (m_Controller != null)
            m_Controller.SetLocalFinished(true);
        IFinishSignal signal = FindSignal();
        if (signal != null)
            signal.SendSignal();
        if (m_Flow.IsLocalTurn() && m_Controller != null && m_Controller.IsPeerFinished())
            m_Flow.AdvanceGameState();
    }

    static IFinishSignal FindSignal()
    {
        object[] found = SceneLocator.Scene.FindObjectsOfType(typeof(IFinishSignal));
        return found.Length > 0 ? found[0] as IFinishSignal : null;
    }

    void PlayAsDefault(AnimationState state)
    {
        if (state == null)
            return;
        animation.clip = state.clip;
        animation.Play(state.name);
    }

    // The phase-driven cycle replaces the previous clip at once.
    static void Switch(AnimationState from, AnimationState to)
    {
        if (from != null)
        {
            from.weight = 0.0f;
            from.enabled = false;
        }
        Drive(to);
    }

    static void Drive(AnimationState cycle)
    {
        if (cycle == null)
            return;
        cycle.weight = 1.0f;
        cycle.enabled = true;
        cycle.blendMode = AnimationBlendMode.Blend;
        cycle.speed = 0.0f;
    }

    void CrossFade(AnimationState from, AnimationState to)
    {
        SetCrossFade(from, to);
        GameClock.Current.StartRoutine(this, CrossFadeRoutine());
        if (to != null)
        {
            to.blendMode = AnimationBlendMode.Blend;
            to.speed = 0.0f;
        }
    }
}
