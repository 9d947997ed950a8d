// PreferenceStore: the narrow interface between the user preferences and the platform's durable
// key-value store. Keys and values are UTF-8 text; the store keeps no types of its own. The
// platform layer implements it and the two functions below; nothing else of the platform is
// visible to the engine. Main thread only.
#pragma once

#include <memory>
#include <string>

class PreferenceStore
{
public:
    virtual ~PreferenceStore() {}

    // True with the value when the key has one. False when it has none, and after logging the
    // cause when the store cannot be read.
    virtual bool Read(const std::string& key, std::string& value) = 0;
    // The changes below are on disk when they return true, so a killed process keeps them.
    // False after logging the cause.
    virtual bool Write(const std::string& key, const std::string& value) = 0;
    virtual bool Erase(const std::string& key) = 0;
    virtual bool EraseAll() = 0;
};

// Opens the store file at path, creating it and its folders when missing. Logs the cause and
// answers null when that fails or the file is not a store; the file is then left as it was.
std::unique_ptr<PreferenceStore> OpenPlatformPreferenceStore(const std::string& path);

// The user's store file in the platform's per-user data folder; empty (after logging) when the
// platform has no such folder.
std::string GetPlatformPreferenceStorePath();
