// The long jump's sounds: set-off and run-up steps by the athlete's progress, at most one a frame
// and each once an attempt; the take-off and the athlete's voice in the flight (not on its first
// frame), the early take-off and the run-through with the void crowd, each once an attempt; the
// landing with its voice and crowd. Unset clips play nothing. Main thread only.
using System.Collections;
using Common.InGame;
using OrvikEngine;

namespace LongjumpEvent
{
    public class LongjumpAudio : AudioManagerBase, ILongjumpAudio
    {
        static readonly float[] s_SetOffSteps = { 0.6f, 0.75f, 0.96f };
        static readonly float[] s_RunUpSteps = { 0.05f, 0.14f, 0.23f, 0.32f, 0.41f, 0.50f, 0.59f, 0.68f, 0.77f, 0.86f, 0.95f };
        public const float CrowdHoldSeconds = 2.0f;
        const string kLandingLog = "Longjump: landed";

        public IGameFlow flow;
        public ILongjumpController controller;
        public AudioSource effectsSource, voiceSource, crowdSource;
        public AudioClip stepClipA, stepClipB, takeOffClip, landingClip, landingCrowdClip, voidCrowdClip, runThroughClip;
        public AudioClip landedVoiceA, landedVoiceB, flightVoiceA, flightVoiceB, runThroughVoiceA, runThroughVoiceB,
            earlyVoiceA, earlyVoiceB;
        public int setOffSteps, runUpSteps, earlySounds, flightSounds;
        public bool runThroughPlayed;

        public override void Start()
        {
            flow = SceneLocator.FindGameFlow();
            controller = LongjumpLocator.FindController();
            effectsSource = AddSource();
            voiceSource = AddSource();
            crowdSource = AddSource();
            effectsSource.loop = false;
            voiceSource.loop = false;
            CreateSources();
            if (flow != null)
                flow.GameStateChanged += OnGameStateChanged;
            if (controller != null)
                controller.PlayerStateChanged += OnPlayerStateChanged;
            Sources.Add(effectsSource);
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

        AudioSource AddSource()
        {
            AudioSource source = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
            source.playOnAwake = false;
            return source;
        }

        // Plays the clip once on the source; nothing without either.
        protected virtual void Play(AudioSource source, AudioClip clip)
        {
            if (source != null && clip != null)
                source.PlayOneShot(clip);
        }

        protected virtual void PlayFaded(AudioSource source, AudioClip clip, float holdSeconds)
        {
            if (source != null && clip != null)
                GameClock.Current.StartRoutine(this, FadeEffect(source, clip, holdSeconds));
        }

        static bool VoiceA()
        {
            return GameSession.Instance.CurrentAthleteFlag();
        }

        public override void OnGameStateChanged(GameState state)
        {
            if (state == GameState.InAction)
            {
                setOffSteps = 0;
                runUpSteps = 0;
                earlySounds = 0;
                flightSounds = 0;
                runThroughPlayed = false;
            }
            base.OnGameStateChanged(state);
        }

        public void UpdateSounds(float progress, PlayerStateEnum state)
        {
            switch (state)
            {
            case PlayerStateEnum.SetOff:
                if (setOffSteps < s_SetOffSteps.Length && progress > s_SetOffSteps[setOffSteps])
                {
                    Play(effectsSource, setOffSteps == 1 ? stepClipB : stepClipA);
                    ++setOffSteps;
                }
                break;
            case PlayerStateEnum.RunUp:
                if (runUpSteps < s_RunUpSteps.Length && progress > s_RunUpSteps[runUpSteps])
                {
                    Play(effectsSource, runUpSteps % 2 == 0 ? stepClipB : stepClipA);
                    ++runUpSteps;
                }
                break;
            case PlayerStateEnum.Flight:
                if (flightSounds == 0 && progress > 0.0f)
                {
                    Play(effectsSource, takeOffClip);
                    Play(voiceSource, VoiceA() ? flightVoiceA : flightVoiceB);
                    ++flightSounds;
                }
                break;
            case PlayerStateEnum.EarlyTakeOff:
                if (earlySounds == 0)
                {
                    Play(effectsSource, takeOffClip);
                    Play(voiceSource, VoiceA() ? earlyVoiceA : earlyVoiceB);
                    PlayFaded(crowdSource, voidCrowdClip, CrowdHoldSeconds);
                    ++earlySounds;
                }
                break;
            case PlayerStateEnum.RunThrough:
                if (!runThroughPlayed)
                {
                    runThroughPlayed = true;
                    Play(effectsSource, runThroughClip);
                    Play(voiceSource, VoiceA() ? runThroughVoiceA : runThroughVoiceB);
                    PlayFaded(crowdSource, voidCrowdClip, CrowdHoldSeconds);
                }
                break;
            }
        }

        internal void OnPlayerStateChanged(PlayerStateEnum state)
        {
            if (state != PlayerStateEnum.Landed)
                return;
            GameLog.Print(kLandingLog);
            Play(effectsSource, landingClip);
            Play(voiceSource, VoiceA() ? landedVoiceA : landedVoiceB);
            PlayFaded(crowdSource, landingCrowdClip, CrowdHoldSeconds);
        }
    }
}
