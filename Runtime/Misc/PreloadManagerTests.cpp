#include "Runtime/Misc/PreloadManager.h"
#include "Runtime/Misc/GarbageCollectSharedAssets.h"
#include "Runtime/Misc/UnloadUnusedAssetsOperation.h"

#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Threads/Thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace
{
// Everything the operations saw, in order, across both threads.
struct Journal
{
    std::mutex mutex;
    std::vector<std::string> events;
    int destroyed = 0;

    void Add(const std::string& event)
    {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
    }
    std::vector<std::string> Take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }
};

// Records which thread performs it and runs its main-thread step; optionally demands to be
// finished within the next frame.
class RecordingOperation : public PreloadManagerOperation
{
public:
    RecordingOperation(Journal& journal, std::string name, int priority, bool mainThreadStep = false,
                       bool mustComplete = false)
        : m_Journal(journal), m_Name(std::move(name)), m_MainThreadStep(mainThreadStep), m_MustComplete(mustComplete)
    {
        SetPriority(priority);
    }

    void Perform() override
    {
        m_Journal.Add(m_Name + (Thread::CurrentThreadIsMainThread() ? " performed on main" : " performed"));
        if (!m_MainThreadStep)
            SetDone();
    }
    void IntegrateMainThread() override
    {
        m_Journal.Add(m_Name + (Thread::CurrentThreadIsMainThread() ? " integrated on main" : " integrated"));
        SetProgress(1.0f);
        SetDone();
    }
    bool HasIntegrateMainThread() override { return m_MainThreadStep; }
    bool MustCompleteNextFrame() override { return m_MustComplete; }

protected:
    ~RecordingOperation() override { ++m_Journal.destroyed; }

private:
    Journal& m_Journal;
    std::string m_Name;
    bool m_MainThreadStep;
    bool m_MustComplete;
};

// A manager of its own per test, stopped at the end so no thread outlives the test.
class PreloadManagerTest : public ::testing::Test
{
protected:
    void TearDown() override { m_Manager.Stop(); }

    // Queues an operation and drops the creator's reference: the queue's keeps it alive.
    void Queue(RecordingOperation* operation)
    {
        m_Manager.AddToQueue(operation);
        operation->Release();
    }

    // Waiting ends when nothing is queued or loading; the finished operations complete in the
    // next frame's step.
    void FinishAll()
    {
        m_Manager.WaitForAllAsyncOperations();
        m_Manager.UpdatePreloadingSingleStep();
    }

    PreloadManager m_Manager;
    Journal m_Journal;
};

void RecordResume(Object* behaviour, void* data)
{
    static_cast<Journal*>(data)->Add(std::string("resumed ") + (behaviour ? "behaviour" : "nothing"));
}

void RecordCleanup(void* data)
{
    static_cast<Journal*>(data)->Add("coroutine cleaned up");
}
} // namespace

TEST_F(PreloadManagerTest, HighestPriorityRunsFirstAndEqualPrioritiesKeepQueueOrder)
{
    Queue(new RecordingOperation(m_Journal, "low", 0));
    Queue(new RecordingOperation(m_Journal, "high", 5));
    Queue(new RecordingOperation(m_Journal, "high later", 5));
    Queue(new RecordingOperation(m_Journal, "low later", 0));
    FinishAll();

    const std::vector<std::string> expected = {"high performed", "high later performed", "low performed",
                                               "low later performed"};
    EXPECT_EQ(expected, m_Journal.Take());
    EXPECT_FALSE(m_Manager.IsLoadingOrQueued());
    EXPECT_EQ(4, m_Journal.destroyed); // the queue's references were the last ones
}

TEST(PreloadManagerBudgetTest, IntegrationBudgetFollowsTheBackgroundLoadingPriority)
{
    const struct
    {
        int priority;
        double seconds;
    } cases[] = {{0, 0.002}, {1, 0.004}, {2, 0.010}, {3, 0.004}, {4, 0.050}, {5, 0.004}, {-1, 0.004}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.seconds, PreloadManager::GetIntegrationTimeBudget(c.priority)) << c.priority;
}

