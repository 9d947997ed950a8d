// Application: the player-wide facts and requests behind the script API's Application class:
// the user's data and cache folders, the frame-rate target, running in the background, the
// level table and the loaded level, opening URLs, and whether crash tests may end the process.
// The folders and the URL opener come from the platform layer (declared at the end).
//
// Threads: main thread only.
#pragma once

#include <string>

class Application
{
public:
    // The platform's documents (persistent data) and caches folders, made when missing; "" when
    // the platform has none or it cannot be made.
    static std::string GetPersistentDataPath();
    static std::string GetTemporaryCachePath();

    // A process-wide number for scripts (-1 at start); the frame pacing does not read it.
    static int GetTargetFrameRate();
    static void SetTargetFrameRate(int frameRate);

    // The player settings' flag (the binding also resumes a paused player when it is switched on).
    static bool GetRunInBackground();
    static void SetRunInBackground(bool runInBackground);

    // The build settings' level table (0 without settings).
    static int GetLevelCount();
    // A level's scene name without folder and extension; "" when out of range.
    static std::string GetLevelName(int index);
    static bool GetIsLoadingLevel();
    // A level of the build settings by name (ASCII case ignored), else a loaded "BuildPlayer-<name>"
    // stream.
    static bool CanStreamedLevelBeLoadedByName(const std::string& name);

    // Hands the URL to the platform's opener; refused (one error) unless its scheme is http,
    // https or mailto (any case), or when it holds a control character.
    static void OpenURL(const std::string& url);

    // Crash tests (scripts ending the process on purpose) run only when the player allows them.
    static void SetCrashTestsAllowed(bool allowed);
    static bool GetCrashTestsAllowed();
};

// Makes the folder and every missing parent; true when it exists afterwards.
bool CreateDirectoryRecursive(const std::string& path);

// The platform layer's part. Folders: "" when the platform has no such folder.
std::string GetPlatformDocumentsPath();
std::string GetPlatformCachesPath();
// Opens the URL with the desktop's handler, never through a shell; headless only logs it.
void OpenPlatformURL(const std::string& url);
// Tests: spawn this program in place of the desktop's opener, also without a window ("" restores).
void SetPlatformURLOpenerForTests(const std::string& program);
