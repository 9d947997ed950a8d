// Loading of the global managers and levels, engine start and clean-up. Main thread only.
#include "Runtime/Misc/SaveAndLoadHelper.h"

#include "Runtime/Misc/GarbageCollectSharedAssets.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/MessageIdentifier.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/Camera/Culler.h"
#include "Runtime/Filters/Misc/Renderer.h"
#include "Runtime/GUI/GUIEventRouter.h"
#include "Runtime/GUI/GUIState.h"
#include "Runtime/GUI/TextMeshGenerator2.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderBufferManager.h"
#include "Runtime/Input/TouchInput.h"
#include "Runtime/Misc/BuiltinResourceManager.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/QualitySettings.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/StringUtility.h"

#include <algorithm>
#include <map>

namespace
{
// The settings that start-up needs before graphics exist, in reading order.
const int kPreloadedSlots[] = {ManagerContext::kPlayerSettings, ManagerContext::kInputManager,
                               ManagerContext::kBuildSettings, ManagerContext::kRenderManager,
                               ManagerContext::kQualitySettings};

bool s_EngineGraphicsInitialized = false;

bool SurvivesLevelUnload(const Object& object)
{
    return object.IsPersistent() || object.IsDontUnload();
}

// Each ID that still names a live object, destroyed in list order: destroying a parent takes
// its children, so later IDs may already be gone.
void DestroyEachStillAlive(const std::vector<int>& instanceIDs)
{
    for (int instanceID : instanceIDs)
    {
        if (Object* object = LookupObjectByInstanceIdNoLock(instanceID))
            DestroyObjectImmediate(object);
    }
}

void DestroyLevelManagers()
{
    std::vector<int> managers;
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
    {
        GameManager* manager = GetManagerContext().GetManager(slot);
        if (manager && manager->IsDerivedFrom(kClassIDLevelGameManager))
            managers.push_back(manager->GetInstanceID());
    }
    DestroyEachStillAlive(managers);
}

// Closes a level file whose objects have all been read, unless it came from memory or the
// download cache (those stay registered until their owner releases them).
void UnloadLevelStream(const std::string& path)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    if (manager && !manager->IsExplicitlyLoaded(path))
        manager->UnloadStream(path);
}

// The level-independent steps after a level's managers are in place.
void AfterLevelManagersLoaded()
{
    if (GameManager* physics = GetManagerPtrFromContext(ManagerContext::kPhysicsManager))
        physics->AfterLoad(kAfterLoadDefault);
    if (GetManagerPtrFromContext(ManagerContext::kDelayedCallManager))
        GetDelayedCallManager().Update(kDelayedCallAfterLevelLoad);
    // The new level's render settings take the current quality level; the window is left as is.
    if (GetManagerPtrFromContext(ManagerContext::kQualitySettings))
        GetQualitySettings().ApplySettings(-1, false);
}

// Every object in the table, by ID, so that deleting one does not invalidate the walk.
std::vector<int> AllLiveObjectIDs()
{
    std::vector<int> ids;
    Object::FindInstanceIdsOfClass(kClassIDObject, &ids);
    return ids;
}

void DeleteObjectsWhere(BulkObjectDeletion& deletion, bool (*predicate)(const Object&))
{
    for (int instanceID : AllLiveObjectIDs())
    {
        Object* object = LookupObjectByInstanceIdNoLock(instanceID);
        if (object && predicate(*object))
            deletion.Delete(object);
    }
}

void DestroyGameObjectsWhere(bool (*predicate)(const Object&))
{
    std::vector<int> gameObjects;
    for (int instanceID : AllLiveObjectIDs())
    {
        Object* object = LookupObjectByInstanceIdNoLock(instanceID);
        if (object && object->GetInstanceClassID() == kClassIDGameObject && predicate(*object))
            gameObjects.push_back(instanceID);
    }
    DestroyEachStillAlive(gameObjects);
}
// Of several managers of one class: the one already in the slot, else the first of the loaded
// list, else the lowest ID.
GameManager* ChooseManagerToKeep(const std::vector<GameManager*>& candidates, GameManager* previous,
                                 const std::vector<int>& loadedIDs)
{
    if (std::find(candidates.begin(), candidates.end(), previous) != candidates.end())
        return previous;
    for (int instanceID : loadedIDs)
    {
        for (GameManager* candidate : candidates)
        {
            if (candidate->GetInstanceID() == instanceID)
                return candidate;
        }
    }
    return *std::min_element(candidates.begin(), candidates.end(),
                             [](GameManager* left, GameManager* right)
                             { return left->GetInstanceID() < right->GetInstanceID(); });
}
} // namespace

