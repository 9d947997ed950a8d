// Loading the global managers from a "mainData" written in the test through the engine's own
// transfer (manager of slot N at path ID N + 1), validation of the manager table, registering a
// level's managers, destroying the previous level, the finishing steps of level, first-scene and
// additive loads, and the clean-up at quit.
#include "Runtime/Misc/SaveAndLoadHelper.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/HaloManager.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Misc/GameObjectUtility.h"
#include "Runtime/Misc/LoadingTestSupport.h"
#include "tests/LogCapture.h"
#include "tests/TestPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>

namespace
{
const int kGlobalCount = ManagerContext::kGlobalManagerCount;

class SaveAndLoadHelperTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        // Earlier tests of the process may have raised the counters; every object is gone.
        ResetInstanceIdCountersForTests();
        DataFolderTest::SetUp();
    }
    void TearDown() override
    {
        CleanupAllObjects();
        DataFolderTest::TearDown();
    }

    static int SlotClass(int slot) { return GetManagerContext().GetClassID(slot); }
    static GameManager* Slot(int slot) { return GetManagerContext().GetManager(slot); }

    // "mainData" with a default manager of every global slot at path ID slot + 1, except the
    // slots left out; `replaced` puts another object at a slot's place.
    void WriteMainData(const std::vector<int>& leftOut, std::map<int, Object*> replaced = {})
    {
        PlacedObjects objects;
        for (int slot = 0; slot < kGlobalCount; ++slot)
        {
            if (std::find(leftOut.begin(), leftOut.end(), slot) != leftOut.end())
                continue;
            Object* object = replaced.count(slot) ? replaced[slot] : CreateDefaultManager(SlotClass(slot));
            objects.push_back(std::make_pair(slot + 1, object));
        }
        WriteFile("mainData", objects);
    }

    int MainDataID(int slot) { return AtPath("mainData", slot + 1); }
    int AtPath(const char* path, int pathID) { return m_Manager->GetInstanceIDFromPathAndFileID(path, pathID); }

    GameObject* NewGameObject(const char* name) { return CreateGameObject(name, {"Transform"}); }

    LogCapture m_Log;
};

TEST_F(SaveAndLoadHelperTest, PreloadStopsAtTheMissingInputManager)
{
    WriteMainData({ManagerContext::kInputManager});
    EXPECT_EQ("Could not preload global game manager #1", PreloadGlobalManagers("mainData"));
    ASSERT_NE(nullptr, Slot(ManagerContext::kPlayerSettings));
    EXPECT_EQ(MainDataID(0), Slot(ManagerContext::kPlayerSettings)->GetInstanceID());
    for (int slot : {ManagerContext::kInputManager, ManagerContext::kBuildSettings, ManagerContext::kRenderManager,
                     ManagerContext::kQualitySettings})
        EXPECT_EQ(nullptr, Slot(slot)) << slot;
}

TEST_F(SaveAndLoadHelperTest, BadMainDataStopsThePreload)
{
    // No file; a file of garbage; a file whose first place holds a manager of another class.
    EXPECT_EQ("Could not preload global game manager #0", PreloadGlobalManagers("mainData"));
    {
        std::ofstream garbage(JoinPath(m_Folder, "mainData"), std::ios::binary);
        garbage << std::string(300, '\x7f');
    }
    EXPECT_EQ("Could not preload global game manager #0", PreloadGlobalManagers("mainData"));
    m_Log.Take();
    m_Manager->ForgetObjectsOfFile("mainData");
    WriteMainData({}, {{ManagerContext::kPlayerSettings, CreateDefaultManager(kClassIDTimeManager)}});
    EXPECT_EQ("Could not preload global game manager #0", PreloadGlobalManagers("mainData"));
    EXPECT_EQ(nullptr, Slot(ManagerContext::kPlayerSettings)); // never a manager of another class
}

