// The menu's looping music: follows the settings' music switch and volume while subscribed. The
// settings outlive the menu scene, so the controller unsubscribes before leaving it. Main thread
// only.
using OrvikEngine;

public class MenuMusic : MonoBehaviour
{
    public AudioSource source;
    public AudioClip clip;

    bool m_Subscribed;

    public void Start()
    {
        source = (AudioSource)gameObject.AddComponent(typeof(AudioSource));
        source.playOnAwake = false;
        source.loop = true;
        source.clip = clip;
        source.volume = 1f;
        Subscribe();
    }

    public void Subscribe()
    {
        GameSettings settings = GameSettings.Instance;
        if (!m_Subscribed)
        {
            settings.MusicEnabledChanged += OnMusicEnabled;
            settings.MusicVolumeChanged += OnMusicVolume;
            m_Subscribed = true;
        }
        SetVolume(settings.MusicVolume);
        if (settings.MusicEnabled)
            Play();
    }

    public void Unsubscribe()
    {
        GameSettings settings = GameSettings.Instance;
        settings.MusicEnabledChanged -= OnMusicEnabled;
        settings.MusicVolumeChanged -= OnMusicVolume;
        m_Subscribed = false;
    }

    void OnMusicEnabled(bool enabled)
    {
        if (enabled)
            Play();
        else
            Pause();
    }

    void OnMusicVolume(float volume)
    {
        SetVolume(volume);
    }

    // The source's operations; tests record them instead.
    protected internal virtual void Play()
    {
        if (source != null)
            source.Play();
    }

    protected internal virtual void Pause()
    {
        if (source != null)
            source.Pause();
    }

    protected internal virtual void SetVolume(float volume)
    {
        if (source != null)
            source.volume = volume;
    }
}