bool InitializeEngine()
{
    RegisterAllClasses();
    InitializeClassRegistry(); // numbers the messages too
    GetManagerContext().InitializeClassIds();
    RegisterDefaultTagsAndLayers();
    InstallPlayerLoopGameClock();
    InitGUIState();
    SetTouchMouseEventSink(&PostGUIInputEvent);
    return true;
}

std::string PreloadGlobalManagers(const std::string& path)
{
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    ManagerContext& context = GetManagerContext();
    for (int slot : kPreloadedSlots)
    {
        Object* object = nullptr;
        if (persistentManager)
            object = DereferenceInstanceId(persistentManager->GetInstanceIDFromPathAndFileID(path, slot + 1));
        // Only a manager of the slot's class goes into the slot: its readers cast it.
        const int classID = context.GetClassID(slot);
        if (!object || classID == kClassIDNone || !object->IsDerivedFrom(classID))
        {
            context.SetManager(slot, nullptr);
            return FormatString("Could not preload global game manager #%i", slot);
        }
        context.SetManager(slot, static_cast<GameManager*>(object));
    }
    return std::string();
}

bool InitializeEngineGraphics()
{
    // The shader globals and the identity transform are made again after a clean-up emptied the
    // globals and destroyed the transform; both calls are idempotent.
    InitShaderGlobals();
    if (!s_EngineGraphicsInitialized)
    {
        InitializeAllClasses();
        GameObject::InitializeMessageHandlers();
        GetBuiltinResourceManager().Initialize();
        InitializeBuiltinTextures();
        Shader::GetDefault();
        s_EngineGraphicsInitialized = true;
    }
    Renderer::CreateIdentityTransform();
    return true;
}

std::string PlayerLoadGlobalManagers(const std::string& path)
{
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    if (!persistentManager)
        return FormatString("Could not load global game manager #%i\n", 0);
    ManagerContext& context = GetManagerContext();
    for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
    {
        const int slotClassID = context.GetClassID(slot);
        if (slotClassID == kClassIDNone)
        {
            context.SetManager(slot, nullptr);
            continue;
        }
        const int fileID = slot + 1;
        const int classInFile = persistentManager->GetClassIDFromPathAndFileID(path, fileID);
        if (IsClassDerivedFrom(classInFile, kClassIDGlobalGameManager))
        {
            Object* object = DereferenceInstanceId(persistentManager->GetInstanceIDFromPathAndFileID(path, fileID));
            if (!object || !object->IsDerivedFrom(slotClassID))
                return FormatString("Could not load global game manager #%i\n", slot);
            context.SetManager(slot, static_cast<GameManager*>(object));
        }
        else
            context.SetManager(slot, CreateDefaultManager(slotClassID));
    }

    const std::string problems = ValidateManagerContext();
    if (!problems.empty())
        return FormatString("PlayerLoadGlobalManagers: %s\n", problems.c_str());
    persistentManager->RaiseInstanceIDBounds();
    return std::string();
}

GameManager* CreateDefaultManager(int classID)
{
    Object* object = CreateObjectFromClassId(classID, 0, nullptr, kCreateObjectDefault);
    GameManager* manager = ObjectDynamicCast<GameManager>(object);
    if (!manager)
    {
        // Not a manager class: nothing may stay behind in the table.
        DestroyEngineObject(object);
        return nullptr;
    }
    manager->Reset();
    manager->AfterLoad(kAfterLoadDefault);
    manager->SetName(ClassIdToName(classID).c_str());
    return manager;
}

std::string ValidateManagerContext()
{
    std::vector<Object*> managers;
    Object::FindObjectsOfClass(kClassIDGameManager, &managers);
    ManagerContext& context = GetManagerContext();
    std::string problems;
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
    {
        context.SetManager(slot, nullptr);
        const int classID = context.GetClassID(slot);
        if (classID == kClassIDNone)
            continue;
        GameManager* found = nullptr;
        int count = 0;
        for (Object* manager : managers)
        {
            if (manager->IsDerivedFrom(classID))
            {
                found = static_cast<GameManager*>(manager);
                ++count;
            }
        }
        if (count == 1)
            context.SetManager(slot, found);
        else if (slot < ManagerContext::kGlobalManagerCount)
            problems += (count == 0 ? " Missing " : " Too many instances of ") + ClassIdToName(classID);
    }
    return problems;
}