TEST_F(SaveAndLoadHelperTest, AllManagersLoadIntoTheirSlots)
{
    WriteMainData({});
    ASSERT_EQ("", PreloadGlobalManagers("mainData"));
    GameManager* preloadedInput = Slot(ManagerContext::kInputManager);
    const int runtimeBefore = NewObject<EditorExtension>()->GetInstanceID();
    ASSERT_GT(runtimeBefore, -10000);

    ASSERT_EQ("", PlayerLoadGlobalManagers("mainData"));
    EXPECT_EQ(preloadedInput, Slot(ManagerContext::kInputManager));
    for (int slot = 0; slot < kGlobalCount; ++slot)
    {
        ASSERT_NE(nullptr, Slot(slot)) << slot;
        EXPECT_EQ(SlotClass(slot), Slot(slot)->GetInstanceClassID());
        EXPECT_TRUE(Slot(slot)->IsPersistent()) << slot;
        EXPECT_EQ(MainDataID(slot), Slot(slot)->GetInstanceID()) << slot;
    }
    for (int slot = kGlobalCount; slot < ManagerContext::kManagerCount; ++slot)
        EXPECT_EQ(nullptr, Slot(slot));
    // Instance IDs move past the ranges the global managers may use.
    EXPECT_EQ(10002, m_Manager->GetInstanceIDFromPathAndFileID("level0", 1));
    EXPECT_LE(NewObject<EditorExtension>()->GetInstanceID(), -10002);
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST_F(SaveAndLoadHelperTest, OptionalManagersMissingOrReplacedGetDefaults)
{
    // The place of the notification manager holds a game object; the network manager is absent.
    WriteMainData({ManagerContext::kNetworkManager}, {{ManagerContext::kNotificationManager, NewGameObject("Odd")}});
    ASSERT_EQ("", PreloadGlobalManagers("mainData"));
    ASSERT_EQ("", PlayerLoadGlobalManagers("mainData"));
    for (int slot : {ManagerContext::kNotificationManager, ManagerContext::kNetworkManager})
    {
        ASSERT_NE(nullptr, Slot(slot));
        EXPECT_EQ(SlotClass(slot), Slot(slot)->GetInstanceClassID());
        EXPECT_FALSE(Slot(slot)->IsPersistent());
        EXPECT_EQ(ClassIdToName(SlotClass(slot)), Slot(slot)->GetName());
    }
    EXPECT_EQ(0, Object::FindObjectsOfClass(kClassIDGameObject, nullptr)); // the odd object is not loaded
}

TEST_F(SaveAndLoadHelperTest, AGlobalManagerOfTheWrongClassFailsTheLoad)
{
    WriteMainData({}, {{ManagerContext::kAnimationManager, CreateDefaultManager(kClassIDTimeManager)}});
    ASSERT_EQ("", PreloadGlobalManagers("mainData"));
    EXPECT_EQ("Could not load global game manager #8\n", PlayerLoadGlobalManagers("mainData"));
    EXPECT_NE(nullptr, Slot(ManagerContext::kTimeManager));
    for (int slot = ManagerContext::kAnimationManager; slot < kGlobalCount; ++slot)
    {
        // Later slots keep what they held: the preloaded ones stay.
        const bool preloaded = slot == ManagerContext::kBuildSettings || slot == ManagerContext::kQualitySettings;
        EXPECT_EQ(preloaded, Slot(slot) != nullptr) << slot;
    }
    // Instance IDs are not raised after a failed load.
    EXPECT_LT(m_Manager->GetInstanceIDFromPathAndFileID("level0", 1), 10000);
}

TEST_F(SaveAndLoadHelperTest, ValidationReportsMissingAndDuplicateGlobalManagers)
{
    std::string expected;
    for (int slot = 0; slot < kGlobalCount; ++slot)
        expected += " Missing " + ClassIdToName(SlotClass(slot));
    EXPECT_EQ(expected, ValidateManagerContext());

    WriteMainData({});
    ASSERT_EQ("", PreloadGlobalManagers("mainData"));
    CreateDefaultManager(kClassIDTimeManager); // a second time manager
    EXPECT_EQ("PlayerLoadGlobalManagers:  Too many instances of TimeManager\n", PlayerLoadGlobalManagers("mainData"));
    EXPECT_EQ(nullptr, Slot(ManagerContext::kTimeManager));

    // Level slots with two candidates stay empty without a word.
    for (const Object* object :
         {CreateDefaultManager(kClassIDRenderSettings), CreateDefaultManager(kClassIDRenderSettings)})
        ASSERT_NE(nullptr, object);
    EXPECT_EQ(" Too many instances of TimeManager", ValidateManagerContext());
    EXPECT_EQ(nullptr, Slot(ManagerContext::kRenderSettings));
}

TEST_F(SaveAndLoadHelperTest, TheDataBuildsMainDataStartsTheEngine)
{
    // The Data folder the data build makes from content/: the global managers, then the first
    // scene's level managers and its "Main" game object with a transform.
    m_Manager->SetPathRemap("mainData", JoinPath(ORVIK_DATA_DIR, "mainData"));
    ASSERT_EQ("", PreloadGlobalManagers("mainData"));
    ASSERT_EQ("", PlayerLoadGlobalManagers("mainData"));
    for (int slot = 0; slot < kGlobalCount; ++slot)
    {
        ASSERT_NE(nullptr, Slot(slot)) << slot;
        EXPECT_EQ(MainDataID(slot), Slot(slot)->GetInstanceID()) << ClassIdToName(SlotClass(slot));
    }

    RegisterLoadedManagers({});
    std::vector<int> levelManagers;
    for (int pathID = 18; pathID <= 23; ++pathID)
    {
        Object* object = m_Manager->LoadObject(AtPath("mainData", pathID));
        ASSERT_NE(nullptr, object) << pathID;
        if (object->IsDerivedFrom(kClassIDLevelGameManager))
            levelManagers.push_back(object->GetInstanceID());
    }
    FinishLoadMainData(levelManagers);
    ASSERT_EQ(4u, levelManagers.size());
    for (int slot = kGlobalCount; slot < ManagerContext::kManagerCount; ++slot)
        EXPECT_EQ(levelManagers[slot - kGlobalCount], Slot(slot)->GetInstanceID()) << slot;
    GameObject* main = ObjectDynamicCast<GameObject>(LookupObjectByInstanceId(AtPath("mainData", 22)));
    ASSERT_NE(nullptr, main);
    EXPECT_STREQ("Main", main->GetName());
    EXPECT_EQ(AtPath("mainData", 23), main->GetComponentAtIndex(0)->GetInstanceID());
    EXPECT_FALSE(m_Manager->IsStreamLoaded("mainData"));
    EXPECT_TRUE(m_Log.Take().empty());
}

// The level managers a level file may hold, and game objects with transforms.
class LevelLoadTest : public SaveAndLoadHelperTest
{
protected:
    void SetUp() override
    {
        SaveAndLoadHelperTest::SetUp();
        WriteMainData({});
        ASSERT_EQ("", PreloadGlobalManagers("mainData"));
        ASSERT_EQ("", PlayerLoadGlobalManagers("mainData"));
    }

    // "level0": Root (path 1, transform 2) with Child (path 3, transform 4), a Scene (5) and
    // a RenderSettings (6), plus `extra` from path 7 on.
    void WriteLevel(const std::vector<Object*>& extra = {})
    {
        GameObject* root = NewGameObject("Root");
        GameObject* child = NewGameObject("Child");
        GetTransformOf(*child)->SetParent(GetTransformOf(*root));
        PlacedObjects objects = {{1, root},
                                 {2, GetTransformOf(*root)},
                                 {3, child},
                                 {4, GetTransformOf(*child)},
                                 {5, CreateDefaultManager(kClassIDScene)},
                                 {6, CreateDefaultManager(kClassIDRenderSettings)}};
        for (size_t i = 0; i < extra.size(); ++i)
            objects.push_back(std::make_pair(static_cast<int>(7 + i), extra[i]));
        WriteFile("level0", objects);
    }
    // After ReadLevel, the IDs its reservation gave; before, the remapper's.
    int LevelID(int pathID)
    {
        if (pathID >= 1 && pathID <= static_cast<int>(m_ReadIDs.size()))
            return m_ReadIDs[pathID - 1];
        return m_Manager->GetInstanceIDFromPathAndFileID("level0", pathID);
    }
    // Reads the level's objects as the loading thread does (reserved IDs, queued for
    // integration), on this thread.
    void ReadLevel(int count)
    {
        std::vector<int> pathIDs;
        for (int pathID = 1; pathID <= count; ++pathID)
            pathIDs.push_back(pathID);
        m_ReadIDs.assign(count, 0);
        ASSERT_EQ(0, m_Manager->LoadFileCompletelyThreaded("level0", pathIDs.data(), m_ReadIDs.data(), count, true));
    }
    std::vector<int> m_ReadIDs;
};

TEST_F(LevelLoadTest, RegisteringAnEmptyListGivesEveryLevelSlotADefault)
{
    RegisterLoadedManagers({});
    for (int slot = kGlobalCount; slot < ManagerContext::kManagerCount; ++slot)
    {
        ASSERT_NE(nullptr, Slot(slot)) << slot;
        EXPECT_EQ(SlotClass(slot), Slot(slot)->GetInstanceClassID());
    }
    EXPECT_EQ(MainDataID(ManagerContext::kTimeManager), Slot(ManagerContext::kTimeManager)->GetInstanceID());

    GameObject* notAManager = NewGameObject("x");
    RegisterLoadedManagers({notAManager->GetInstanceID(), 123456});
    EXPECT_EQ((std::vector<std::string>{"manager == NULL", "manager == NULL"}), m_Log.Take());
}

TEST_F(LevelLoadTest, ALevelReplacesThePreviousOne)
{
    WriteLevel();
    RegisterLoadedManagers({}); // the previous level's managers are defaults
    GameManager* oldScene = Slot(ManagerContext::kScene);
    GameObject* oldParent = NewGameObject("Old parent");
    GameObject* oldChild = NewGameObject("Old child");
    GetTransformOf(*oldChild)->SetParent(GetTransformOf(*oldParent));
    const int oldIDs[] = {oldScene->GetInstanceID(), oldParent->GetInstanceID(), oldChild->GetInstanceID(),
                          GetTransformOf(*oldChild)->GetInstanceID()};
    GameObject* kept = NewGameObject("Kept");
    kept->SetHideFlags(4);

    DestroyLevelObjects();
    for (int id : oldIDs)
        EXPECT_EQ(nullptr, LookupObjectByInstanceId(id)) << id;
    for (int slot = kGlobalCount; slot < ManagerContext::kManagerCount; ++slot)
        EXPECT_EQ(nullptr, Slot(slot)) << slot;
    EXPECT_EQ(kept, LookupObjectByInstanceId(kept->GetInstanceID()));
    EXPECT_NE(nullptr, Slot(ManagerContext::kTimeManager)); // global managers stay

    ReadLevel(6);
    FinishLoadLevel("level0", {LevelID(5), LevelID(6)});
    EXPECT_EQ(LevelID(5), Slot(ManagerContext::kScene)->GetInstanceID());
    EXPECT_EQ(LevelID(6), Slot(ManagerContext::kRenderSettings)->GetInstanceID());
    ASSERT_NE(nullptr, Slot(ManagerContext::kHaloManager)); // not in the level: a default
    EXPECT_FALSE(Slot(ManagerContext::kHaloManager)->IsPersistent());
    EXPECT_NE(nullptr, Slot(ManagerContext::kLightmapSettings));

    GameObject* root = ObjectDynamicCast<GameObject>(LookupObjectByInstanceId(LevelID(1)));
    Transform* child = ObjectDynamicCast<Transform>(LookupObjectByInstanceId(LevelID(4)));
    ASSERT_TRUE(root && child);
    EXPECT_STREQ("Root", root->GetName());
    ASSERT_EQ(1, root->GetComponentCount());
    EXPECT_EQ(LevelID(2), root->GetComponentAtIndex(0)->GetInstanceID());
    EXPECT_EQ(LevelID(3), child->GetGameObjectInstanceID());
    EXPECT_EQ(GetTransformOf(*root), child->GetParent());
    EXPECT_FALSE(m_Manager->IsStreamLoaded("level0")); // closed; its objects stay
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST_F(LevelLoadTest, AnExplicitlyLoadedLevelStaysRegistered)
{
    // A level of a web stream lives in memory blocks under its stream name.
    WriteLevel();
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(bytes, JoinPath(m_Folder, "level0")));
    std::vector<uint8_t> block(102400);
    ASSERT_LE(bytes.size(), block.size());
    std::copy(bytes.begin(), bytes.end(), block.begin());
    ASSERT_TRUE(m_Manager->LoadMemoryStream("BuildPlayer-Level", {block.data()}, 0, static_cast<int>(bytes.size())));
    const int scene = m_Manager->GetInstanceIDFromPathAndFileID("BuildPlayer-Level", 5);

    DestroyLevelObjects();
    ASSERT_NE(nullptr, m_Manager->LoadObject(scene));
    FinishLoadLevel("BuildPlayer-Level", {scene});
    EXPECT_EQ(scene, Slot(ManagerContext::kScene)->GetInstanceID());
    EXPECT_TRUE(m_Manager->IsStreamLoaded("BuildPlayer-Level"));
    EXPECT_TRUE(m_Manager->IsExplicitlyLoaded("BuildPlayer-Level"));
    CleanupAllObjects(); // before the blocks go
    m_Manager->UnloadStream("BuildPlayer-Level");
}

TEST_F(LevelLoadTest, DuplicateLevelManagersKeepOneInTheSlot)
{
    WriteLevel({CreateDefaultManager(kClassIDRenderSettings)});
    RegisterLoadedManagers({});
    DestroyLevelObjects();
    ReadLevel(7);
    FinishLoadLevel("level0", {LevelID(5), LevelID(6), LevelID(7)});
    EXPECT_EQ((std::vector<std::string>{"Multiple managers are loaded of type: RenderSettings"}), m_Log.Take());
    ASSERT_NE(nullptr, Slot(ManagerContext::kRenderSettings));
    EXPECT_EQ(LevelID(6), Slot(ManagerContext::kRenderSettings)->GetInstanceID());
    EXPECT_EQ(1, Object::FindObjectsOfClass(kClassIDRenderSettings, nullptr));
}

TEST_F(LevelLoadTest, FirstSceneReplacesTheLevelManagersAndClosesMainData)
{
    RegisterLoadedManagers({});
    const int defaultScene = Slot(ManagerContext::kScene)->GetInstanceID();
    GameManager* loadedScene = CreateDefaultManager(kClassIDScene);
    FinishLoadMainData({loadedScene->GetInstanceID()});
    EXPECT_EQ(nullptr, LookupObjectByInstanceId(defaultScene));
    EXPECT_EQ(loadedScene, Slot(ManagerContext::kScene));
    EXPECT_NE(nullptr, Slot(ManagerContext::kRenderSettings));
    EXPECT_FALSE(m_Manager->IsStreamLoaded("mainData"));
    // Global managers read from the closed file stay loaded.
    EXPECT_EQ(MainDataID(ManagerContext::kTagManager), Slot(ManagerContext::kTagManager)->GetInstanceID());
}

// A level without a halo manager gets the default before its objects wake, so its halos, and a
// light's halo, hold records there from the start; on the first scene as on a later level.
TEST_F(LevelLoadTest, HalosOfALevelWithoutHaloManagerRegisterWithTheDefault)
{
    GameObject* glow = NewGameObject("Glow");
    Halo* halo = static_cast<Halo*>(AddComponent(*glow, kClassIDHalo, nullptr));
    GameObject* lamp = NewGameObject("Lamp");
    Light* light = static_cast<Light*>(AddComponent(*lamp, kClassIDLight, nullptr));
    ASSERT_TRUE(halo && light);
    light->SetDrawHalo(true);
    WriteLevel({glow, GetTransformOf(*glow), halo, lamp, GetTransformOf(*lamp), light});
    for (bool firstScene : {false, true})
    {
        SCOPED_TRACE(firstScene ? "first scene" : "later level");
        RegisterLoadedManagers({});
        DestroyLevelObjects();
        ReadLevel(12);
        if (firstScene)
            FinishLoadMainData({LevelID(5), LevelID(6)});
        else
            FinishLoadLevel("level0", {LevelID(5), LevelID(6)});
        HaloManager* halos = GetHaloManagerPtr();
        ASSERT_NE(nullptr, halos);
        const Halo* loadedHalo = ObjectDynamicCast<Halo>(LookupObjectByInstanceId(LevelID(9)));
        ASSERT_NE(nullptr, loadedHalo);
        EXPECT_NE(0, loadedHalo->GetHandle());
        EXPECT_EQ(2u, halos->GetRecords().size());
        DestroyLevelObjects();
        m_ReadIDs.clear();
    }
}

TEST_F(LevelLoadTest, AdditiveLoadDropsOnlyTheFirstLoadedLightmapSettings)
{
    RegisterLoadedManagers({});
    GameManager* current = Slot(ManagerContext::kLightmapSettings);
    GameManager* first = CreateDefaultManager(kClassIDLightmapSettings);
    GameManager* second = CreateDefaultManager(kClassIDLightmapSettings);
    GameObject* loaded = NewGameObject("Loaded");
    const int firstID = first->GetInstanceID();
    const std::vector<int> loadedIDs = {loaded->GetInstanceID(), firstID, second->GetInstanceID()};
    FinishLoadLevelAdditive("level0", &loadedIDs);
    EXPECT_EQ(nullptr, LookupObjectByInstanceId(firstID));
    EXPECT_EQ(second, LookupObjectByInstanceId(second->GetInstanceID()));
    EXPECT_EQ(current, Slot(ManagerContext::kLightmapSettings));
    EXPECT_EQ(loaded, LookupObjectByInstanceId(loaded->GetInstanceID()));
    FinishLoadLevelAdditive("level0", nullptr);
}

TEST_F(LevelLoadTest, CleanupDestroysEverything)
{
    RegisterLoadedManagers({});
    NewGameObject("Kept")->SetHideFlags(4);
    NewGameObject("Plain");
    NewObject<EditorExtension>()->SetHideFlags(4);
    CleanupAllObjects();
    EXPECT_EQ(0, Object::FindObjectsOfClass(kClassIDObject, nullptr));
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
        EXPECT_EQ(nullptr, Slot(slot)) << slot;
}
} // namespace
