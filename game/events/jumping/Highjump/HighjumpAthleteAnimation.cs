// The spawned high jump athlete's clips, posed by the controller's progress rather than played,
// and blended into each other as the athlete's state changes. The set clip plays; when it ends
// the athlete starts the run-up. Main thread only.
using System.Collections;
using OrvikEngine;

namespace HighjumpEvent
{
    public class HighjumpAthleteAnimation : AthleteAnimationBase, IHighjumpAthleteView
    {
        public const string CrossFadeRoutineName = "CrossFadeRoutine";

        public IHighjumpController controller;
        AnimationState m_Set, m_RunUp, m_TakeOff, m_Rise, m_Clearance, m_Descent, m_Landing, m_Cleared, m_Knocked,
            m_Balk, m_RunOut, m_Idle;

        public void Start()
        {
            Animation clips = animation;
            if (clips != null)
            {
                string[] names = ContentNames.HighJumpClips;
                m_Set = clips[names[0]];
                m_RunUp = clips[names[1]];
                m_TakeOff = clips[names[2]];
                m_Rise = clips[names[3]];
                m_Clearance = clips[names[4]];
                m_Descent = clips[names[5]];
                m_Landing = clips[names[6]];
                m_Cleared = clips[names[7]];
                m_Knocked = clips[names[8]];
                m_Balk = clips[names[9]];
                m_RunOut = clips[names[10]];
                m_Idle = clips[ContentNames.IdleClip];
            }
            controller = HighjumpLocator.FindController();
            if (controller != null)
                controller.PlayerStateChanged += OnPlayerStateChanged;
        }

        public void Detach()
        {
            if (controller != null)
                controller.PlayerStateChanged -= OnPlayerStateChanged;
        }

        public void PlayIdle()
        {
            if (m_Idle == null || animation == null)
                return;
            m_Idle.wrapMode = WrapMode.Loop;
            animation.Play(ContentNames.IdleClip);
        }

        public void ShowPhase(PlayerStateEnum state, float progress)
        {
            AnimationState clip = StateClip(state);
            if (clip != null)
                clip.normalizedTime = progress;
        }

        AnimationState StateClip(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.RunUp: return m_RunUp;
            case PlayerStateEnum.TakeOff: return m_TakeOff;
            case PlayerStateEnum.Rise: return m_Rise;
            case PlayerStateEnum.Balk: return m_Balk;
            case PlayerStateEnum.Clearance: return m_Clearance;
            case PlayerStateEnum.Descent: return m_Descent;
            case PlayerStateEnum.Landing: return m_Landing;
            case PlayerStateEnum.Cleared: return m_Cleared;
            case PlayerStateEnum.Knocked: return m_Knocked;
            case PlayerStateEnum.RunOut: return m_RunOut;
            default: return null;
            }
        }

        void CrossFade(AnimationState from, AnimationState to)
        {
            SetCrossFade(from, to);
            GameClock.Current.StartRoutine(this, CrossFadeRoutine());
            Posed(to);
        }

        // A clip the controller poses: blended, standing still.
        static void Posed(AnimationState state)
        {
            if (state == null)
                return;
            state.blendMode = AnimationBlendMode.Blend;
            state.speed = 0.0f;
        }

        internal void OnPlayerStateChanged(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.GetSet:
                if (m_Set != null && animation != null)
                {
                    animation.Play(ContentNames.HighJumpClips[0]);
                    GameClock.Current.StartRoutine(this, AfterAnimation(m_Set.length));
                }
                else if (controller != null)
                {
                    // Without a set clip the run-up starts at once.
                    controller.SetState(PlayerStateEnum.RunUp);
                }
                break;
            case PlayerStateEnum.RunUp:
                if (m_RunUp != null)
                {
                    m_RunUp.enabled = true;
                    m_RunUp.weight = 1.0f;
                    m_RunUp.speed = 0.0f;
                }
                break;
            case PlayerStateEnum.TakeOff:
                if (FadeTo != null && FadeTo == m_RunOut)
                {
                    StopCoroutine(CrossFadeRoutineName);
                    if (FadeFrom != null)
                    {
                        FadeFrom.weight = 0.0f;
                        FadeFrom.enabled = false;
                    }
                    if (m_RunOut != null)
                        m_RunOut.weight = 1.0f;
                    CrossFade(m_RunOut, m_TakeOff);
                }
                else
                {
                    CrossFade(m_RunUp, m_TakeOff);
                }
                break;
            case PlayerStateEnum.Rise:
                CrossFade(m_TakeOff, m_Rise);
                if (m_TakeOff != null)
                    m_TakeOff.speed = 0.0f;
                break;
            case PlayerStateEnum.Balk:
                if (m_RunUp != null)
                    m_RunUp.weight = 0.0f;
                if (m_Balk != null)
                {
                    m_Balk.enabled = true;
                    m_Balk.weight = 1.0f;
                }
                Posed(m_Balk);
                break;
            case PlayerStateEnum.Clearance:
                CrossFade(m_Rise, m_Clearance);
                break;
            case PlayerStateEnum.Descent:
                CrossFade(m_Clearance, m_Descent);
                break;
            case PlayerStateEnum.Landing:
                CrossFade(m_Descent, m_Landing);
                break;
            case PlayerStateEnum.Cleared:
                CrossFade(m_Landing, m_Cleared);
                break;
            case PlayerStateEnum.Knocked:
                CrossFade(m_Landing, m_Knocked);
                break;
            case PlayerStateEnum.RunOut:
                // Started by name, so that a take-off in the run-out can stop it.
                SetCrossFade(m_RunUp, m_RunOut);
                StartCoroutine(CrossFadeRoutineName);
                if (m_RunOut != null)
                    m_RunOut.enabled = true;
                Posed(m_RunOut);
                break;
            }
        }

        IEnumerator AfterAnimation(float seconds)
        {
            yield return GameClock.Current.WaitSeconds(seconds);
            if (controller != null)
                controller.SetState(PlayerStateEnum.RunUp);
        }
    }
}