void RegisterLoadedManagers(const std::vector<int>& managerIDs)
{
    for (int instanceID : managerIDs)
    {
        if (!ObjectDynamicCast<GameManager>(DereferenceInstanceId(instanceID)))
            ErrorString("manager == NULL");
    }

    std::vector<Object*> managers;
    Object::FindObjectsOfClass(kClassIDGameManager, &managers);
    std::map<int, std::vector<GameManager*>> byClass; // exact class, not derivation
    for (Object* manager : managers)
        byClass[manager->GetInstanceClassID()].push_back(static_cast<GameManager*>(manager));

    ManagerContext& context = GetManagerContext();
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
    {
        GameManager* previous = context.GetManager(slot);
        context.SetManager(slot, nullptr);
        const int classID = context.GetClassID(slot);
        if (classID == kClassIDNone)
            continue;
        std::vector<GameManager*>& candidates = byClass[classID];
        if (candidates.empty())
        {
            context.SetManager(slot, CreateDefaultManager(classID));
            continue;
        }
        GameManager* kept = candidates[0];
        if (candidates.size() > 1)
        {
            ErrorString("Multiple managers are loaded of type: " + ClassIdToName(classID));
            kept = ChooseManagerToKeep(candidates, previous, managerIDs);
            // One manager per class: a surplus one left alive would make the next validation
            // empty the slot.
            std::vector<int> surplus;
            for (GameManager* candidate : candidates)
            {
                if (candidate != kept)
                    surplus.push_back(candidate->GetInstanceID());
            }
            DestroyEachStillAlive(surplus);
        }
        context.SetManager(slot, kept);
    }
}

void DestroyLevelObjects()
{
    // No culler may keep records of renderers that are about to go.
    Culler::FlushAll();
    DestroyGameObjectsWhere([](const Object& object) { return !SurvivesLevelUnload(object); });
    // The slots are refilled by RegisterLoadedManagers.
    DestroyLevelManagers();
    if (GameManager* physics = GetManagerPtrFromContext(ManagerContext::kPhysicsManager))
        physics->PhysicsSdkHook();
}

// The objects the loading thread read become live, woken in after-load order.
static void IntegrateLoadedObjects()
{
    if (PersistentManager* persistentManager = GetPersistentManagerPtr())
        persistentManager->IntegrateAllThreadedObjects();
}

void FinishLoadLevel(const std::string& levelPath, const std::vector<int>& managerIDs)
{
    RegisterLoadedManagers(managerIDs);
    IntegrateLoadedObjects();
    UnloadLevelStream(levelPath);
    ValidateManagerContext();
    // Layouts of the old level's fonts go before the unused assets do.
    TextMeshGenerator2::ClearCache();
    GarbageCollectSharedAssets();
    AfterLevelManagersLoaded();
}

void FinishLoadMainData(const std::vector<int>& managerIDs)
{
    DestroyLevelManagers();
    RegisterLoadedManagers(managerIDs);
    IntegrateLoadedObjects();
    UnloadLevelStream("mainData");
    AfterLevelManagersLoaded();
}

void FinishLoadLevelAdditive(const std::string& levelPath, const std::vector<int>* loadedIDs)
{
    if (loadedIDs)
    {
        for (int instanceID : *loadedIDs)
        {
            Object* object = LookupObjectByInstanceIdNoLock(instanceID);
            if (object && object->GetInstanceClassID() == kClassIDLightmapSettings)
            {
                // The level's own settings would compete with the current level's.
                DestroyObjectImmediate(object);
                break;
            }
        }
    }
    UnloadLevelStream(levelPath);
}

void CleanupEngine()
{
    GetRenderBufferManager().ReleaseAll();
    // Before the objects go: the global would point at a deleted transform.
    Renderer::DestroyIdentityTransform();
    TextMeshGenerator2::ClearCache();
    CleanupAllObjects();
    CleanupMessageIdentifierList();
    CleanupAllClasses();
    ShutdownShaders();
    SetTouchMouseEventSink(nullptr);
    CleanupGUIState();
}

void CleanupAllObjects()
{
    DestroyGameObjectsWhere([](const Object& object) { return !SurvivesLevelUnload(object); });
    DestroyGameObjectsWhere([](const Object& object) { return !object.IsPersistent(); });

    // Lock order: the persistent manager before the object table, as everywhere else.
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    if (persistentManager)
        persistentManager->Lock();
    BulkObjectDeletion deletion;
    DeleteObjectsWhere(
        deletion, [](const Object& object)
        { return !object.IsDerivedFrom(kClassIDGameManager) && !object.IsDontUnload(); });
    DeleteObjectsWhere(deletion, [](const Object& object) { return !object.IsDerivedFrom(kClassIDGameManager); });
    ManagerContext& context = GetManagerContext();
    for (int slot = ManagerContext::kManagerCount - 1; slot >= 1; --slot)
    {
        GameManager* manager = context.GetManager(slot);
        if (!manager)
            continue;
        if (persistentManager)
            persistentManager->MakeObjectUnpersistent(manager->GetInstanceID(), PersistentObjectLoader::kKeepFileEntry);
        deletion.Delete(manager); // its destructor empties the slot
    }
    DeleteObjectsWhere(deletion, [](const Object&) { return true; });
    if (persistentManager)
        persistentManager->Unlock();
    deletion.Finish();
}
