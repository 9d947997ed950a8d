// A preferences store in memory: the stand-in when the engine has no user preferences, and the
// tests' store. Values of the wrong type read as the defaults, as the engine's store does.
// Main thread only.
using System.Collections.Generic;

public class MemoryPreferences : IPreferences
{
    readonly Dictionary<string, object> m_Values = new Dictionary<string, object>();

    public int Count { get { return m_Values.Count; } }

    // Keys in no particular order (tests).
    public ICollection<string> Keys { get { return m_Values.Keys; } }

    // Counts reads and changes, so that tests can tell what was read and written.
    public int ReadCount { get; set; }
    public int WriteCount { get; set; }

    public bool HasKey(string key)
    {
        ++ReadCount;
        return m_Values.ContainsKey(key);
    }

    public void DeleteKey(string key)
    {
        ++WriteCount;
        m_Values.Remove(key);
    }

    public int GetInt(string key)
    {
        object value = Read(key);
        return value is int ? (int)value : 0;
    }

    public float GetFloat(string key)
    {
        object value = Read(key);
        return value is float ? (float)value : 0.0f;
    }

    public string GetString(string key)
    {
        string value = Read(key) as string;
        return value ?? "";
    }

    public void SetInt(string key, int value)
    {
        ++WriteCount;
        m_Values[key] = value;
    }

    public void SetFloat(string key, float value)
    {
        ++WriteCount;
        m_Values[key] = value;
    }

    public void SetString(string key, string value)
    {
        ++WriteCount;
        m_Values[key] = value ?? "";
    }

    // The stored value of any type, or null (tests).
    public object Peek(string key)
    {
        object value;
        return m_Values.TryGetValue(key, out value) ? value : null;
    }

    object Read(string key)
    {
        ++ReadCount;
        object value;
        return m_Values.TryGetValue(key, out value) ? value : null;
    }
}
