// Player: start-up phases, pause, quit and level switches.
#include "Runtime/Misc/Player.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageData.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/Filters/Misc/Renderer.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/AssetBundleUtility.h"
#include "Runtime/Misc/BuildSettings.h"
#include "Runtime/Misc/OnScreenKeyboard.h"
#include "Runtime/Misc/PlayerPrefs.h"
#include "Runtime/Misc/PreloadLevelOperation.h"
#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedObjectCreation.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/LogSites.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "Runtime/Utilities/StringUtility.h"

#include <vector>

namespace
{
// Carries the player from start-up to quit around two pieces of process-wide state, the pause
// state and the level state. Start-up runs without graphics, then with graphics, then loads level
// 0, each phase relying on the one before. Later level switches arrive through the installed hook,
// which destroys the old level while carrying the keep set across. Quitting asks scripts first,
// and only a quit that is not cancelled goes on to release the subsystems, with the persistent
// manager last.
int s_PlayerPause = kPlayerRunning;
PlayerLevelState s_LevelState;

const char* const kMainDataFile = "mainData";
const char* const kBuiltinResourcesFile = "orvik default resources";
const char* const kStreamPrefix = "BuildPlayer-";
} // namespace

PlayerLevelState& GetPlayerLevelState()
{
    return s_LevelState;
}

void InstallPlayerLevelHooks()
{
    // The lambda binds the same state that DontDestroyOnLoad fills, so a level switch sees every
    // object registered there.
    SetLevelActivationHooks({[](int levelIndex, const std::string& levelPath, const std::vector<int>& managerIDs)
                             { PlayerLoadLevelFromThread(s_LevelState, levelIndex, levelPath, managerIDs); },
                             &FinishLoadLevelAdditive, &FinishLoadMainData});
    SetAssetBundleKeeper(&DontDestroyOnLoad);
}

bool PlayerInitEngineNoGraphics(const std::string& dataPath)
{
    InstallPlayerLevelHooks();
    // Whichever thread runs this start-up is recorded as the main thread.
    Thread::SetMainThreadID(Thread::CurrentThreadID());

    if (!IsFilePresent(JoinPath(dataPath, kMainDataFile)))
    {
        ConsolePrintfAlways("No mainData file was found, quitting player!\n");
        return false;
    }

    // The manager installs itself as the global persistent manager and lives until quit.
    PersistentManager* persistentManager = new PathNamePersistentManager(0, 2);
    InstallSerializedObjectCreation();
    SetBaseDirectory(dataPath);
    // The remap has to be in place before the loads below, so that references to the built-in path
    // find the file in the data folder.
    persistentManager->SetPathRemap(kBuiltinResourcesPath, JoinPath(dataPath, kBuiltinResourcesFile));

    if (!InitializeEngine())
    {
        ConsolePrintfAlways("PlayerInitEngineNoGraphics: InitializeEngine failed\n");
        return false;
    }
    const std::string error = PreloadGlobalManagers(kMainDataFile);
    if (!error.empty())
    {
        ConsolePrintfAlways("PlayerInitEngineNoGraphics settings: %s\n", error.c_str());
        return false;
    }
    return true;
}

bool PlayerInitEngineGraphics()
{
    if (!InitializeEngineGraphics())
    {
        ConsolePrintfAlways("PlayerInitEngineGraphics: InitializeEngineGraphics failed\n");
        return false;
    }
    const std::string error = PlayerLoadGlobalManagers(kMainDataFile);
    if (!error.empty())
    {
        ConsolePrintfAlways("PlayerInitEngineGraphics: %s\n", error.c_str());
        return false;
    }
    // The renderer's shared identity transform joins here with the renderer module.
    return true;
}

void PlayerLoadFirstLevel()
{
    // The index and the empty keep set are in place before the load starts, so code that runs
    // during it already sees them.
    s_LevelState.m_LoadedLevel = 0;
    s_LevelState.m_KeepSet.clear();
    RegisterLoadedManagers(std::vector<int>());

    PreloadManager& preloadManager = GetPreloadManager();
    AsyncOperation* operation = preloadManager.LoadLevelAsync(kMainDataFile, "sharedassets0.assets", 0,
                                                              /*mode: first scene*/ 2, true);
    preloadManager.WaitForAllAsyncOperations();
    operation->Release();

    // The blocking load above takes real time, which should not count towards the first frame.
    GetTimeManager().ResetTime();
}

