// PreferenceStore: the narrow interface between the user preferences and the platform's durable
// key-value store. Keys and values are UTF-8 text; the store keeps no types of its own. The
// platform layer implements it and the two functions below; nothing else of the platform is
// visible to the engine. The store logs nothing itself: it describes each failure in one line
// and the caller decides what to log (the user preferences log each kind of failure once).
// Main thread only.
#pragma once

#include <memory>
#include <string>

class PreferenceStore
{
public:
    enum ReadResult
    {
        kReadFound,   // the key has a value
        kReadMissing, // the key has none
        kReadFailed,  // the store could not be read: GetLastError says why
    };

    virtual ~PreferenceStore() {}

    virtual ReadResult Read(const std::string& key, std::string& value) = 0;
    // The changes below are on disk when they return true, so a killed process keeps them.
    // False when they fail: GetLastError says why.
    virtual bool Write(const std::string& key, const std::string& value) = 0;
    virtual bool Erase(const std::string& key) = 0;
    virtual bool EraseAll() = 0;

    // The last failure, one line that names the store file and the cause.
    virtual const std::string& GetLastError() const = 0;
};

// Opens the store file at path, creating it and its folders when missing. Answers null with the
// cause in `error` (one line, not logged) when that fails or the file is not a store; the file
// is then left as it was.
std::unique_ptr<PreferenceStore> OpenPlatformPreferenceStore(const std::string& path, std::string& error);

// The user's store file in the platform's per-user data folder; empty (after logging) when the
// platform has no such folder.
std::string GetPlatformPreferenceStorePath();
