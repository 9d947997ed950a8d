// The high jump's sounds: the run-up and run-out steps and the take-off and landing by the
// athlete's progress, the bar hit at most once per clip length, voices and the crowd after the
// attempt, and a looped clip replayed back to back through the attempt. A call whose progress
// passed several step thresholds plays every step it passed. A run-out's crowd waits 0.3 s and
// stays silent if the athlete took off meanwhile. Unset clips play nothing. Main thread only.
using System.Collections;
using Common.InGame;
using OrvikEngine;

namespace HighjumpEvent
{
    public class HighjumpAudio : JumpAudio, IHighjumpAudio
    {
        static readonly float[] s_RunUpSteps = { 0.03f, 0.13f, 0.26f, 0.39f, 0.52f, 0.66f, 0.77f, 0.90f, 0.99f };
        const float kRunOutStepB = 0.13f;
        const float kRunOutStepC = 0.2f;
        const float kTakeOffAt = 0.3f;
        const float kLandingAt = 0.8f;
        public const float RunOutCrowdDelay = 0.3f;

        public IHighjumpController controller;
        public AudioSource stepSource, voiceSource, crowdSource;
        public AudioClip stepClipA, stepClipB, stepClipC;
        public AudioClip takeOffClip, landingClip;
        public AudioClip clearedCrowdClip, knockedCrowdClip, balkCrowdClip;
        public AudioClip clearedVoiceA, takeOffVoiceA, failVoiceA, clearedVoiceB, takeOffVoiceB, failVoiceB;
        public AudioClip loopClip;
        public int runUpSteps, runOutSteps, takeOffSteps, descentSteps;
        public bool loopPlaying;

        public override void Start()
        {
            flow = SceneLocator.FindGameFlow();
            controller = HighjumpLocator.FindController();
            barSource = AddSource();
            stepSource = AddSource();
            voiceSource = AddSource();
            crowdSource = AddSource();
            CreateSources();
            if (flow != null)
                flow.GameStateChanged += OnGameStateChanged;
            if (controller != null)
                controller.PlayerStateChanged += OnPlayerStateChanged;
            Sources.Add(barSource);
            Sources.Add(stepSource);
            Sources.Add(voiceSource);
            Sources.Add(crowdSource);
            base.Start();
        }

        public override void OnDestroy()
        {
            if (flow != null)
                flow.GameStateChanged -= OnGameStateChanged;
            if (controller != null)
                controller.PlayerStateChanged -= OnPlayerStateChanged;
            base.OnDestroy();
        }

        public override void OnGameStateChanged(GameState state)
        {
            if (state == GameState.InAction)
            {
                runUpSteps = 0;
                runOutSteps = 0;
                takeOffSteps = 0;
                descentSteps = 0;
            }
            base.OnGameStateChanged(state);
        }

        public void OnAthleteProgress(float progress, PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.RunUp:
                while (runUpSteps < s_RunUpSteps.Length && progress > s_RunUpSteps[runUpSteps])
                {
                    Play(stepSource, runUpSteps % 2 == 0 ? stepClipA : stepClipB);
                    ++runUpSteps;
                }
                break;
            case PlayerStateEnum.RunOut:
                if (runOutSteps == 0 && progress > kRunOutStepB)
                {
                    Play(stepSource, stepClipB);
                    ++runOutSteps;
                }
                if (runOutSteps == 1 && progress > kRunOutStepC)
                {
                    Play(stepSource, stepClipC);
                    ++runOutSteps;
                }
                break;
            case PlayerStateEnum.TakeOff:
                if (takeOffSteps == 0 && progress > kTakeOffAt)
                {
                    Play(stepSource, takeOffClip);
                    Play(voiceSource, VoiceA() ? takeOffVoiceA : takeOffVoiceB);
                    ++takeOffSteps;
                }
                break;
            case PlayerStateEnum.Descent:
                if (descentSteps == 0 && progress > kLandingAt)
                {
                    Play(stepSource, landingClip);
                    ++descentSteps;
                }
                break;
            }
            if (flow != null && flow.CurrentState == GameState.InAction && !loopPlaying && (object)loopClip != null)
            {
                loopPlaying = true;
                Play(EffectsSource, loopClip);
                GameClock.Current.StartRoutine(this, HoldLoopFlag());
            }
        }

        IEnumerator HoldLoopFlag()
        {
            yield return GameClock.Current.WaitSeconds(ClipSeconds(loopClip));
            loopPlaying = false;
        }

        internal void OnPlayerStateChanged(PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.Cleared:
                Play(voiceSource, VoiceA() ? clearedVoiceA : clearedVoiceB);
                PlayFaded(crowdSource, clearedCrowdClip, 2.0f);
                break;
            case PlayerStateEnum.Knocked:
                Play(voiceSource, VoiceA() ? failVoiceA : failVoiceB);
                PlayFaded(crowdSource, knockedCrowdClip, 0.5f);
                break;
            case PlayerStateEnum.Balk:
                PlayFaded(crowdSource, balkCrowdClip, 2.0f);
                Play(stepSource, VoiceA() ? failVoiceA : failVoiceB);
                break;
            case PlayerStateEnum.RunOut:
                GameClock.Current.StartRoutine(this, DelayedCrowd());
                break;
            }
        }

        IEnumerator DelayedCrowd()
        {
            yield return GameClock.Current.WaitSeconds(RunOutCrowdDelay);
            if (controller != null && controller.State == PlayerStateEnum.RunOut)
                PlayFaded(crowdSource, balkCrowdClip, 2.0f);
        }
    }
}
