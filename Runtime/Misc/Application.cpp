// Application: folders, level queries, the URL check and the crash-test switch. Main thread.
#include "Runtime/Misc/Application.h"

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/PlayerSettings.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/PathNameUtility.h"

#include <cctype>

namespace
{
// Answers player-wide queries by fetching the manager concerned at the time of the call and
// falling back to a neutral value (false, 0 or an empty string) when it is not there. Nothing is
// cached, so an answer changes as soon as the settings are loaded. The folder getters create what
// they return, and a URL passes the scheme and character checks before it reaches the platform
// layer. The two statics live for the whole process and have no lock.
int s_TargetFrameRate = -1;
bool s_CrashTestsAllowed = false;

// An empty folder stays empty; one that cannot be made gives "".
std::string MadeFolderOrEmpty(const std::string& folder)
{
    if (folder.empty())
        return folder;
    return CreateDirectoryRecursive(folder) ? folder : std::string();
}

const BuildSettings* GetBuildSettingsIfLoaded()
{
    // The cast is unchecked: it relies on the kBuildSettings slot holding a BuildSettings object
    // or null.
    return static_cast<const BuildSettings*>(GetManagerPtrFromContext(ManagerContext::kBuildSettings));
}

bool HasOpenableScheme(const std::string& url)
{
    const size_t colon = url.find(':');
    if (colon == std::string::npos)
        return false;
    std::string scheme = url.substr(0, colon);
    // Going through unsigned char matters because tolower is undefined for negative values other
    // than EOF.
    for (char& c : scheme)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}
} // namespace

bool CreateDirectoryRecursive(const std::string& path)
{
    if (path.empty())
        return false;
    if (IsDirectoryPresent(path))
        return true;
    if (IsFilePresent(path))
        return false;
    const std::string parent = ParentPath(path);
    // Parents are made first: with only "a" present, "a/b/c" makes "a/b", then itself. An empty
    // parent, or one equal to the path, ends the recursion at the top.
    if (!parent.empty() && parent != path && !CreateDirectoryRecursive(parent))
        return false;
    return CreateDirectory(path) && IsDirectoryPresent(path);
}

std::string Application::GetPersistentDataPath()
{
    return MadeFolderOrEmpty(GetPlatformDocumentsPath());
}

std::string Application::GetTemporaryCachePath()
{
    return MadeFolderOrEmpty(GetPlatformCachesPath());
}

int Application::GetTargetFrameRate()
{
    return s_TargetFrameRate;
}

void Application::SetTargetFrameRate(int frameRate)
{
    s_TargetFrameRate = frameRate;
}

bool Application::GetRunInBackground()
{
    const PlayerSettings* settings =
        static_cast<const PlayerSettings*>(GetManagerPtrFromContext(ManagerContext::kPlayerSettings));
    return settings != nullptr && settings->GetRunInBackground();
}

void Application::SetRunInBackground(bool runInBackground)
{
    PlayerSettings* settings = static_cast<PlayerSettings*>(GetManagerPtrFromContext(ManagerContext::kPlayerSettings));
    // Without settings the request is dropped, not remembered for later.
    if (settings == nullptr)
        return;
    settings->SetRunInBackground(runInBackground);
}

int Application::GetLevelCount()
{
    const BuildSettings* settings = GetBuildSettingsIfLoaded();
    return settings != nullptr ? settings->GetLevelCount() : 0;
}

std::string Application::GetLevelName(int index)
{
    const BuildSettings* settings = GetBuildSettingsIfLoaded();
    return settings != nullptr ? settings->GetLevelName(index) : std::string();
}

bool Application::GetIsLoadingLevel()
{
    PreloadManager* preloadManager = GetPreloadManagerPtr();
    return preloadManager != nullptr && preloadManager->IsLoadingOrQueued();
}

bool Application::CanStreamedLevelBeLoadedByName(const std::string& name)
{
    const BuildSettings* settings = GetBuildSettingsIfLoaded();
    // The build's own levels win; only then is "Arena" looked up as the stream
    // "BuildPlayer-Arena".
    if (settings != nullptr && settings->GetLevelIndexByName(name) >= 0)
        return true;
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    return persistentManager != nullptr && persistentManager->IsExplicitlyLoaded("BuildPlayer-" + name);
}

void Application::OpenURL(const std::string& url)
{
    // The desktop's opener hands any scheme to whatever handles it (a local file, a program): only
    // web pages and mail are opened. The opener takes the text as one argument, so no control
    // character may split it.
    bool refused = !HasOpenableScheme(url);
    // As unsigned char, bytes from 0x80 up stay large; as a signed char they would be negative and
    // count as below 0x20.
    for (unsigned char c : url)
        refused = refused || c < 0x20 || c == 0x7F;
    if (refused)
    {
        ErrorString("OpenURL: '" + url + "' is not a URL that can be opened");
        return;
    }
    OpenPlatformURL(url);
}

void Application::SetCrashTestsAllowed(bool allowed)
{
    s_CrashTestsAllowed = allowed;
}

bool Application::GetCrashTestsAllowed()
{
    return s_CrashTestsAllowed;
}
