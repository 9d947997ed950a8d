// A spin thrower's clips: one per state, driven by the controller's progress (speed 0, so only
// Show moves them), blended over when the state or the spin's last section changes. Each
// discipline names its source's clips and passes its controller's states on by number.
// Main thread only.
using System;
using Common.InGame;
using OrvikEngine;

public abstract class SpinThrowAthleteAnimation : AthleteAnimationBase
{
    // Indexed as the clip names: Idle, then the discipline's nine in this order.
    enum Clip { Idle, Set, Ready, Spin, Release, Flight, Valid, Dropped, NoRelease, Foul, Count }

    readonly AnimationState[] m_States = new AnimationState[(int)Clip.Count];
    string[] m_ClipNames;
    IGameFlow m_Flow;

    // The source's clips for Set, Ready, Spin, Release, Flight, a valid throw, Dropped,
    // NoRelease and Foul.
    protected abstract string[] SourceClips { get; }
    // Subscribes to the discipline's controller and input (or lets go of them), which call
    // OnAthleteState and OnPhaseChanged.
    protected abstract void HearController(bool hear);
    // The controller's state by number and the input's phase, as they are now.
    protected abstract int CurrentState { get; }
    protected abstract SpinInputPhase CurrentPhase { get; }

    public void Start()
    {
        m_ClipNames = new string[(int)Clip.Count];
        m_ClipNames[0] = ContentNames.IdleClip;
        Array.Copy(SourceClips, 0, m_ClipNames, 1, (int)Clip.Count - 1);
        Animation own = animation;
        for (int i = 0; i < m_States.Length; ++i)
            m_States[i] = own == null ? null : own[m_ClipNames[i]];
        m_Flow = SceneLocator.FindGameFlow();
        if (m_Flow != null)
            m_Flow.GameStateChanged += OnGameStateChanged;
        HearController(true);
        PausedChanged += OnPausedChanged;
    }

    public void Detach()
    {
        if (m_Flow != null)
            m_Flow.GameStateChanged -= OnGameStateChanged;
        HearController(false);
        PausedChanged -= OnPausedChanged;
    }

    // The release window plays the release clip within the spin.
    static Clip ClipFor(int state, SpinInputPhase phase)
    {
        switch (state)
        {
        case ThrowStates.Idle: return Clip.Idle;
        case ThrowStates.Ready: return Clip.Ready;
        case ThrowStates.Spin: return phase == SpinInputPhase.ReleaseWindow ? Clip.Release : Clip.Spin;
        case ThrowStates.Release: return Clip.Release;
        case ThrowStates.Flight: return Clip.Flight;
        case ThrowStates.ValidThrow: return Clip.Valid;
        case ThrowStates.Foul: return Clip.Foul;
        case ThrowStates.Dropped: return Clip.Dropped;
        case ThrowStates.NoRelease: return Clip.NoRelease;
        }
        throw new ArgumentException("A spin thrower has no clip for state " + state);
    }

    // A progress past 1 holds the clip's last frame.
    public void ShowState(int state, float progress)
    {
        AnimationState clip = m_States[(int)ClipFor(state, CurrentPhase)];
        if (clip != null)
            clip.normalizedTime = Math.Min(progress, 1.0f);
    }

    protected void OnAthleteState(int state)
    {
        switch (state)
        {
        case ThrowStates.Ready:
            Play(Clip.Ready, WrapMode.Loop);
            break;
        case ThrowStates.Spin: Fade(Clip.Ready, Clip.Spin); break;
        case ThrowStates.Release: Fade(Clip.Spin, Clip.Release); break;
        case ThrowStates.Flight: Fade(Clip.Release, Clip.Flight); break;
        case ThrowStates.ValidThrow: Fade(Clip.Flight, Clip.Valid); break;
        case ThrowStates.Foul: Fade(Clip.Flight, Clip.Foul); break;
        case ThrowStates.Dropped: Fade(Clip.Spin, Clip.Dropped); break;
        case ThrowStates.NoRelease: Fade(Clip.Spin, Clip.NoRelease); break;
        }
    }

    protected void OnPhaseChanged(SpinInputPhase phase)
    {
        if (phase == SpinInputPhase.ReleaseWindow)
            Fade(Clip.Spin, Clip.Release);
    }

    void OnGameStateChanged(GameState state)
    {
        if (state == GameState.GetReady)
            Play(Clip.Set, WrapMode.Once);
    }

    void OnPausedChanged(bool paused)
    {
        if (m_Flow == null)
            return;
        AnimationState clip = null;
        if (m_Flow.CurrentState == GameState.GetReady)
            clip = m_States[(int)Clip.Set];
        else if (m_Flow.CurrentState == GameState.InAction && CurrentState == ThrowStates.Ready)
            clip = m_States[(int)Clip.Ready];
        if (clip != null)
            clip.speed = paused ? 0.0f : 1.0f;
    }

    void Play(Clip which, WrapMode wrap)
    {
        AnimationState clip = m_States[(int)which];
        if (clip == null || animation == null)
            return;
        clip.wrapMode = wrap;
        animation.Play(m_ClipNames[(int)which]);
    }

    void Fade(Clip from, Clip to)
    {
        AnimationState target = m_States[(int)to];
        SetCrossFade(m_States[(int)from], target);
        GameClock.Current.StartRoutine(this, CrossFadeRoutine());
        if (target == null)
            return;
        target.blendMode = AnimationBlendMode.Blend;
        target.speed = 0.0f;
    }
}
