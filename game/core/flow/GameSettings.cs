// The audio and instruction settings, kept in the user preferences. One instance for the whole
// run; the preferences are read once per run however often Load is called. Main thread only.
using System;

public class GameSettings
{
    public const string EffectsEnabledKey = "Settings.EffectsEnabled";
    public const string EffectsVolumeKey = "Settings.EffectsVolume";
    public const string MusicEnabledKey = "Settings.MusicEnabled";
    public const string MusicVolumeKey = "Settings.MusicVolume";
    public const string ShowInstructionsKey = "Settings.ShowInstructions";

    static readonly ProcessWide<GameSettings> s_Instance = new ProcessWide<GameSettings>(() => new GameSettings());

    float m_EffectsVolume = 1.0f;
    bool m_EffectsEnabled = true;
    float m_MusicVolume = 1.0f;
    bool m_MusicEnabled = true;
    bool m_ShowInstructions = true;
    bool m_Loaded;

    public event Action<bool> EffectsEnabledChanged;
    public event Action<bool> MusicEnabledChanged;
    public event Action<float> MusicVolumeChanged;

    public static GameSettings Instance
    {
        get { return s_Instance.Current; }
    }

    public static void Load()
    {
        Instance.LoadFromPrefs();
    }

    public static void Save()
    {
        Instance.SaveToPrefs();
    }

    public float EffectsVolume { get { return m_EffectsVolume; } }
    public bool EffectsEnabled { get { return m_EffectsEnabled; } }
    public float MusicVolume { get { return m_MusicVolume; } }
    public bool MusicEnabled { get { return m_MusicEnabled; } }

    // When false the disciplines hide their instruction pictures.
    public bool ShowInstructions
    {
        get { return m_ShowInstructions; }
        set { m_ShowInstructions = value; }
    }

    public void SetEffectsVolume(float volume)
    {
        m_EffectsVolume = volume;
    }

    public void SetEffectsEnabled(bool enabled)
    {
        if (enabled == m_EffectsEnabled)
            return;
        m_EffectsEnabled = enabled;
        Action<bool> handler = EffectsEnabledChanged;
        if (handler != null)
            handler(enabled);
    }

    public void SetMusicEnabled(bool enabled)
    {
        if (enabled == m_MusicEnabled)
            return;
        m_MusicEnabled = enabled;
        Action<bool> handler = MusicEnabledChanged;
        if (handler != null)
            handler(enabled);
    }

    public void SetMusicVolume(float volume)
    {
        if (volume == m_MusicVolume)
            return;
        m_MusicVolume = volume;
        Action<float> handler = MusicVolumeChanged;
        if (handler != null)
            handler(volume);
    }

    public void LoadFromPrefs()
    {
        if (m_Loaded)
            return;
        IPreferences store = Preferences.Store;
        if (store.HasKey(EffectsEnabledKey))
            SetEffectsEnabled(PrefsConvert.IntToBool(store.GetInt(EffectsEnabledKey)));
        if (store.HasKey(EffectsVolumeKey))
            m_EffectsVolume = store.GetFloat(EffectsVolumeKey);
        if (store.HasKey(MusicEnabledKey))
            SetMusicEnabled(PrefsConvert.IntToBool(store.GetInt(MusicEnabledKey)));
        if (store.HasKey(MusicVolumeKey))
            SetMusicVolume(store.GetFloat(MusicVolumeKey));
        if (store.HasKey(ShowInstructionsKey))
            m_ShowInstructions = PrefsConvert.IntToBool(store.GetInt(ShowInstructionsKey));
        m_Loaded = true;
    }

    public void SaveToPrefs()
    {
        IPreferences store = Preferences.Store;
        store.SetInt(EffectsEnabledKey, PrefsConvert.BoolToInt(m_EffectsEnabled));
        store.SetFloat(EffectsVolumeKey, m_EffectsVolume);
        store.SetInt(MusicEnabledKey, PrefsConvert.BoolToInt(m_MusicEnabled));
        store.SetFloat(MusicVolumeKey, m_MusicVolume);
        store.SetInt(ShowInstructionsKey, PrefsConvert.BoolToInt(m_ShowInstructions));
    }

    // Fresh settings, not yet loaded (tests).
    internal static void ResetForTests()
    {
        s_Instance.Current = null;
    }
}
