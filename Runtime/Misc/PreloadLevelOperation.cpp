// PreloadLevelOperation: the loading-thread read of a level and its main-thread step.
#include "Runtime/Misc/PreloadLevelOperation.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedObjectCreation.h"

#include <atomic>

namespace
{
// The shared-assets file keeps its preload list at path ID 1.
const int kPreloadDataPathID = 1;
// Progress rests here until the main-thread step has made the level live and sets 1.
const float kProgressLevelRead = 0.9f;

// A hook may stay null; the main-thread step tests each one before calling it.
LevelActivationHooks s_ActivationHooks = {nullptr, nullptr, nullptr};
} // namespace

void SetLevelActivationHooks(const LevelActivationHooks& hooks)
{
    s_ActivationHooks = hooks;
}

PreloadLevelOperation::PreloadLevelOperation(const std::string& levelPath, const std::string& sharedAssetsPath,
                                             int levelIndex, int mode, bool mustCompleteNextFrame)
    : m_LevelIndex(levelIndex), m_LevelPath(levelPath), m_SharedAssetsPath(sharedAssetsPath), m_Mode(mode),
      m_MustCompleteNextFrame(mustCompleteNextFrame)
{
}

void PreloadLevelOperation::Perform()
{
    PersistentManager& persistentManager = GetPersistentManager();

    if (!m_SharedAssetsPath.empty())
    {
        const int id = persistentManager.GetInstanceIDFromPathAndFileID(m_SharedAssetsPath, kPreloadDataPathID);
        // The list may already be in memory from an earlier load; it is read from the file only
        // when the lookup finds nothing.
        Object* object = LookupObjectByInstanceId(id);
        if (!object)
            object = persistentManager.ReadObjectThreaded(id);
        if (PreloadData* preloadData = ObjectDynamicCast<PreloadData>(object))
        {
            // The file's list replaces the one from SetPreloadList, even when the file's list is
            // empty. If the object is no PreloadData, the caller's list stays.
            m_PreloadList.clear();
            for (const PPtr<Object>& asset : preloadData->GetAssets())
                m_PreloadList.push_back(asset.GetInstanceID());
        }
    }
    persistentManager.LoadObjectsThreaded(m_PreloadList.data(), static_cast<int>(m_PreloadList.size()));

    if (m_LevelPath.empty())
    {
        // With no level path HasIntegrateMainThread is false and the loading loop calls no
        // main-thread step, so the operation must finish itself here. Waiting first keeps it from
        // reporting done while its objects are still being integrated.
        persistentManager.WaitForThreadedIntegration();
        SetProgress(1.0f);
        SetDone();
        return;
    }

    persistentManager.LoadFileCompletelyThreaded(m_SharedAssetsPath, nullptr, nullptr, -1, false);
    // The shared assets are integrated before the level's own objects are read.
    persistentManager.WaitForThreadedIntegration();

    std::vector<int> pathIDs;
    int managerCount = 0;
    SelectLevelObjects(pathIDs, managerCount);

    // A level gets one block of instance IDs from its path IDs; bundles keep the remapper's.
    const bool preallocate = m_Mode != kLoadAssetBundle;
    // One slot per path ID in the same order. It must be sized before the call below, which
    // receives only a raw pointer and a count.
    m_LoadedObjects.assign(pathIDs.size(), 0);
    if (!pathIDs.empty())
        persistentManager.LoadFileCompletelyThreaded(m_LevelPath, pathIDs.data(), m_LoadedObjects.data(),
                                                     static_cast<int>(pathIDs.size()), preallocate);
    // Works because SelectLevelObjects puts the managers first: the leading managerCount IDs are
    // theirs.
    m_LevelManagers.assign(m_LoadedObjects.begin(), m_LoadedObjects.begin() + managerCount);

    SetProgress(kProgressLevelRead);
}

void PreloadLevelOperation::SelectLevelObjects(std::vector<int>& pathIDs, int& managerCount)
{
    pathIDs.clear();
    managerCount = 0;

    PersistentManager& persistentManager = GetPersistentManager();
    // Held for as long as the file pointer is in use; each way out below must unlock.
    persistentManager.Lock();
    SerializedFile* file = persistentManager.GetSerializedFile(m_LevelPath);
    if (!file)
    {
        persistentManager.Unlock();
        return;
    }
    std::vector<int> fileIDs;
    file->GetAllFileIDs(fileIDs, &IsClassRegisteredWithFactory);

    // Starts at the end, so a file that holds only managers adds no further objects.
    size_t firstObject = fileIDs.size();
    for (size_t i = 0; i < fileIDs.size(); ++i)
    {
        // Walks the managers at the head of the file and stops at the first other object. For a
        // level manager, a global manager, lightmap settings and then a game object, an additive
        // load picks only the lightmaps, sets firstObject to 3 and managerCount to 1. Global
        // managers met on the way are skipped.
        const int classID = file->GetClassID(fileIDs[i]);
        if (IsClassDerivedFrom(classID, kClassIDLevelGameManager))
        {
            // An additive load keeps the level's managers except its lightmaps, which merge.
            if (m_Mode != kLoadLevelAdditive || classID == kClassIDLightmapSettings)
                pathIDs.push_back(fileIDs[i]);
        }
        else if (!IsClassDerivedFrom(classID, kClassIDGlobalGameManager))
        {
            firstObject = i;
            break;
        }
    }
    persistentManager.Unlock();

    managerCount = static_cast<int>(pathIDs.size());
    // Taken without a class check: a manager stored behind the first ordinary object is loaded
    // too, but not counted as one.
    pathIDs.insert(pathIDs.end(), fileIDs.begin() + firstObject, fileIDs.end());
}

void PreloadLevelOperation::IntegrateMainThread()
{
    if (m_LevelPath.empty())
        GetPersistentManager().IntegrateAllThreadedObjects();
    else if (m_Mode == kLoadLevelAdditive)
    {
        // The hook gets the loaded IDs, so the objects are integrated before it runs. The two
        // branches below integrate nothing themselves.
        GetPersistentManager().IntegrateAllThreadedObjects();
        if (s_ActivationHooks.m_LoadLevelAdditive)
            s_ActivationHooks.m_LoadLevelAdditive(m_LevelPath, &m_LoadedObjects);
    }
    else if (m_Mode == kLoadMainData)
    {
        if (s_ActivationHooks.m_LoadMainData)
            s_ActivationHooks.m_LoadMainData(m_LevelManagers);
    }
    else if (s_ActivationHooks.m_LoadLevel)
        s_ActivationHooks.m_LoadLevel(m_LevelIndex, m_LevelPath, m_LevelManagers);

    // Set only after the hook returns, so whoever sees the operation done finds the level already
    // live.
    SetProgress(1.0f);
    SetDone();
}
