// A throw's sounds: four sources of its own (two for effects, one for the voice, one for the
// crowd), reset at each action's start, and the crowd's faded reactions. Each throw says which
// of its sources pause with the game, what resets, and hears its own controller. Main thread only.
using Common.InGame;
using OrvikEngine;

public abstract class ThrowAudio : AudioManagerBase
{
    public const float CrowdFadeSeconds = 2.0f;

    AudioSource m_Effects;
    AudioSource m_SecondEffects;
    AudioSource m_Voice;
    AudioSource m_Crowd;
    IGameFlow m_Flow;

    protected AudioSource Effects { get { return m_Effects; } }
    protected AudioSource SecondEffects { get { return m_SecondEffects; } }
    protected AudioSource Voice { get { return m_Voice; } }
    protected AudioSource Crowd { get { return m_Crowd; } }

    public override void Start()
    {
        m_Effects = AddSource();
        m_SecondEffects = AddSource();
        m_Voice = AddSource();
        m_Crowd = AddSource();
        CreateSources();
        m_Flow = SceneLocator.FindGameFlow();
        if (m_Flow != null)
            m_Flow.GameStateChanged += OnGameStateChanged;
        HearController(true);
        AddManagedSources();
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

    // Subscribes to the discipline's controller (or lets go of it).
    protected abstract void HearController(bool hear);
    // Puts the sources that pause with the game and follow the volumes in Sources, in order.
    protected abstract void AddManagedSources();
    // Forgets what the last attempt played.
    protected abstract void ResetAttempt();

    public override void OnGameStateChanged(GameState state)
    {
        if (state == GameState.InAction)
            ResetAttempt();
        base.OnGameStateChanged(state);
    }

    // Which of the two sets of voices the current athlete has.
    protected static bool First()
    {
        return GameSession.Instance.CurrentAthleteFlag();
    }

    protected void FadeCrowd(AudioClip clip)
    {
        StartCoroutine(FadeEffect(m_Crowd, clip, CrowdFadeSeconds));
    }

    protected void PlayOn(AudioSource source, AudioClip clip)
    {
        if (source == null || clip == null)
            return;
        source.PlayOneShot(clip, EffectsVolume());
    }
}
