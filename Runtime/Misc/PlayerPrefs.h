// PlayerPrefs: the user preferences, the persistent key-value store of scripts and engine (the
// screen manager's resolution keys, the quality level). Values are kept as text: an integer or
// float is stored as its decimal text, and every read parses the stored text, so a value written
// as one kind reads as any other ("2.75" reads as the integer 2, "12ab" as 12, "ab" as 0).
// Every change is on disk when the call returns. The store file is opened at first use; reads
// of a store that does not exist yet create nothing. When the store cannot be opened, read or
// written (another process holds it, the file is damaged) the cause is logged once per kind of
// failure, reads answer their default and changes false, and the store rests for a few seconds
// before the next call tries it again.
// Main thread only.
#pragma once

#include <string>

class PlayerPrefs
{
public:
    // False when the store cannot be written (the cause is logged once per kind).
    static bool SetInt(const std::string& key, int value);
    static bool SetFloat(const std::string& key, float value); // shortest text that reads back exactly
    static bool SetString(const std::string& key, const std::string& value);

    // The default when the key has no value or the store cannot be read. GetInt reads the leading decimal integer
    // (white space and sign first; 0 when there is none; saturating at the int range), GetFloat
    // the leading decimal number (0 when there is none).
    static int GetInt(const std::string& key, int defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = std::string());
    static bool HasKey(const std::string& key);

    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Called at pause and quit. Each change is already durable, so there is nothing left to do.
    static void Sync();

    // The store file; empty selects the platform's per-user file. Closes the open store; the
    // next call opens the new one. Tests point it at a scratch folder.
    static void SetStorePath(const std::string& path);
};
