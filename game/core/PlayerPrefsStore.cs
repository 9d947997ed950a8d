// The preferences store over the engine's user preferences (OrvikEngine.PlayerPrefs). On an
// engine without them, values are kept in memory for the run, after one log line.
// Main thread only.
using System;

public class PlayerPrefsStore : IPreferences
{
    readonly Func<string, bool> m_HasKey;
    readonly Action<string> m_DeleteKey;
    readonly Func<string, int> m_GetInt;
    readonly Func<string, float> m_GetFloat;
    readonly Func<string, string> m_GetString;
    readonly Action<string, int> m_SetInt;
    readonly Action<string, float> m_SetFloat;
    readonly Action<string, string> m_SetString;
    readonly MemoryPreferences m_Fallback;

    public PlayerPrefsStore()
    {
        if (!EngineCalls.HasType("PlayerPrefs"))
        {
            m_Fallback = new MemoryPreferences();
            GameLog.Print("Game: the engine has no user preferences; settings and saved games last only this run");
            return;
        }
        Type text = typeof(string);
        m_HasKey = EngineCalls.BindStatic<Func<string, bool>>("PlayerPrefs", "HasKey", text);
        m_DeleteKey = EngineCalls.BindStatic<Action<string>>("PlayerPrefs", "DeleteKey", text);
        m_GetInt = EngineCalls.BindStatic<Func<string, int>>("PlayerPrefs", "GetInt", text);
        m_GetFloat = EngineCalls.BindStatic<Func<string, float>>("PlayerPrefs", "GetFloat", text);
        m_GetString = EngineCalls.BindStatic<Func<string, string>>("PlayerPrefs", "GetString", text);
        m_SetInt = EngineCalls.BindStatic<Action<string, int>>("PlayerPrefs", "SetInt", text, typeof(int));
        m_SetFloat = EngineCalls.BindStatic<Action<string, float>>("PlayerPrefs", "SetFloat", text, typeof(float));
        m_SetString = EngineCalls.BindStatic<Action<string, string>>("PlayerPrefs", "SetString", text, text);
        if (m_HasKey == null || m_DeleteKey == null || m_GetInt == null || m_GetFloat == null ||
            m_GetString == null || m_SetInt == null || m_SetFloat == null || m_SetString == null)
        {
            m_Fallback = new MemoryPreferences();
            GameLog.Print("Game: no user preferences; settings and saved games last only this run");
        }
    }

    public bool UsesEngine { get { return m_Fallback == null; } }

    public bool HasKey(string key)
    {
        return m_Fallback != null ? m_Fallback.HasKey(key) : m_HasKey(key);
    }

    public void DeleteKey(string key)
    {
        if (m_Fallback != null)
            m_Fallback.DeleteKey(key);
        else
            m_DeleteKey(key);
    }

    public int GetInt(string key)
    {
        return m_Fallback != null ? m_Fallback.GetInt(key) : m_GetInt(key);
    }

    public float GetFloat(string key)
    {
        return m_Fallback != null ? m_Fallback.GetFloat(key) : m_GetFloat(key);
    }

    public string GetString(string key)
    {
        return m_Fallback != null ? m_Fallback.GetString(key) : m_GetString(key) ?? "";
    }

    public void SetInt(string key, int value)
    {
        if (m_Fallback != null)
            m_Fallback.SetInt(key, value);
        else
            m_SetInt(key, value);
    }

    public void SetFloat(string key, float value)
    {
        if (m_Fallback != null)
            m_Fallback.SetFloat(key, value);
        else
            m_SetFloat(key, value);
    }

    public void SetString(string key, string value)
    {
        if (m_Fallback != null)
            m_Fallback.SetString(key, value);
        else
            m_SetString(key, value ?? "");
    }
}