TEST_F(PreloadManagerTest, StartingTheThreadSetsBelowNormalPriority)
{
    m_Manager.SetThreadPriority(kHighPriority);
    Queue(new RecordingOperation(m_Journal, "op", 0));
    m_Manager.UpdatePreloadingSingleStep();
    EXPECT_EQ(kBelowNormalPriority, m_Manager.GetThreadPriority());
    m_Manager.WaitForAllAsyncOperations();
}

TEST_F(PreloadManagerTest, MainThreadStepRunsOnTheMainThreadBeforeTheCoroutineResumes)
{
    RegisterEngineClassesForTests();
    Object* behaviour = CreateObjectFromClassId(kClassIDGameObject, 0, nullptr, kCreateObjectDefault);
    RecordingOperation* operation = new RecordingOperation(m_Journal, "level", 0, true);
    operation->SetCoroutineCallback(&RecordResume, behaviour, &m_Journal, &RecordCleanup);
    m_Manager.AddToQueue(operation);

    FinishAll();
    // The coroutine resumes in a completion step after the main-thread step: the same step when
    // the loading thread hands the operation back quickly enough, else the next.
    const std::vector<std::string> expected = {"level performed", "level integrated on main", "resumed behaviour",
                                               "coroutine cleaned up"};
    EXPECT_EQ(expected, m_Journal.Take());
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FLOAT_EQ(1.0f, operation->GetProgress());
    // Completion dropped the queue's reference; the creator's is left.
    EXPECT_EQ(1, operation->GetRetainCount());
    operation->Release();
    EXPECT_EQ(1, m_Journal.destroyed);
    DestroyEngineObject(behaviour);
}

TEST_F(PreloadManagerTest, ACoroutineWhoseBehaviourIsGoneIsNotResumedButCleanedUp)
{
    RegisterEngineClassesForTests();
    Object* behaviour = CreateObjectFromClassId(kClassIDGameObject, 0, nullptr, kCreateObjectDefault);
    RecordingOperation* operation = new RecordingOperation(m_Journal, "op", 0);
    operation->SetCoroutineCallback(&RecordResume, behaviour, &m_Journal, &RecordCleanup);
    DestroyEngineObject(behaviour);
    Queue(operation);

    FinishAll();
    const std::vector<std::string> expected = {"op performed", "coroutine cleaned up"};
    EXPECT_EQ(expected, m_Journal.Take());
}

TEST_F(PreloadManagerTest, AnOperationThatMustCompleteMakesTheFrameWaitForTheWholeQueue)
{
    Queue(new RecordingOperation(m_Journal, "first", 0, true));
    Queue(new RecordingOperation(m_Journal, "urgent", 0, true, true));
    m_Manager.UpdatePreloading();

    EXPECT_FALSE(m_Manager.IsLoadingOrQueued());
    const std::vector<std::string> expected = {"first performed", "first integrated on main", "urgent performed",
                                               "urgent integrated on main"};
    EXPECT_EQ(expected, m_Journal.Take());
}

TEST_F(PreloadManagerTest, NothingIsPerformedWhileTheMainThreadHoldsPreloading)
{
    m_Manager.LockPreloading();
    Queue(new RecordingOperation(m_Journal, "op", 0));
    for (int frame = 0; frame < 3; ++frame)
        m_Manager.UpdatePreloadingSingleStep();
    EXPECT_TRUE(m_Journal.Take().empty());
    EXPECT_TRUE(m_Manager.IsLoadingOrQueued());

    m_Manager.UnlockPreloading();
    m_Manager.WaitForAllAsyncOperations();
    EXPECT_EQ(std::vector<std::string>{"op performed"}, m_Journal.Take());
}

static int s_Collections = 0;
static bool s_CollectedOnMainThread = false;

