// The pole vault's sounds: the steps of the set-off and the run-up by the athlete's progress, at
// most one a frame so that a long frame spreads them over the next ones; the bar hit at most once
// per clip length; the athlete's voice and the crowd at the plant and the attempt's end. Unset
// clips play nothing. Main thread only.
using Common.InGame;
using OrvikEngine;

namespace PolevaultEvent
{
    public class PolevaultAudio : JumpAudio, IPolevaultAudio
    {
        static readonly float[] s_SetOffSteps = { 0.6f, 0.75f, 0.96f };
        static readonly float[] s_RunUpSteps = { 0.05f, 0.14f, 0.23f, 0.32f, 0.41f, 0.5f, 0.59f, 0.68f, 0.77f, 0.86f, 0.95f };
        public const float CrowdHoldSeconds = 2.0f;

        public IPolevaultController controller;
        public AudioSource stepSource, voiceSource, crowdSource;
        public AudioClip stepClipA, stepClipB;
        public AudioClip cheerClip, groanClip;
        public AudioClip clearedVoiceA, plantVoiceA, failVoiceA, clearedVoiceB, plantVoiceB, failVoiceB;
        public int setOffSteps, runUpSteps;

        public override void Start()
        {
            flow = SceneLocator.FindGameFlow();
            controller = PolevaultLocator.FindController();
            stepSource = AddSource();
            voiceSource = AddSource();
            crowdSource = AddSource();
            barSource = AddSource();
            CreateSources();
            if (flow != null)
                flow.GameStateChanged += OnGameStateChanged;
            if (controller != null)
                controller.PlayerStateChanged += OnStateChanged;
            Sources.Add(stepSource);
            Sources.Add(voiceSource);
            Sources.Add(crowdSource);
            Sources.Add(barSource);
            base.Start();
        }

        public override void OnDestroy()
        {
            if (flow != null)
                flow.GameStateChanged -= OnGameStateChanged;
            if (controller != null)
                controller.PlayerStateChanged -= OnStateChanged;
            base.OnDestroy();
        }

        public override void OnGameStateChanged(GameState state)
        {
            if (state == GameState.InAction)
            {
                setOffSteps = 0;
                runUpSteps = 0;
            }
            base.OnGameStateChanged(state);
        }

        public void UpdateSounds(float progress, PlayerStateEnum state)
        {
            if (state == PlayerStateEnum.SetOff)
                Step(s_SetOffSteps, ref setOffSteps, progress, stepClipA, stepClipB);
            else if (state == PlayerStateEnum.RunUp)
                Step(s_RunUpSteps, ref runUpSteps, progress, stepClipB, stepClipA);
        }

        // The next step once its threshold is passed, the two clips in turn.
        void Step(float[] thresholds, ref int count, float progress, AudioClip first, AudioClip second)
        {
            if (count >= thresholds.Length || !(progress > thresholds[count]))
                return;
            Play(stepSource, count % 2 == 0 ? first : second);
            ++count;
        }

        internal void OnStateChanged(PlayerStateEnum state)
        {
            bool a = VoiceA();
            switch (state)
            {
            case PlayerStateEnum.Cleared:
                Play(voiceSource, a ? clearedVoiceA : clearedVoiceB);
                PlayFaded(crowdSource, cheerClip, CrowdHoldSeconds);
                break;
            case PlayerStateEnum.Failed:
            case PlayerStateEnum.RunThrough:
            case PlayerStateEnum.EarlyPlant:
                Play(voiceSource, a ? failVoiceA : failVoiceB);
                PlayFaded(crowdSource, groanClip, CrowdHoldSeconds);
                break;
            case PlayerStateEnum.Swing:
                Play(voiceSource, a ? plantVoiceA : plantVoiceB);
                break;
            }
        }
    }
}
