// A spin throw's sounds: the grunts and whooshes of the turn, the release, the landing, and the
// voices and the crowd after a valid throw or a foul. Each voice comes in two sets, chosen by the
// athlete. A foul's voice plays twice: on the state change and from the next frame's cue. Each
// discipline passes its controller's states on by number. Main thread only.
using Common.InGame;
using OrvikEngine;

public abstract class SpinThrowAudio : AudioManagerBase
{
    public const float CrowdFadeSeconds = 2.0f;

    public static readonly float[] SpinPoints = { 0.33f, 0.51f, 0.711f, 0.75f, 0.829f, 0.901f };
    public static readonly ThrowCue[] SpinCues =
    {
        ThrowCue.Grunt, ThrowCue.Grunt, ThrowCue.Whoosh1, ThrowCue.Whoosh2, ThrowCue.Whoosh1, ThrowCue.Whoosh2,
    };

    public AudioClip Whoosh1;
    public AudioClip Whoosh2;
    public AudioClip ReleaseEffect1;
    public AudioClip ReleaseEffect2;
    public AudioClip Landing;
    public AudioClip GruntA;
    public AudioClip GruntB;
    public AudioClip ShoutA;
    public AudioClip ShoutB;
    public AudioClip CelebrationA;
    public AudioClip CelebrationB;
    public AudioClip FoulVoiceA;
    public AudioClip FoulVoiceB;
    public AudioClip CrowdCheer;
    public AudioClip CrowdGroan;

    readonly SpinSoundCues m_Cues = new SpinSoundCues(SpinPoints, SpinCues);
    AudioSource m_EffectsA;
    AudioSource m_EffectsB;
    AudioSource m_Voice;
    AudioSource m_Crowd;
    IGameFlow m_Flow;

    public SpinSoundCues Cues { get { return m_Cues; } }

    public override void Start()
    {
        m_EffectsA = AddSource();
        m_EffectsB = AddSource();
        m_Voice = AddSource();
        m_Crowd = AddSource();
        CreateSources();
        m_Flow = SceneLocator.FindGameFlow();
        if (m_Flow != null)
            m_Flow.GameStateChanged += OnGameStateChanged;
        HearController(true);
        Sources.Add(m_EffectsA);
        Sources.Add(m_Crowd);
        base.Start();
    }

    public override void OnDestroy()
    {
        if (m_Flow != null)
            m_Flow.GameStateChanged -= OnGameStateChanged;
        HearController(false);
        base.OnDestroy();
    }

    AudioSource AddSource()
    {
        AudioSource source = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
        source.playOnAwake = false;
        return source;
    }

    public override void OnGameStateChanged(GameState state)
    {
        if (state == GameState.InAction)
            m_Cues.Reset();
        base.OnGameStateChanged(state);
    }

    // Subscribes to the discipline's controller (or lets go of it), which calls OnAthleteState.
    protected abstract void HearController(bool hear);
    // Before the landing's sound; the shot put logs a line there.
    protected virtual void BeforeLanding()
    {
    }

    public static ThrowSoundState SoundState(int state)
    {
        switch (state)
        {
        case ThrowStates.Spin: return ThrowSoundState.Spin;
        case ThrowStates.Release: return ThrowSoundState.Release;
        case ThrowStates.Foul: return ThrowSoundState.Foul;
        case ThrowStates.Landed: return ThrowSoundState.Landed;
        }
        return ThrowSoundState.Other;
    }

    // Once a frame, from the controller.
    protected void UpdateSoundsFor(float progress, int state)
    {
        bool first = GameSession.Instance.CurrentAthleteFlag();
        switch (m_Cues.Next(SoundState(state), progress))
        {
        case ThrowCue.Grunt: PlayOn(m_EffectsA, first ? GruntA : GruntB); break;
        case ThrowCue.Whoosh1: PlayOn(m_EffectsA, Whoosh1); break;
        case ThrowCue.Whoosh2: PlayOn(m_EffectsA, Whoosh2); break;
        case ThrowCue.Release:
            PlayOn(m_EffectsA, ReleaseEffect1);
            PlayOn(m_EffectsB, ReleaseEffect2);
            PlayOn(m_Voice, first ? ShoutA : ShoutB);
            break;
        case ThrowCue.Foul: PlayOn(m_Voice, first ? FoulVoiceA : FoulVoiceB); break;
        case ThrowCue.Landing:
            BeforeLanding();
            PlayOn(m_EffectsA, Landing);
            break;
        }
    }

    protected void OnAthleteState(int state)
    {
        bool first = GameSession.Instance.CurrentAthleteFlag();
        if (state == ThrowStates.ValidThrow)
        {
            PlayOn(m_EffectsA, first ? CelebrationA : CelebrationB);
            StartCoroutine(FadeEffect(m_Crowd, CrowdCheer, CrowdFadeSeconds));
        }
        else if (state == ThrowStates.Foul)
        {
            PlayOn(m_EffectsA, first ? FoulVoiceA : FoulVoiceB);
            StartCoroutine(FadeEffect(m_Crowd, CrowdGroan, CrowdFadeSeconds));
        }
    }

    void PlayOn(AudioSource source, AudioClip clip)
    {
        if (source == null || clip == null)
            return;
        source.PlayOneShot(clip, EffectsVolume());
    }
}