TEST_F(PreloadManagerTest, UnusedAssetsAreCollectedOnTheMainThreadWhileTheLoaderWaits)
{
    RegisterEngineClassesForTests();
    s_Collections = 0;
    UnusedAssetCollectionHooks hooks;
    hooks.m_CollectManagedHeap = []
    {
        ++s_Collections;
        s_CollectedOnMainThread = Thread::CurrentThreadIsMainThread();
    };
    SetUnusedAssetCollectionHooks(hooks);

    UnloadUnusedAssetsOperation* operation = new UnloadUnusedAssetsOperation();
    m_Manager.AddToQueue(operation);
    FinishAll();
    EXPECT_TRUE(operation->IsDone());
    EXPECT_EQ(1.0f, operation->GetProgress());
    EXPECT_GE(s_Collections, 1);
    EXPECT_TRUE(s_CollectedOnMainThread);
    operation->Release();
    SetUnusedAssetCollectionHooks(UnusedAssetCollectionHooks());
}

TEST_F(PreloadManagerTest, StopDropsQueuedOperationsWithoutResumingTheirCoroutines)
{
    RecordingOperation* operation = new RecordingOperation(m_Journal, "never", 0);
    operation->SetCoroutineCallback(&RecordResume, nullptr, &m_Journal, &RecordCleanup);
    Queue(operation);
    m_Manager.Stop();

    EXPECT_EQ(std::vector<std::string>{"coroutine cleaned up"}, m_Journal.Take());
    EXPECT_EQ(1, m_Journal.destroyed);
    EXPECT_FALSE(m_Manager.IsLoadingOrQueued());
}

#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Misc/LoadingTestSupport.h"
#include "Runtime/Misc/Player.h"
#include "Runtime/Misc/PreloadData.h"
#include "Runtime/Misc/SaveAndLoadHelper.h"
#include "tests/Deadline.h"
#include "tests/LogCapture.h"

namespace
{
// Every reading of the clock is one millisecond later, whichever thread reads it: the per-frame
// integration budget then bounds the objects per frame by a count, not by the machine's speed.
std::atomic<int64_t> s_ClockReadings{0};
double ReadSteppingClock()
{
    return static_cast<double>(++s_ClockReadings) * 0.001;
}

class BackgroundLevelLoadTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        InstallPlayerLevelHooks();
        SetElapsedTimeSource(&ReadSteppingClock);
    }
    void TearDown() override
    {
        m_Preload.Stop();
        SetElapsedTimeSource(nullptr);
        CleanupAllObjects(); // what the load made must not meet later tests' IDs
        DataFolderTest::TearDown();
    }

    PreloadManager m_Preload;
};
} // namespace

TEST_F(BackgroundLevelLoadTest, FramesRunWhileALevelLoadsAndItsAssetsIntegrateOverSeveralFrames)
{
    const int kAssetCount = 20;
    PlacedObjects shared = {{1, NewObject<PreloadData>()}};
    for (int i = 0; i < kAssetCount; ++i)
        shared.push_back({2 + i, NewObject<GameObject>()});
    WriteFile("sharedassets1.assets", shared);
    GameObject* levelObject = NewObject<GameObject>();
    levelObject->SetName("LevelRoot");
    WriteFile("level0", {{1, levelObject}});

    std::vector<int> assetIDs;
    for (int i = 0; i < kAssetCount; ++i)
        assetIDs.push_back(m_Manager->GetInstanceIDFromPathAndFileID("sharedassets1.assets", 2 + i));
    auto liveAssets = [&]()
    {
        int live = 0;
        for (int id : assetIDs)
            live += LookupObjectByInstanceId(id) ? 1 : 0;
        return live;
    };

    auto levelRootLive = []()
    {
        std::vector<Object*> gameObjects;
        Object::FindObjectsOfClass(kClassIDGameObject, &gameObjects);
        for (Object* object : gameObjects)
        {
            if (std::string(object->GetName()) == "LevelRoot")
                return true;
        }
        return false;
    };

    AsyncOperation* operation = m_Preload.LoadLevelAsync("level0", "sharedassets1.assets", 1, 1, false);
    // Frames run back to back until the operation completes; the loading thread may be as slow
    // as it likes, only the ordering is checked.
    const Deadline deadline;
    int framesThatIntegrated = 0;
    bool levelRootBeforeAssets = false;
    while (!operation->IsDone())
    {
        const int before = liveAssets();
        m_Preload.UpdatePreloading();
        const int after = liveAssets();
        if (after > before)
            ++framesThatIntegrated;
        // The level's objects integrate in its main-thread step, after every shared asset.
        levelRootBeforeAssets = levelRootBeforeAssets || (after < kAssetCount && levelRootLive());
        ASSERT_FALSE(deadline.HasPassed()) << "the level load did not finish in " << kTestDeadlineSeconds << " s";
    }
    // Completion drops the queue's reference, in this frame or a later one.
    while (operation->GetRetainCount() > 1)
    {
        m_Preload.UpdatePreloading();
        ASSERT_FALSE(deadline.HasPassed()) << "the level load did not complete in " << kTestDeadlineSeconds << " s";
    }
    operation->Release();

    // The assets integrate a few per frame (each clock reading is a millisecond of the budget),
    // so 20 take several frames before the level's main-thread step can run.
    EXPECT_GT(framesThatIntegrated, 1);
    EXPECT_FALSE(levelRootBeforeAssets);
    EXPECT_EQ(kAssetCount, liveAssets());
    EXPECT_TRUE(levelRootLive());
}

