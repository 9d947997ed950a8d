// A whole level read on a loading thread while the main thread integrates it within its
// per-frame budget and follows references into it. Counting the objects made per instance ID
// shows that no object is read twice, whichever thread asks first. Meant to run under the
// ThreadSanitizer build as well (-DORVIK_TSAN=ON). Main thread and one test thread.
#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/Serialize/LevelTestSupport.h"
#include "Runtime/Serialize/SerializedObjectCreation.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadEvent.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "tests/Deadline.h"
#include "tests/LogCapture.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace
{
const int kGameObjects = 3334; // with a transform and a link each: 10,002 objects

std::mutex s_CreationsMutex;
std::unordered_map<int, int> s_Creations; // instance ID -> objects made for it
ThreadEvent* s_FirstRead = nullptr;

// The engine's read step, counting the objects it makes.
bool CountingCreateAndTransfer(const SerializedFile::ObjectReadRequest& request, Object*& object, uint32_t& endPosition)
{
    const bool creates = object == nullptr;
    const bool result = CreateAndTransferObject(request, object, endPosition);
    if (creates && object)
    {
        std::lock_guard<std::mutex> lock(s_CreationsMutex);
        if (++s_Creations[request.m_InstanceID] == 1 && s_Creations.size() == 1 && s_FirstRead)
            s_FirstRead->Signal();
    }
    return result;
}

void* LoadLevel(void* userData)
{
    PersistentManager& manager = GetPersistentManager();
    const std::string& path = *static_cast<std::string*>(userData);
    EXPECT_EQ(0, manager.LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, true));
    manager.WaitForThreadedIntegration();
    return nullptr;
}

class ThreadedLevelLoadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/orvik-level-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Folder = pattern;
        m_Path = JoinPath(m_Folder, "level1");
        m_Manager.reset(new PathNamePersistentManager(0, 2));
        ASSERT_TRUE(WriteLinkedLevel(*m_Manager, m_Path, kGameObjects));
        SerializedFile::SetCreateAndTransferObject(CountingCreateAndTransfer);
        s_Creations.clear();
    }
    void TearDown() override
    {
        s_FirstRead = nullptr;
        DestroyTestLevelObjects();
        m_Manager.reset();
        SerializedFile::SetCreateAndTransferObject(nullptr);
        std::string command = "rm -rf '" + m_Folder + "'";
        EXPECT_EQ(0, std::system(command.c_str()));
    }

    std::string m_Folder;
    std::string m_Path;
    std::unique_ptr<PathNamePersistentManager> m_Manager;
};
} // namespace

TEST_F(ThreadedLevelLoadTest, MainThreadIntegratesAndDereferencesWhileTheLevelLoads)
{
    LogCapture log(true);
    const int base = AllocateFileInstanceId() + 2;
    ThreadEvent firstRead;
    s_FirstRead = &firstRead;
    Thread loader;
    ASSERT_TRUE(loader.Run(&LoadLevel, &m_Path));
    const Deadline deadline;

    // From the first object read on, the reservation is active and the load holds the manager:
    // the first dereference waits for the bulk load, the later ones meet queued or integrated
    // objects.
    ASSERT_TRUE(firstRead.WaitForSignal(deadline.GetRemainingSeconds())) << "the loading thread read nothing";
    int visited = 0;
    while (loader.IsRunning() || m_Manager->HasThreadedObjectsToIntegrate())
    {
        ASSERT_FALSE(deadline.HasPassed()) << "the level was not integrated in " << kTestDeadlineSeconds << " s";
        m_Manager->IntegrateThreadedObjects(0.002f);
        const int k = (visited * 37) % kGameObjects;
        LevelLink* link = PPtr<LevelLink>::FromInstanceID(base + 2 * LevelLinkPathID(k));
        ASSERT_NE(nullptr, link) << k;
        EXPECT_EQ(k, link->m_Index);
        LevelLink* next = link->m_Next;
        ASSERT_NE(nullptr, next);
        EXPECT_EQ((k + 1) % kGameObjects, next->m_Index);
        ASSERT_NE(nullptr, link->GetGameObjectPtr());
        EXPECT_EQ("GO " + std::to_string(k), std::string(link->GetGameObjectPtr()->GetName()));
        ++visited;
    }
    loader.WaitForExit(false);

    // One object per ID, every one of them integrated and woken in the table.
    EXPECT_EQ(size_t(3 * kGameObjects), s_Creations.size());
    for (const std::pair<const int, int>& creation : s_Creations)
        EXPECT_EQ(1, creation.second) << creation.first;
    for (int k = 0; k < kGameObjects; ++k)
    {
        GameObject* gameObject =
            ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(base + 2 * LevelGameObjectPathID(k)));
        ASSERT_NE(nullptr, gameObject) << k;
        EXPECT_TRUE(gameObject->IsActive());
        EXPECT_EQ(LevelLink::kClassID, gameObject->GetComponentClassIdAtIndex(1));
        Transform* transform = static_cast<Transform*>(gameObject->GetComponentAtIndex(0));
        Transform* parent = transform->GetParent();
        if (k % 2 == 1)
            EXPECT_EQ(LookupObjectByInstanceIdNoLock(base + 2 * LevelTransformPathID(k - 1)), parent) << k;
        else
            EXPECT_EQ(nullptr, parent) << k;
        EXPECT_FALSE(gameObject->IsPersistent());
    }
    SerializedObjectIdentifier identifier;
    EXPECT_FALSE(m_Manager->GetRemapper().InstanceIDToSerializedObjectIdentifier(base + 2, identifier));
    EXPECT_TRUE(log.Take().empty());
}
