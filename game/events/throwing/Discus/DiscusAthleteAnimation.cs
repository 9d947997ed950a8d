// The discus thrower's clips: one per state, driven by the controller's progress (speed 0, so
// only Show moves them), blended over when the state or the spin's last section changes.
// Main thread only.
using System;
using Common.InGame;
using OrvikEngine;

namespace DiscusEvent
{
    public class DiscusAthleteAnimation : AthleteAnimationBase
    {
        // Indexed as the clip names below.
        enum Clip { Idle, Set, Ready, Spin, Release, Flight, Valid, Dropped, NoRelease, Foul, Count }

        static readonly string[] s_ClipNames =
        {
            ContentNames.IdleClip, ContentNames.DiscusClips[0], ContentNames.DiscusClips[1], ContentNames.DiscusClips[2],
            ContentNames.DiscusClips[3], ContentNames.DiscusClips[4], ContentNames.DiscusClips[5],
            ContentNames.DiscusClips[6], ContentNames.DiscusClips[7], ContentNames.DiscusClips[8],
        };

        readonly AnimationState[] m_States = new AnimationState[(int)Clip.Count];
        IDiscusController m_Controller;
        IGameFlow m_Flow;
        IDiscusInput m_Input;

        public void Start()
        {
            Animation own = animation;
            for (int i = 0; i < m_States.Length; ++i)
                m_States[i] = own == null ? null : own[s_ClipNames[i]];
            m_Controller = DiscusLocator.FindController();
            m_Flow = SceneLocator.FindGameFlow();
            m_Input = DiscusLocator.FindInput();
            if (m_Flow != null)
                m_Flow.GameStateChanged += OnGameStateChanged;
            if (m_Controller != null)
                m_Controller.StateChanged += OnStateChanged;
            if (m_Input != null)
                m_Input.PhaseChanged += OnPhaseChanged;
            PausedChanged += OnPausedChanged;
        }

        public void Detach()
        {
            if (m_Flow != null)
                m_Flow.GameStateChanged -= OnGameStateChanged;
            if (m_Controller != null)
                m_Controller.StateChanged -= OnStateChanged;
            if (m_Input != null)
                m_Input.PhaseChanged -= OnPhaseChanged;
            PausedChanged -= OnPausedChanged;
        }

        // The release window plays the release clip within the spin.
        static Clip ClipFor(PlayerStateEnum state, SpinInputPhase phase)
        {
            switch (state)
            {
            case PlayerStateEnum.Idle: return Clip.Idle;
            case PlayerStateEnum.Ready: return Clip.Ready;
            case PlayerStateEnum.Spin: return phase == SpinInputPhase.ReleaseWindow ? Clip.Release : Clip.Spin;
            case PlayerStateEnum.Release: return Clip.Release;
            case PlayerStateEnum.Flight: return Clip.Flight;
            case PlayerStateEnum.ValidThrow: return Clip.Valid;
            case PlayerStateEnum.Foul: return Clip.Foul;
            case PlayerStateEnum.Dropped: return Clip.Dropped;
            case PlayerStateEnum.NoRelease: return Clip.NoRelease;
            }
            throw new ArgumentException("The discus thrower has no clip for " + state);
        }

        // A progress past 1 holds the clip's last frame.
        public void Show(PlayerStateEnum state, float progress)
        {
            AnimationState clip = m_States[(int)ClipFor(state, m_Input == null ? SpinInputPhase.WaitingForZone : m_Input.Phase)];
            if (clip != null)
                clip.normalizedTime = Math.Min(progress, 1.0f);
        }

        void OnStateChanged(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.Ready:
                Play(Clip.Ready, WrapMode.Loop);
                break;
            case PlayerStateEnum.Spin: Fade(Clip.Ready, Clip.Spin); break;
            case PlayerStateEnum.Release: Fade(Clip.Spin, Clip.Release); break;
            case PlayerStateEnum.Flight: Fade(Clip.Release, Clip.Flight); break;
            case PlayerStateEnum.ValidThrow: Fade(Clip.Flight, Clip.Valid); break;
            case PlayerStateEnum.Foul: Fade(Clip.Flight, Clip.Foul); break;
            case PlayerStateEnum.Dropped: Fade(Clip.Spin, Clip.Dropped); break;
            case PlayerStateEnum.NoRelease: Fade(Clip.Spin, Clip.NoRelease); break;
            }
        }

        void OnPhaseChanged(SpinInputPhase phase)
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
            else if (m_Flow.CurrentState == GameState.InAction && m_Controller != null &&
                     m_Controller.State == PlayerStateEnum.Ready)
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
            animation.Play(s_ClipNames[(int)which]);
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
}
