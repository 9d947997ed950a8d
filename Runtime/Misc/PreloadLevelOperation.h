// PreloadLevelOperation: loads a level, or only a list of assets, on the loading thread. Perform
// reads the assets the level's shared-assets file asks to preload, the whole shared-assets file
// (integrated per frame while it waits) and the level's own objects; the main-thread step then
// makes the level live according to the mode.
//
// Threads: Perform on the loading thread; IntegrateMainThread on the main thread while the
// loading thread waits for it.
#pragma once

#include "Runtime/Misc/PreloadManagerOperation.h"

#include <string>
#include <vector>

// How the main-thread step makes a loaded level live: the level switch, the additive merge and
// the first scene's managers stand above this file, and the player sets them at start-up
// (InstallPlayerLevelHooks). Main thread.
struct LevelActivationHooks
{
    void (*m_LoadLevel)(int levelIndex, const std::string& levelPath, const std::vector<int>& managerIDs);
    void (*m_LoadLevelAdditive)(const std::string& levelPath, const std::vector<int>* loadedIDs);
    void (*m_LoadMainData)(const std::vector<int>& managerIDs);
};
void SetLevelActivationHooks(const LevelActivationHooks& hooks);

class PreloadLevelOperation : public PreloadManagerOperation
{
public:
    enum Mode
    {
        kLoadLevel = 0,         // replaces the current level
        kLoadLevelAdditive = 1, // adds to it
        kLoadMainData = 2,      // the first scene, stored in "mainData"
        kLoadAssetBundle = 3,   // only the preload list; no level path
    };

    PreloadLevelOperation(const std::string& levelPath, const std::string& sharedAssetsPath, int levelIndex, int mode,
                          bool mustCompleteNextFrame);

    // The assets to read before the level (an asset bundle's list); the shared-assets file's
    // own list replaces it.
    void SetPreloadList(const std::vector<int>& instanceIDs) { m_PreloadList = instanceIDs; }
    // Done at once with progress 1, for an operation that is never queued (nothing to load).
    void MarkFinished()
    {
        SetProgress(1.0f);
        SetDone();
    }

    void Perform() override;
    void IntegrateMainThread() override;
    bool HasIntegrateMainThread() override { return !m_LevelPath.empty(); }
    bool MustCompleteNextFrame() override { return m_MustCompleteNextFrame; }

    // Filled by Perform.
    const std::vector<int>& GetLevelManagers() const { return m_LevelManagers; }
    const std::vector<int>& GetLoadedObjects() const { return m_LoadedObjects; }

protected:
    ~PreloadLevelOperation() override {}

private:
    // The level file's path IDs to read: its level managers first, then every object from the
    // first that is no manager to the end of the file. Sets the manager count.
    void SelectLevelObjects(std::vector<int>& pathIDs, int& managerCount);

    std::vector<int> m_PreloadList;
    int m_LevelIndex;
    std::string m_LevelPath;
    std::string m_SharedAssetsPath;
    int m_Mode;
    bool m_MustCompleteNextFrame;

    std::vector<int> m_LevelManagers;
    std::vector<int> m_LoadedObjects;
};
