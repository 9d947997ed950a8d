// Player: the engine's top level between the application shell and the subsystems. It brings
// the engine up in two phases (without and with graphics), loads the first level, keeps the
// pause state, switches levels when a level load reaches its main-thread step, resolves level
// names and indices to data files, and runs the quit sequence.
//
// Threads: main thread only. The loading thread never calls in here; a level load reaches
// PlayerLoadLevelFromThread from the preload manager's main-thread step.
#pragma once

#include <set>
#include <string>
#include <vector>

class Object;

enum PlayerPauseState
{
    kPlayerRunning = 0,
    kPlayerPausedSilently = 1, // paused without telling scripts
    kPlayerPaused = 2,         // paused with "OnApplicationPause" (inactive application, quitting)
};

// The loaded level and the objects that survive level loads.
struct PlayerLevelState
{
    int m_LoadedLevel = -1;  // 0 after the first level
    std::set<int> m_KeepSet; // instance IDs, DontDestroyOnLoad
};

PlayerLevelState& GetPlayerLevelState();

// Hands the level loads' main-thread steps (the level switch below, the additive merge and the
// first scene's managers) to the preload operations, and DontDestroyOnLoad to the asset
// bundles. PlayerInitEngineNoGraphics calls it first.
void InstallPlayerLevelHooks();

// Start-up. Each prints its failure as a console line (through the gate, which is closed
// before the settings load: the shell prints the lines that must always show) and answers false.
// Engine start without graphics: needs "mainData" in the data folder ("No mainData file was
// found, quitting player!"), makes the persistent manager, maps the built-in resources to
// "orvik default resources" in the data folder, initializes the engine and preloads the
// settings managers from "mainData".
bool PlayerInitEngineNoGraphics(const std::string& dataPath);
// Engine start with graphics: the graphics-side initialization and the global managers.
bool PlayerInitEngineGraphics();
// Loads level 0 ("mainData" with "sharedassets0.assets") through the preload manager, waits for
// it and resets time.
void PlayerLoadFirstLevel();

// Pause: any state but kPlayerRunning stops the frame loop. Pausing silently while paused is
// ignored; nothing changes before the engine has started (no build settings yet).
int GetPlayerPause();
void SetPlayerPause(int state);

// Quit. NotifyPlayerQuit sends "OnApplicationQuit" with the input manager's quit flag set; an
// unforced quit is cancelled when a script clears the flag (false). PlayerQuit runs the whole
// shut-down: pause, notify, the preload manager, user preferences, optionally the engine and
// the managed runtime, and the persistent manager. False when the quit was cancelled.
bool NotifyPlayerQuit(bool forceQuit);
bool PlayerQuit(bool cleanup, bool forceQuit);

// The main-thread part of a level load: destroys the old level except the kept objects (and
// everything they own), finishes loading the new one and tells scripts "OnLevelWasLoaded".
void PlayerLoadLevelFromThread(PlayerLevelState& state, int levelIndex, const std::string& levelPath,
                               const std::vector<int>& managerIDs);
// The level's data file, its shared-assets file and its index, by index or (index -1) by name,
// the name also matching an explicitly loaded "BuildPlayer-<name>" stream. False (logged) when
// the build settings have no such level.
bool GetLevelPaths(const std::string& name, int index, std::string& levelPath, std::string& sharedAssetsPath,
                   int& resolvedIndex);
// Keeps the object (and what it owns) alive across level loads.
void DontDestroyOnLoad(Object& object);