int GetPlayerPause()
{
    return s_PlayerPause;
}

void SetPlayerPause(int state)
{
    // A full pause outranks a silent one: in state 2 a request for 1 is dropped and the state
    // stays 2, while in state 1 a request for 2 goes through and scripts are told.
    if (state == s_PlayerPause || (s_PlayerPause == kPlayerPaused && state == kPlayerPausedSilently))
        return;
    if (!GetGameManagerIfExists(ManagerContext::kBuildSettings))
        return;

    if (AudioManager* audio = GetAudioManagerPtr())
        audio->SetPause(state);
    GetTimeManager().SkipMeasuredFrame();
    if (state == kPlayerPaused)
    {
        // Only the full pause lets go of the cursor, and resuming does not set these two back
        // here.
        GetScreenManager().SetCursorInsideWindow(false);
        GetScreenManager().SetAllowCursorLock(false);
        // Stored before the message goes out, so a handler that calls GetPlayerPause reads the new
        // state.
        s_PlayerPause = state;
        SendMessageToAllActiveGameObjects(kOnApplicationPause, MessageData::FromBool(true));
    }
    else if (state == kPlayerRunning)
    {
        s_PlayerPause = state;
        SendMessageToAllActiveGameObjects(kOnApplicationPause, MessageData::FromBool(false));
    }
    else
        s_PlayerPause = state;
}

bool NotifyPlayerQuit(bool forceQuit)
{
    // Without player settings there are no scripts to ask and nothing below to reset, so the quit
    // is simply accepted.
    if (!GetGameManagerIfExists(ManagerContext::kPlayerSettings))
        return true;

    InputManager& input = GetInputManager();
    // The flag must be set before the message: a script cancels by clearing it in its handler, and
    // setting it afterwards would undo that. A forced quit still sends the message but ignores the
    // answer.
    input.SetShouldQuit(true);
    SendMessageToAllActiveGameObjects(kOnApplicationQuit, MessageData());
    if (!forceQuit && !input.ShouldQuit())
        return false;

    if (GameManager* network = GetGameManagerIfExists(ManagerContext::kNetworkManager))
        network->ResetNetworkState();
    if (GameManager* masterServer = GetGameManagerIfExists(ManagerContext::kMasterServerInterface))
        masterServer->ResetNetworkState();
    ScreenManager& screen = GetScreenManager();
    screen.SetShowCursor(true);
    screen.SetCursorInsideWindow(false);
    screen.SetLockCursor(false);
    screen.SetAllowCursorLock(false);
    // Stopped only past the cancel check, so a cancelled quit leaves background loading running.
    StopPreloadManager();
    return true;
}

bool PlayerQuit(bool cleanup, bool forceQuit)
{
    // Assigned directly instead of through SetPlayerPause, so quit handlers read a paused state
    // without a pause message being sent first.
    s_PlayerPause = kPlayerPaused;
    if (!NotifyPlayerQuit(forceQuit))
    {
        s_PlayerPause = kPlayerRunning;
        return false;
    }
    ReleasePreloadManager();
    // Comes after the quit message, so preferences that scripts write in their quit handlers are
    // included.
    PlayerPrefs::Sync();
    if (cleanup)
    {
        CleanupEngine();
        CleanupScriptingRuntime();
    }
    // Touch input's shut-down joins with the touch layer.
    delete GetPersistentManagerPtr();
    return true;
}

