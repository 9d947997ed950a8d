// The preferences store over the engine's user preferences (OrvikEngine.PlayerPrefs).
// Main thread only.
using OrvikEngine;

public class PlayerPrefsStore : IPreferences
{
    public bool HasKey(string key)
    {
        return PlayerPrefs.HasKey(key);
    }

    public void DeleteKey(string key)
    {
        PlayerPrefs.DeleteKey(key);
    }

    public int GetInt(string key)
    {
        return PlayerPrefs.GetInt(key);
    }

    public float GetFloat(string key)
    {
        return PlayerPrefs.GetFloat(key);
    }

    public string GetString(string key)
    {
        return PlayerPrefs.GetString(key) ?? "";
    }

    public void SetInt(string key, int value)
    {
        PlayerPrefs.SetInt(key, value);
    }

    public void SetFloat(string key, float value)
    {
        PlayerPrefs.SetFloat(key, value);
    }

    public void SetString(string key, string value)
    {
        PlayerPrefs.SetString(key, value ?? "");
    }
}
