// The base of every discipline's audio component: a looping music source and an effects source,
// volumes that follow the game settings, pause and resume of every managed source with the game,
// a faded music switch at the presentation and the first attempt, and a fade-in, hold, fade-out
// routine for single effect clips. Main thread only; the fades are engine coroutines.
using System.Collections;
using System.Collections.Generic;
using Common.InGame;
using OrvikEngine;

public class AudioManagerBase : GameBehaviour, IEventAudio
{
    // Started and stopped by this name, so a new switch replaces a running one.
    public const string MusicRoutineName = "MusicSwitchRoutine";

    // Volume change per second of the music fades (about 0.67 s from full volume).
    const float MusicFadeRate = 1.5f;
    const float EffectFadeInRate = 1.0f;
    const float EffectFadeOutRate = 0.5f;

    public AudioSource MusicSource;
    public List<AudioSource> Sources = new List<AudioSource>();
    public AudioClip PresentationMusic;
    public AudioClip AttemptMusic;
    public AudioClip NextMusic;
    public AudioSource EffectsSource;
    public AudioClip EffectClip;
    public List<AudioSource> PausedSources = new List<AudioSource>();

    bool m_FollowsSettings;

    // Adds the base's two sources; disciplines call it after creating their own.
    public void CreateSources()
    {
        MusicSource = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
        MusicSource.loop = true;
        MusicSource.playOnAwake = false;
        EffectsSource = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
        EffectsSource.loop = false;
        EffectsSource.playOnAwake = false;
        Sources.Add(MusicSource);
        Sources.Add(EffectsSource);
        PausedChanged += OnPausedChanged;
    }

    // The engine's start message.
    public virtual void Start()
    {
        ApplyVolumes();
        if (m_FollowsSettings)
            return;
        // Subscribed once: a second start must not double the handlers of the lasting settings.
        m_FollowsSettings = true;
        GameSettings.Instance.MusicEnabledChanged += OnMusicEnabledChanged;
        GameSettings.Instance.EffectsEnabledChanged += OnEffectsEnabledChanged;
    }

    // The settings outlive the scene; without this a destroyed component would stay subscribed.
    public virtual void OnDestroy()
    {
        if (!m_FollowsSettings)
            return;
        m_FollowsSettings = false;
        GameSettings.Instance.MusicEnabledChanged -= OnMusicEnabledChanged;
        GameSettings.Instance.EffectsEnabledChanged -= OnEffectsEnabledChanged;
    }

    public float EffectsVolume()
    {
        GameSettings settings = GameSettings.Instance;
        return settings.EffectsEnabled ? settings.EffectsVolume : 0f;
    }

    public float MusicVolume()
    {
        GameSettings settings = GameSettings.Instance;
        return settings.MusicEnabled ? settings.MusicVolume : 0f;
    }

    public virtual void PlayEffect()
    {
        GameSettings settings = GameSettings.Instance;
        if (settings.EffectsEnabled && EffectsSource != null)
            EffectsSource.PlayOneShot(EffectClip, settings.EffectsVolume);
    }

    public void OnPausedChanged(bool paused)
    {
        if (paused)
        {
            foreach (AudioSource source in Sources)
            {
                if (source != null && source.isPlaying)
                {
                    source.Pause();
                    PausedSources.Add(source);
                }
            }
            return;
        }
        foreach (AudioSource source in PausedSources)
        {
            if (source != null)
                source.Play();
        }
        PausedSources.Clear();
    }

    public void OnEffectsEnabledChanged(bool enabled)
    {
        float volume = EffectsVolume();
        foreach (AudioSource source in Sources)
        {
            if (source != null && source != MusicSource)
                source.volume = volume;
        }
    }

    public void OnMusicEnabledChanged(bool enabled)
    {
        if (MusicSource != null)
            MusicSource.volume = MusicVolume();
    }

    public virtual void OnGameStateChanged(GameState state)
    {
        if (state == GameState.Presentation)
        {
            SwitchMusic(PresentationMusic);
        }
        else if (state == GameState.AttemptStart)
        {
            if (MusicSource == null || MusicSource.clip != AttemptMusic)
                SwitchMusic(AttemptMusic);
        }
    }

    public IEnumerator FadeEffect(AudioSource source, AudioClip clip, float holdSeconds)
    {
        return EffectFadeRoutine(source, clip, holdSeconds);
    }

    void SwitchMusic(AudioClip clip)
    {
        StopCoroutine(MusicRoutineName);
        NextMusic = clip;
        StartCoroutine(MusicRoutineName);
    }

    void ApplyVolumes()
    {
        float effects = EffectsVolume();
        foreach (AudioSource source in Sources)
        {
            if (source != null)
                source.volume = effects;
        }
        if (MusicSource != null)
            MusicSource.volume = MusicVolume();
    }

    // Started by name; takes its clip from NextMusic when it starts.
    IEnumerator MusicSwitchRoutine()
    {
        AudioClip clip = NextMusic;
        if (MusicSource == null)
            yield break;
        while (MusicSource.volume > 0f)
        {
            MusicSource.volume -= MusicFadeRate * Time.deltaTime;
            yield return new WaitForEndOfFrame();
        }
        MusicSource.Stop();
        MusicSource.clip = clip;
        MusicSource.Play();
        while (MusicSource.volume < MusicVolume())
        {
            MusicSource.volume += MusicFadeRate * Time.deltaTime;
            yield return new WaitForEndOfFrame();
        }
    }

    IEnumerator EffectFadeRoutine(AudioSource source, AudioClip clip, float holdSeconds)
    {
        source.volume = 0f;
        source.clip = clip;
        source.Play();
        while (source.volume < EffectsVolume())
        {
            source.volume += EffectFadeInRate * Time.deltaTime;
            yield return new WaitForEndOfFrame();
        }
        yield return new WaitForSeconds(holdSeconds);
        // Not stopped: the clip plays on silently until it ends.
        while (source.volume > 0f)
        {
            source.volume -= EffectFadeOutRate * Time.deltaTime;
            yield return new WaitForEndOfFrame();
        }
    }
}
