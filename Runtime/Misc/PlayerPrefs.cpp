// PlayerPrefs over the platform's preference store. Main thread only.
#include "Runtime/Misc/PlayerPrefs.h"

#include "Runtime/Utilities/ElapsedTime.h"
#include "Runtime/Misc/PreferenceStore.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <charconv>
#include <climits>
#include <memory>
#include <set>

namespace
{
// After a failure the store rests this long: calls meanwhile answer the default (reads) or
// false (changes) without touching it, so a store held busy by another process costs one
// busy wait per rest, not one per call. The next call after the rest tries again.
const double kRetrySeconds = 5.0;

struct PrefsState
{
    std::string m_Path; // empty: the platform's per-user file
    std::unique_ptr<PreferenceStore> m_Store;
    // The platform has no per-user folder (logged once): nothing to retry.
    bool m_NoPath = false;
    bool m_Resting = false;
    double m_RestEnd = 0.0; // GetElapsedTimeInSeconds
    // Failure lines logged since the store last opened: each kind is logged once.
    std::set<std::string> m_LoggedFailures;
};

PrefsState& GetState()
{
    static PrefsState s_State;
    return s_State;
}

bool IsResting(PrefsState& state)
{
    if (state.m_Resting && GetElapsedTimeInSeconds() >= state.m_RestEnd)
        state.m_Resting = false;
    return state.m_Resting;
}

void NoteFailure(PrefsState& state, const std::string& line)
{
    if (state.m_LoggedFailures.insert(line).second)
        ErrorString(line);
    state.m_Resting = true;
    state.m_RestEnd = GetElapsedTimeInSeconds() + kRetrySeconds;
}

enum StoreState
{
    kStoreOpen,
    kStoreAbsent,      // no file yet and none asked for: nothing to read
    kStoreUnavailable, // failed (logged) or resting after a failure
};

// Opens the store when needed. Without `create` a missing file is not made: there is nothing
// in it to read.
StoreState GetStore(bool create, PreferenceStore*& store)
{
    PrefsState& state = GetState();
    store = nullptr;
    if (state.m_NoPath || IsResting(state))
        return kStoreUnavailable;
    if (!state.m_Store)
    {
        const std::string path = state.m_Path.empty() ? GetPlatformPreferenceStorePath() : state.m_Path;
        if (path.empty())
        {
            state.m_NoPath = true;
            return kStoreUnavailable;
        }
        if (!create && !IsFilePresent(path))
            return kStoreAbsent;
        std::string error;
        state.m_Store = OpenPlatformPreferenceStore(path, error);
        if (!state.m_Store)
        {
            NoteFailure(state, error);
            return kStoreUnavailable;
        }
        state.m_LoggedFailures.clear();
    }
    store = state.m_Store.get();
    return kStoreOpen;
}

// A failure is told apart from a missing key: it is logged (once per kind) and the store rests.
PreferenceStore::ReadResult ReadValue(const std::string& key, std::string& value)
{
    PreferenceStore* store = nullptr;
    switch (GetStore(false, store))
    {
    case kStoreAbsent:
        return PreferenceStore::kReadMissing;
    case kStoreUnavailable:
        return PreferenceStore::kReadFailed;
    case kStoreOpen:
        break;
    }
    const PreferenceStore::ReadResult result = store->Read(key, value);
    if (result == PreferenceStore::kReadFailed)
        NoteFailure(GetState(), store->GetLastError());
    return result;
}

// Runs a change on the store; false when it is unavailable or the change failed.
template <class Change> bool ChangeStore(bool create, Change change)
{
    PreferenceStore* store = nullptr;
    const StoreState storeState = GetStore(create, store);
    if (storeState != kStoreOpen)
        return storeState == kStoreAbsent; // deleting from a store that does not exist succeeds
    if (change(*store))
        return true;
    NoteFailure(GetState(), store->GetLastError());
    return false;
}

bool WriteValue(const std::string& key, const std::string& value)
{
    return ChangeStore(true, [&](PreferenceStore& store) { return store.Write(key, value); });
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
    return ReadValue(key, text) == PreferenceStore::kReadFound ? ParseInt(text) : defaultValue;
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue)
{
    std::string text;
    return ReadValue(key, text) == PreferenceStore::kReadFound ? ParseFloat(text) : defaultValue;
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue)
{
    std::string text;
    return ReadValue(key, text) == PreferenceStore::kReadFound ? text : defaultValue;
}

bool PlayerPrefs::HasKey(const std::string& key)
{
    std::string text;
    return ReadValue(key, text) == PreferenceStore::kReadFound;
}

void PlayerPrefs::DeleteKey(const std::string& key)
{
    ChangeStore(false, [&](PreferenceStore& store) { return store.Erase(key); });
}

void PlayerPrefs::DeleteAll()
{
    ChangeStore(false, [](PreferenceStore& store) { return store.EraseAll(); });
}

void PlayerPrefs::Sync() {}

void PlayerPrefs::SetStorePath(const std::string& path)
{
    PrefsState& state = GetState();
    state.m_Store.reset();
    state.m_Path = path;
    state.m_NoPath = false;
    state.m_Resting = false;
    state.m_LoggedFailures.clear();
}
