// A running discipline's sounds: footsteps as the athlete progresses (not in the laps), the start
// and finish voices of the current athlete (A or B by its flag) and the faded finish crowd. The
// two own sources join the base's list before the base's start sets the volumes. A discipline
// names its traits and controller. Main thread only.
using System;
using Common.InGame;
using OrvikEngine;

public abstract class RunningAudio<TState> : AudioManagerBase, IRunningAudio<TState> where TState : struct
{
    public const float CrowdHoldSeconds = 2.0f;

    public IGameFlow flow;
    public IRunningController<TState> controller;
    public AudioSource stepSource;
    public AudioSource crowdSource;
    public AudioClip stepClipA;
    public AudioClip stepClipB;
    public AudioClip extraClipA;
    public AudioClip extraClipB;
    public AudioClip finishCrowdClip;
    public AudioClip startVoiceA;
    public AudioClip finishVoiceA;
    public AudioClip startVoiceB;
    public AudioClip finishVoiceB;

    public Footsteps footsteps = new Footsteps(() => EngineRandom());

    protected abstract RunningTraits Traits { get; }
    protected abstract IRunningController<TState> FindController();

    static float EngineRandom()
    {
        return OrvikEngine.Random.value;
    }

    public override void Start()
    {
        flow = SceneLocator.FindGameFlow();
        controller = FindController();
        stepSource = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
        stepSource.playOnAwake = false;
        crowdSource = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
        crowdSource.playOnAwake = false;
        CreateSources();
        if (flow != null)
            flow.GameStateChanged += OnGameStateChanged;
        if (controller != null)
            controller.PlayerStateChanged += OnPlayerStateChanged;
        Sources.Add(stepSource);
        Sources.Add(crowdSource);
        base.Start();
    }

    public override void OnGameStateChanged(GameState state)
    {
        if (state == GameState.InAction)
            footsteps.Reset();
        base.OnGameStateChanged(state);
    }

    public void OnAthleteProgress(float progress, TState state)
    {
        if (Traits.HasFootsteps)
            footsteps.Advance(progress, Convert.ToInt32(state), PlayStep);
    }

    void PlayStep(int clip)
    {
        PlayOnStepSource(clip == Footsteps.StepB ? stepClipB : stepClipA);
    }

    public void OnPlayerStateChanged(TState athleteState)
    {
        switch (Convert.ToInt32(athleteState))
        {
        case 7:
            PlayOnStepSource(VoiceA() ? finishVoiceA : finishVoiceB);
            PlayFaded(crowdSource, finishCrowdClip, CrowdHoldSeconds);
            break;
        case 3:
            PlayOnStepSource(VoiceA() ? startVoiceA : startVoiceB);
            break;
        }
    }

    protected static bool VoiceA()
    {
        return GameSession.Instance.CurrentAthleteFlag();
    }

    protected internal virtual void PlayOnStepSource(AudioClip clip)
    {
        if (stepSource != null && clip != null)
            stepSource.PlayOneShot(clip);
    }

    protected internal virtual void PlayFaded(AudioSource source, AudioClip clip, float holdSeconds)
    {
        if (source != null && clip != null)
            StartCoroutine(FadeEffect(source, clip, holdSeconds));
    }
}
