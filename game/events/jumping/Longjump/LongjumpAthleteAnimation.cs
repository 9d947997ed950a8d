// The spawned long jump athlete's clips: the set-off, run-up and flight clips posed by the
// controller's progress, and the closing clips of an attempt, after which the acting device moves
// the flow on: the landing and the get-up after a landing, the early take-off or the run-through
// clip after a void attempt. Main thread only.
using System.Collections;
using Common.InGame;
using OrvikEngine;

namespace LongjumpEvent
{
    public class LongjumpAthleteAnimation : AthleteAnimationBase, ILongjumpAthleteView
    {
        // ContentNames.LongJumpClips' order.
        public const int SetClip = 0, RunClip = 1, FlightClip = 2, GetUpClip = 3, SpareClip = 4, EarlyClip = 5,
                         SetOffClip = 6, LandingClip = 7, RunThroughClip = 8;

        public ILongjumpController controller;
        public IGameFlow flow;
        protected AnimationState[] clips = new AnimationState[9];
        protected AnimationState idle;
        bool m_Subscribed;

        public void Start()
        {
            LookUpClips();
            controller = LongjumpLocator.FindController();
            flow = SceneLocator.FindGameFlow();
            if (flow != null)
                flow.GameStateChanged += OnGameStateChanged;
            if (controller != null)
                controller.PlayerStateChanged += OnPlayerStateChanged;
            PausedChanged += OnPausedChanged;
            m_Subscribed = true;
        }

        protected virtual void LookUpClips()
        {
            Animation own = animation;
            if (own == null)
                return;
            for (int i = 0; i < clips.Length; ++i)
                clips[i] = own[ContentNames.LongJumpClips[i]];
            idle = own[ContentNames.IdleClip];
        }

        public void Detach()
        {
            if (!m_Subscribed)
                return;
            m_Subscribed = false;
            if (flow != null)
                flow.GameStateChanged -= OnGameStateChanged;
            if (controller != null)
                controller.PlayerStateChanged -= OnPlayerStateChanged;
            PausedChanged -= OnPausedChanged;
        }

        public void OnDestroy()
        {
            Detach();
        }

        public void PlayIdle()
        {
            if (idle == null || animation == null)
                return;
            idle.wrapMode = WrapMode.Loop;
            animation.Play(ContentNames.IdleClip);
        }

        AnimationState StateClip(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.SetOff: return clips[SetOffClip];
            case PlayerStateEnum.RunUp: return clips[RunClip];
            case PlayerStateEnum.Flight: return clips[FlightClip];
            default: throw new System.ArgumentException("The long jump poses no clip in the state " + state);
            }
        }

        public void ShowPhase(PlayerStateEnum state, float phase)
        {
            AnimationState clip = StateClip(state);
            if (clip != null)
                clip.normalizedTime = phase % 1.0f;
        }

        // Plays the clip once from its start and returns its length; 0 without it.
        protected virtual float PlayOnce(int clip)
        {
            AnimationState state = clips[clip];
            if (state == null || animation == null)
                return 0.0f;
            state.wrapMode = WrapMode.Once;
            animation.Play(ContentNames.LongJumpClips[clip]);
            return state.length;
        }

        internal void OnGameStateChanged(GameState state)
        {
            if (state == GameState.GetReady)
                PlayOnce(SetClip);
        }

        void OnPausedChanged(bool paused)
        {
            float speed = paused ? 0.0f : 1.0f;
            if (idle != null)
                idle.speed = speed;
            foreach (int i in new[] { SetClip, GetUpClip, SpareClip, EarlyClip, LandingClip, RunThroughClip })
            {
                if (clips[i] != null)
                    clips[i].speed = speed;
            }
        }

        // A clip the controller poses: blended, standing still.
        static void Posed(AnimationState state)
        {
            if (state == null)
                return;
            state.blendMode = AnimationBlendMode.Blend;
            state.speed = 0.0f;
        }

        void CrossFade(int from, int to)
        {
            if (clips[from] != null && clips[to] != null)
            {
                SetCrossFade(clips[from], clips[to]);
                GameClock.Current.StartRoutine(this, CrossFadeRoutine());
            }
            Posed(clips[to]);
        }

        internal void OnPlayerStateChanged(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.SetOff:
                CrossFade(SetClip, SetOffClip);
                break;
            case PlayerStateEnum.RunUp:
                if (clips[SetOffClip] != null)
                {
                    clips[SetOffClip].weight = 0.0f;
                    clips[SetOffClip].enabled = false;
                }
                if (clips[RunClip] != null)
                {
                    clips[RunClip].weight = 1.0f;
                    clips[RunClip].enabled = true;
                }
                Posed(clips[RunClip]);
                break;
            case PlayerStateEnum.Flight:
                CrossFade(RunClip, FlightClip);
                break;
            case PlayerStateEnum.Landed:
                GameClock.Current.StartRoutine(this, PlayLanding());
                break;
            case PlayerStateEnum.EarlyTakeOff:
                GameClock.Current.StartRoutine(this, PlayOnceThenAdvance(EarlyClip));
                break;
            case PlayerStateEnum.RunThrough:
                GameClock.Current.StartRoutine(this, PlayOnceThenAdvance(RunThroughClip));
                break;
            }
        }

        // Only the acting device moves the flow on; the watching one follows the peer. A flow that
        // left the attempt meanwhile (a quit) stays where it is.
        void AdvanceWhenActing()
        {
            if (flow == null || flow.CurrentState != GameState.InAction)
                return;
            if (GameSession.Instance.GameMode == GameModeEnum.TwoDevices && !flow.IsLocalTurn())
                return;
            flow.AdvanceGameState();
        }

        IEnumerator PlayOnceThenAdvance(int clip)
        {
            yield return GameClock.Current.WaitSeconds(PlayOnce(clip));
            AdvanceWhenActing();
        }

        IEnumerator PlayLanding()
        {
            yield return GameClock.Current.WaitSeconds(PlayOnce(LandingClip));
            PlayOnce(GetUpClip);
            AdvanceWhenActing();
        }
    }
}
