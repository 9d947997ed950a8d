// The javelin thrower's clips in step with the athlete's state. The run-up and the throw clips
// are scrubbed by the controller's progress (speed 0, so only UpdatePose moves them); the walk-in
// ends in Ready, and the reactions move the game on, on the acting device.
// Main thread only.
using System;
using System.Collections;
using Common.InGame;
using OrvikEngine;

namespace JavelinEvent
{
    public class JavelinAthleteAnimation : AthleteAnimationBase
    {
        // Indexed as the clip names below.
        enum Clip { Idle, WalkIn, Ready, RunUp, Throw, Overrun, EarlyRelease, Celebration, Failure, FollowThrough, Count }

        static readonly string[] s_ClipNames =
        {
            ContentNames.IdleClip, ContentNames.JavelinClips[0], ContentNames.JavelinClips[1], ContentNames.JavelinClips[2],
            ContentNames.JavelinClips[3], ContentNames.JavelinClips[4], ContentNames.JavelinClips[5],
            ContentNames.JavelinClips[6], ContentNames.JavelinClips[7], ContentNames.JavelinClips[8],
        };

        readonly AnimationState[] m_States = new AnimationState[(int)Clip.Count];
        IJavelinController m_Controller;
        IGameFlow m_Flow;

        public void Start()
        {
            Animation own = animation;
            for (int i = 0; i < m_States.Length; ++i)
                m_States[i] = own == null ? null : own[s_ClipNames[i]];
            m_Controller = JavelinLocator.Controller();
            m_Flow = SceneLocator.FindGameFlow();
            if (m_Flow != null)
                m_Flow.GameStateChanged += OnGameStateChanged;
            if (m_Controller != null)
                m_Controller.StateChanged += OnStateChanged;
            PausedChanged += OnPausedChanged;
        }

        public void Unsubscribe()
        {
            if (m_Flow != null)
                m_Flow.GameStateChanged -= OnGameStateChanged;
            if (m_Controller != null)
                m_Controller.StateChanged -= OnStateChanged;
            PausedChanged -= OnPausedChanged;
        }

        static Clip ClipForState(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.RunUp: return Clip.RunUp;
            case PlayerStateEnum.Throwing: return Clip.Throw;
            case PlayerStateEnum.Overrun: return Clip.Overrun;
            case PlayerStateEnum.EarlyRelease: return Clip.EarlyRelease;
            }
            throw new ArgumentException("The javelin thrower scrubs no clip in " + state);
        }

        // The clip's frame at the progress, wrapped to one pass.
        public void UpdatePose(PlayerStateEnum state, float progress)
        {
            AnimationState clip = m_States[(int)ClipForState(state)];
            if (clip != null)
                clip.normalizedTime = progress % 1.0f;
        }

        public void ResetPose()
        {
            Play(Clip.Idle, WrapMode.Loop);
        }

        void OnStateChanged(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.Ready: Play(Clip.Ready, WrapMode.Loop); break;
            case PlayerStateEnum.WalkIn: StartRoutine(PlayThenSetState(Clip.WalkIn, PlayerStateEnum.Ready)); break;
            case PlayerStateEnum.RunUp: Fade(Clip.Ready, Clip.RunUp); break;
            case PlayerStateEnum.Throwing: Fade(Clip.RunUp, Clip.Throw); break;
            case PlayerStateEnum.Overrun: Fade(Clip.RunUp, Clip.Overrun); break;
            case PlayerStateEnum.EarlyRelease: StartRoutine(PlayThenAdvance(Clip.EarlyRelease)); break;
            case PlayerStateEnum.Flight: Play(Clip.FollowThrough, WrapMode.Once); break;
            case PlayerStateEnum.Celebrate: StartRoutine(PlayThenAdvance(Clip.Celebration)); break;
            case PlayerStateEnum.NoMark: StartRoutine(PlayThenAdvance(Clip.Failure)); break;
            }
        }

        void OnGameStateChanged(GameState state)
        {
            if (state == GameState.GetReady)
                Play(Clip.Idle, WrapMode.Loop);
        }

        void OnPausedChanged(bool paused)
        {
            AnimationState walkIn = m_States[(int)Clip.WalkIn];
            if (m_Flow != null && m_Flow.CurrentState == GameState.GetReady && walkIn != null)
                walkIn.speed = paused ? 0.0f : 1.0f;
        }

        void StartRoutine(IEnumerator routine)
        {
            GameClock.Current.StartRoutine(this, routine);
        }

        // Both devices run it; the second SetState of the same state changes nothing.
        IEnumerator PlayThenSetState(Clip which, PlayerStateEnum next)
        {
            Play(which, WrapMode.Once);
            yield return GameClock.Current.WaitSeconds(Length(which));
            if (m_Controller != null)
                m_Controller.SetState(next);
        }

        IEnumerator PlayThenAdvance(Clip which)
        {
            Play(which, WrapMode.Once);
            yield return GameClock.Current.WaitSeconds(Length(which));
            bool acting = GameSession.Instance.GameMode != GameModeEnum.TwoDevices || m_Flow == null || m_Flow.IsLocalTurn();
            if (acting && m_Flow != null)
                m_Flow.AdvanceGameState();
        }

        float Length(Clip which)
        {
            AnimationState clip = m_States[(int)which];
            return clip == null ? 0.0f : clip.length;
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
            StartRoutine(CrossFadeRoutine());
            if (target == null)
                return;
            target.blendMode = AnimationBlendMode.Blend;
            target.speed = 0.0f;
        }
    }
}