void PlayerLoadLevelFromThread(PlayerLevelState& state, int levelIndex, const std::string& levelPath,
                               const std::vector<int>& managerIDs)
{
    HideKeyboardIfCreated();

    // Ownership is expanded at each switch, not at registration, so objects acquired since then
    // are kept too. IDs whose object is already gone resolve to null and are skipped.
    std::set<int> kept;
    for (int id : state.m_KeepSet)
    {
        if (Object* object = LookupObjectByInstanceId(id))
            CollectOwnedObjects(*object, kept);
    }

    // Mark what survives so the destruction passes over it; game objects sleep meanwhile.
    std::vector<int> marked;
    std::vector<int> deactivated;
    for (int id : kept)
    {
        Object* object = LookupObjectByInstanceId(id);
        if (!object)
            continue;
        // Only objects that lacked the flag are recorded; otherwise the clearing pass below would
        // strip it from objects that carried it before the switch.
        if (!object->IsDontUnload())
        {
            marked.push_back(id);
            object->SetHideFlags(object->GetHideFlags() | Object::kHideFlagDontUnload);
        }
        GameObject* gameObject = ObjectDynamicCast<GameObject>(object);
        // Objects that were already inactive are not recorded, so they stay inactive after the
        // switch.
        if (gameObject && gameObject->IsActive())
        {
            deactivated.push_back(id);
            gameObject->Deactivate(DeactivateMode::kTemporarily);
        }
    }

    DestroyLevelObjects();

    // The marks go as soon as the destruction is over, or these objects would also survive later
    // switches after leaving the keep set. IDs are looked up again because an object may have gone
    // meanwhile.
    for (int id : marked)
    {
        if (Object* object = LookupObjectByInstanceId(id))
            object->SetHideFlags(object->GetHideFlags() & ~Object::kHideFlagDontUnload);
    }

    // Set before the load finishes, so code woken by the new level reads its index, not the old
    // one.
    state.m_LoadedLevel = levelIndex;
    FinishLoadLevel(levelPath, managerIDs);

    // Kept objects wake only once the new level is in place, and before the message below, which
    // reaches active objects only.
    for (int id : deactivated)
    {
        GameObject* gameObject = ObjectDynamicCast<GameObject>(LookupObjectByInstanceId(id));
        if (gameObject && !gameObject->IsActive())
            gameObject->Activate();
    }

    // The level's renderers are in the scene before anything asks what it holds.
    Renderer::UpdateAllDirtyRenderers();
    SendMessageToAllActiveGameObjects(kOnLevelWasLoaded, MessageData::FromInt(levelIndex));
    // Re-seeding the shared random generators joins with the script math bindings.
    GetTimeManager().SetLevelLoadTime();
}

bool GetLevelPaths(const std::string& name, int index, std::string& levelPath, std::string& sharedAssetsPath,
                   int& resolvedIndex)
{
    // Outputs are reset first, so a failed lookup leaves empty paths and index -1.
    levelPath.clear();
    sharedAssetsPath.clear();
    resolvedIndex = -1;

    BuildSettings* buildSettings = static_cast<BuildSettings*>(GetGameManagerIfExists(ManagerContext::kBuildSettings));
    if (index == -1)
    {
        // A loaded stream wins over the build settings. For the name "Cave" the paths become
        // "BuildPlayer-Cave" and "BuildPlayer-Cave.sharedAssets", and resolvedIndex stays -1
        // because a stream has no build index.
        const std::string stream = kStreamPrefix + name;
        PersistentManager* persistentManager = GetPersistentManagerPtr();
        if (persistentManager && persistentManager->IsExplicitlyLoaded(stream))
        {
            levelPath = stream;
            sharedAssetsPath = stream + ".sharedAssets";
            return true;
        }
        index = buildSettings ? buildSettings->GetLevelIndexByName(name) : -1;
    }

    const std::string file = buildSettings ? buildSettings->GetLevelFileName(index) : std::string();
    // Being listed is not enough; the file must exist too. Index 3 then gives the listed file with
    // "sharedassets3.assets".
    if (!file.empty() && IsFilePresent(ToAbsolutePath(file)))
    {
        levelPath = file;
        resolvedIndex = index;
        sharedAssetsPath = FormatString("sharedassets%d.assets", index);
        return true;
    }

    const std::string message =
        FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to the build settings.\nTo "
                     "add a level to the build settings list it among the levels of the data build.",
                     name.c_str(), index);
    LogAtSite(kLogSiteLevelNotInBuild, message, kLogModeError);
    return false;
}

void DontDestroyOnLoad(Object& object)
{
    // An ID is stored, not a pointer, so destroying the object later leaves nothing dangling;
    // registering it twice has no further effect.
    s_LevelState.m_KeepSet.insert(object.GetInstanceID());
}