#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/LevelTestSupport.h"

namespace
{
const int kSharedAssets = 12;
const int kLevelObjects = 12;
const int kLevelLinkIndexBase = 1000; // level links count from here, shared ones from 0

std::mutex s_CreationsMutex;
std::map<int, int> s_Creations; // instance ID -> objects made for it
std::atomic<int> s_EarlyIntegrations{0};
std::atomic<int> s_LevelReads{0};
std::atomic<int> s_LoaderRanAhead{0};
std::atomic<pid_t> s_LoaderThread{0}; // kernel ID of the thread that reads objects off the main thread

bool IsLevelObject(Object& object)
{
    if (LevelLink* link = ObjectDynamicCast<LevelLink>(&object))
        return link->m_Index >= kLevelLinkIndexBase;
    return object.IsDerivedFrom(kClassIDGameObject) && std::string(object.GetName()).rfind("Level ", 0) == 0;
}

// The engine's read step, counting the objects it makes per instance ID and the level's.
bool CountingCreateAndTransfer(const SerializedFile::ObjectReadRequest& request, Object*& object, uint32_t& endPosition)
{
    if (!Thread::CurrentThreadIsMainThread())
        s_LoaderThread = static_cast<pid_t>(syscall(SYS_gettid));
    const bool creates = object == nullptr;
    const bool result = CreateAndTransferObject(request, object, endPosition);
    if (creates && object)
    {
        std::lock_guard<std::mutex> lock(s_CreationsMutex);
        ++s_Creations[request.m_InstanceID];
        if (IsLevelObject(*object))
            ++s_LevelReads;
    }
    return result;
}

// Integrates slowly: each object's integration lasts until the loading thread has run as far as
// it can (it sleeps in a blocking call) or has read the level, so a loader that ran ahead of the
// last shared asset is caught every time. Only shared assets may come through here (the level's
// objects wait for the level switch), and the loading thread reads the level only once the last
// of them is integrated.
void SlowIntegration(Object& object)
{
    if (IsLevelObject(object))
        ++s_EarlyIntegrations;
    WaitUntil([] {
        const pid_t loader = s_LoaderThread.load();
        return s_LevelReads.load() != 0 || (loader != 0 && IsThreadBlocked(loader));
    });
    if (s_LevelReads.load() != 0)
        ++s_LoaderRanAhead;
}

// A level switch (replacing the current level) read on the loading thread, with the global
// managers of a "mainData" in place as the player has them.
class LevelSwitchTest : public DataFolderTest
{
protected:
    void SetUp() override
    {
        DataFolderTest::SetUp();
        InstallPlayerLevelHooks();
        LevelLink::Register();
        PlacedObjects managers;
        for (int slot = 0; slot < ManagerContext::kGlobalManagerCount; ++slot)
            managers.push_back({slot + 1, CreateDefaultManager(GetManagerContext().GetClassID(slot))});
        WriteFile("mainData", managers);
        ASSERT_EQ("", PreloadGlobalManagers("mainData"));
        ASSERT_EQ("", PlayerLoadGlobalManagers("mainData"));
        RegisterLoadedManagers({});
        s_Creations.clear();
        s_EarlyIntegrations = 0;
        s_LevelReads = 0;
        s_LoaderRanAhead = 0;
        s_LoaderThread = 0;
        SerializedFile::SetCreateAndTransferObject(CountingCreateAndTransfer);
        m_Manager->SetIntegrationHookForTests(SlowIntegration);
    }
    void TearDown() override
    {
        m_Preload.Stop();
        m_Manager->SetIntegrationHookForTests(nullptr);
        CleanupAllObjects();
        DataFolderTest::TearDown();
    }

