// The platform's part of Application on Linux: the documents folder beside the user preferences
// ($XDG_DATA_HOME, else ~/.local/share, then "orvik/<executable>"), the caches folder under
// $XDG_CACHE_HOME, else ~/.cache, with the same two parts, and the URL opener: xdg-open spawned
// with the URL as its one argument (no shell ever parses it). A headless player has no desktop to
// open anything on and only logs the request.
//
// Threads: main thread; each spawned opener is reaped by a detached thread of its own.
#include "Runtime/Misc/Application.h"

#include "PlatformDependent/Linux/GLView.h"
#include "Runtime/Misc/PreferenceStore.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace
{
std::string s_OpenerForTests;

std::string GetHomeFolder()
{
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/')
        return home;
    if (const passwd* entry = getpwuid(getuid()))
    {
        if (entry->pw_dir != nullptr && entry->pw_dir[0] == '/')
            return entry->pw_dir;
    }
    return std::string();
}
} // namespace

std::string GetPlatformDocumentsPath()
{
    const std::string store = GetPlatformPreferenceStorePath();
    return store.empty() ? std::string() : ParentPath(store);
}

std::string GetPlatformCachesPath()
{
    // The application's folder name is the documents folder's, so both stay one game's.
    const std::string documents = GetPlatformDocumentsPath();
    if (documents.empty())
        return std::string();
    std::string cacheHome;
    const char* variable = std::getenv("XDG_CACHE_HOME");
    if (variable != nullptr && variable[0] == '/')
        cacheHome = variable;
    else
    {
        const std::string home = GetHomeFolder();
        if (home.empty())
            return std::string();
        cacheHome = JoinPath(home, ".cache");
    }
    return JoinPath(JoinPath(cacheHome, "orvik"), LastPathComponent(documents));
}

void SetPlatformURLOpenerForTests(const std::string& program)
{
    s_OpenerForTests = program;
}

void OpenPlatformURL(const std::string& url)
{
    if (s_OpenerForTests.empty() && !HasWindow())
    {
        LogString("OpenURL: " + url + " (not opened: the player has no window)");
        return;
    }
    const std::string opener = s_OpenerForTests.empty() ? "xdg-open" : s_OpenerForTests;
    std::string argument0 = opener, argument1 = url;
    char* arguments[] = {&argument0[0], &argument1[0], nullptr};
    pid_t child = 0;
    const int result = posix_spawnp(&child, opener.c_str(), nullptr, nullptr, arguments, environ);
    if (result != 0)
    {
        ErrorString("OpenURL: cannot start " + opener + ": " + std::strerror(result));
        return;
    }
    std::thread(
        [child]()
        {
            int status = 0;
            while (waitpid(child, &status, 0) < 0 && errno == EINTR)
            {
            }
        })
        .detach();
}
