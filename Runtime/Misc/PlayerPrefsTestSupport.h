// Test support: ScopedPlayerPrefsStore points the user preferences at a store file in a fresh
// scratch folder for its lifetime, so tests never touch the user's own preferences, and deletes
// the folder afterwards. Test binaries only; main thread.
#pragma once

#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

class ScopedPlayerPrefsStore
{
public:
    ScopedPlayerPrefsStore()
    {
        char pattern[] = "/tmp/orvik-prefs-XXXXXX";
        const char* folder = mkdtemp(pattern);
        EXPECT_NE(nullptr, folder);
        m_Folder = folder ? folder : "/tmp";
        m_Path = JoinPath(m_Folder, "prefs/PlayerPrefs.sqlite");
        PlayerPrefs::SetStorePath(m_Path);
    }
    ~ScopedPlayerPrefsStore()
    {
        // A store that does not exist: nothing the next test does can reach the user's own file
        // by accident.
        PlayerPrefs::SetStorePath(JoinPath(m_Folder, "closed/PlayerPrefs.sqlite"));
        DeletePathRecursive(m_Folder);
    }
    ScopedPlayerPrefsStore(const ScopedPlayerPrefsStore&) = delete;
    ScopedPlayerPrefsStore& operator=(const ScopedPlayerPrefsStore&) = delete;

    const std::string& GetPath() const { return m_Path; }

private:
    std::string m_Folder;
    std::string m_Path;
};
