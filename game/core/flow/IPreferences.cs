// The user-preferences store the game keeps its settings, saved game and records in. Missing
// keys read as 0, 0.0 or the empty text; a set replaces a value of any type. Main thread only.
public interface IPreferences
{
    bool HasKey(string key);
    void DeleteKey(string key);
    int GetInt(string key);
    float GetFloat(string key);
    string GetString(string key);
    void SetInt(string key, int value);
    void SetFloat(string key, float value);
    void SetString(string key, string value);
}
