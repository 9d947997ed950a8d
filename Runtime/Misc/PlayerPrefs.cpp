// PlayerPrefs over the platform's preference store. Main thread only.
#include "Runtime/Misc/PlayerPrefs.h"

#include "Runtime/Misc/PreferenceStore.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/StringUtility.h"

#include <charconv>
#include <climits>
#include <memory>

namespace
{
struct PrefsState
{
    std::string m_Path; // empty: the platform's per-user file
    std::unique_ptr<PreferenceStore> m_Store;
    // Set once opening failed (and was logged); cleared by SetStorePath. Keeps a broken store
    // from logging on every call.
    bool m_Unavailable = false;
};

PrefsState& GetState()
{
    static PrefsState s_State;
    return s_State;
}

// The open store, opening it first. Without `create` a missing file is not made: there is
// nothing in it to read.
PreferenceStore* GetStore(bool create)
{
    PrefsState& state = GetState();
    if (state.m_Store)
        return state.m_Store.get();
    if (state.m_Unavailable)
        return nullptr;
    const std::string path = state.m_Path.empty() ? GetPlatformPreferenceStorePath() : state.m_Path;
    if (path.empty())
    {
        state.m_Unavailable = true;
        return nullptr;
    }
    if (!create && !IsFilePresent(path))
        return nullptr;
    state.m_Store = OpenPlatformPreferenceStore(path);
    state.m_Unavailable = !state.m_Store;
    return state.m_Store.get();
}

bool ReadValue(const std::string& key, std::string& value)
{
    PreferenceStore* store = GetStore(false);
    return store && store->Read(key, value);
}

bool WriteValue(const std::string& key, const std::string& value)
{
    PreferenceStore* store = GetStore(true);
    return store && store->Write(key, value);
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

int ParseInt(const std::string& text)
{
    const long value = StringToInt(text);
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

float ParseFloat(const std::string& text)
{
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin != end && IsSpace(*begin))
        ++begin;
    if (begin != end && *begin == '+')
        ++begin;
    // from_chars ignores the locale: a decimal point is always ".".
    float value = 0.0f;
    const std::from_chars_result result = std::from_chars(begin, end, value);
    if (result.ec == std::errc::result_out_of_range)
    {
        // Too large or too small for a float: read it as a double and let the cast give inf or 0.
        double wide = 0.0;
        if (std::from_chars(begin, end, wide).ec == std::errc())
            return static_cast<float>(wide);
        return 0.0f;
    }
    return result.ec == std::errc() ? value : 0.0f;
}

std::string FormatFloat(float value)
{
    char buffer[64];
    const std::to_chars_result result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}
} // namespace

bool PlayerPrefs::SetInt(const std::string& key, int value)
{
    return WriteValue(key, std::to_string(value));
}

bool PlayerPrefs::SetFloat(const std::string& key, float value)
{
    return WriteValue(key, FormatFloat(value));
}

bool PlayerPrefs::SetString(const std::string& key, const std::string& value)
{
    return WriteValue(key, value);
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue)
{
    std::string text;
    return ReadValue(key, text) ? ParseInt(text) : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue)
{
    std::string text;
    return ReadValue(key, text) ? ParseFloat(text) : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue)
{
    std::string text;
    return ReadValue(key, text) ? text : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key)
{
    std::string text;
    return ReadValue(key, text);
}

void PlayerPrefs::DeleteKey(const std::string& key)
{
    if (PreferenceStore* store = GetStore(false))
        store->Erase(key);
}

void PlayerPrefs::DeleteAll()
{
    if (PreferenceStore* store = GetStore(false))
        store->EraseAll();
}

void PlayerPrefs::Sync() {}

void PlayerPrefs::SetStorePath(const std::string& path)
{
    PrefsState& state = GetState();
    state.m_Store.reset();
    state.m_Path = path;
    state.m_Unavailable = false;
}