    PreloadManager m_Preload;
};
} // namespace

TEST_F(LevelSwitchTest, ALevelThatFollowsItsSharedAssetsIsIntegratedOnlyByTheSwitchAndNothingIsReadTwice)
{
    // Shared assets: links numbered 0.. at path IDs 2..; the level: game objects whose links
    // point at them, the last asset from the last game object.
    PlacedObjects shared = {{1, NewObject<PreloadData>()}};
    std::vector<int> assetIDs;
    for (int i = 0; i < kSharedAssets; ++i)
    {
        LevelLink* link = NewObject<LevelLink>();
        link->m_Index = i;
        shared.push_back({2 + i, link});
    }
    WriteFile("sharedassets1.assets", shared);
    for (int i = 0; i < kSharedAssets; ++i)
        assetIDs.push_back(m_Manager->GetInstanceIDFromPathAndFileID("sharedassets1.assets", 2 + i));
    PlacedObjects level;
    for (int k = 0; k < kLevelObjects; ++k)
    {
        GameObject* gameObject = CreateGameObject(("Level " + std::to_string(k)).c_str(), {"Transform", "LevelLink"});
        ASSERT_NE(nullptr, gameObject);
        LevelLink* link = ObjectDynamicCast<LevelLink>(gameObject->GetComponentAtIndex(1));
        ASSERT_NE(nullptr, link);
        link->m_Index = kLevelLinkIndexBase + k;
        link->m_Next = PPtr<LevelLink>::FromInstanceID(assetIDs[(kSharedAssets - 1 - k) % kSharedAssets]);
        level.push_back({1 + 3 * k, gameObject});
        level.push_back({2 + 3 * k, gameObject->GetComponentAtIndex(0)});
        level.push_back({3 + 3 * k, link});
    }
    WriteFile("level1", level);

    LogCapture log(true);
    AsyncOperation* operation = m_Preload.LoadLevelAsync("level1", "sharedassets1.assets", 1, 0, false);
    const Deadline deadline;
    while (!operation->IsDone() || operation->GetRetainCount() > 1)
    {
        m_Preload.UpdatePreloading();
        ASSERT_FALSE(deadline.HasPassed()) << "the level switch did not finish in " << kTestDeadlineSeconds << " s";
    }
    operation->Release();

    EXPECT_EQ(0, s_EarlyIntegrations.load());
    EXPECT_EQ(0, s_LoaderRanAhead.load());
    EXPECT_EQ(2 * kLevelObjects, s_LevelReads.load()); // game objects and links
    {
        std::lock_guard<std::mutex> lock(s_CreationsMutex);
        for (const std::pair<const int, int>& creation : s_Creations)
            EXPECT_EQ(1, creation.second) << "instance ID " << creation.first;
        for (int id : assetIDs)
            EXPECT_EQ(1u, s_Creations.count(id)) << "asset " << id;
    }
    // The switch kept every object of the new level: none was integrated early and destroyed
    // with the old level.
    std::vector<Object*> gameObjects;
    Object::FindObjectsOfClass(kClassIDGameObject, &gameObjects);
    std::set<std::string> levelNames;
    for (Object* object : gameObjects)
    {
        if (IsLevelObject(*object))
            levelNames.insert(object->GetName());
    }
    EXPECT_EQ(size_t(kLevelObjects), levelNames.size());
    std::vector<std::string> errors;
    for (const LogCapture::Entry& entry : log.TakeEntries())
    {
        if (entry.type == kLogTypeError || entry.type == kLogTypeAssert)
            errors.push_back(entry.message);
    }
    EXPECT_EQ(std::vector<std::string>(), errors);
}
