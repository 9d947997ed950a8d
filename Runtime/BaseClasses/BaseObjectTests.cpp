/*
 * Checks the engine's process-wide object table from the outside: how instance IDs are handed out,
 * which creation modes enter an object, what lookups and class searches return, and what
 * destruction undoes. Most tests share a fixture that creates objects through Make and destroys
 * the remaining ones at the end. Since the table and the ID counters outlive a single test,
 * expected IDs and counts are worked out from the current state instead of being fixed numbers.
 * Fakes for the file loader and the garbage collector's handles record what destruction tells
 * them. Further tests run the table against a reference map, start it in a fresh process, and
 * check that destructors run outside its lock.
 */
#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/DestructionTestSupport.h"

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/BaseClasses/ScriptingGCHandles.h"
#include "Runtime/Threads/Mutex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
// The fixture owns the objects in m_Made. A test that destroys one of them by another route than
// Destroy must take its pointer out of the list first, or TearDown would destroy it a second time.
class ObjectTableTest : public testing::Test
{
protected:
    // Creation goes by class ID, so the classes must be registered before the first Make. This
    // runs ahead of each test of the fixture and therefore many times in one process.
    void SetUp() override { RegisterEngineClassesForTests(); }
    void TearDown() override
    {
        // Runs after a failed ASSERT too, so a broken test does not leave its objects in the
        // shared table. By then the local variables of the test body are gone, fakes included.
        for (Object* object : m_Made)
            DestroyEngineObject(object);
    }
    // An instance ID of 0 asks the factory to pick a run-time ID, which is negative; any other
    // value becomes the object's ID as given.
    Object* Make(int classID = kClassIDEditorExtension, int instanceID = 0,
                 ObjectCreationMode mode = kCreateObjectDefault)
    {
        Object* object = CreateObjectFromClassId(classID, instanceID, nullptr, mode);
        // A null result goes back to the caller but is not recorded, which keeps null out of the
        // destroy loop in TearDown.
        if (object)
            m_Made.push_back(object);
        return object;
    }
    void Destroy(Object* object)
    {
        // Make records an object once, so carrying on after the erase finds no second match. The
        // size is read again on each round, which keeps the index in range after the list has
        // shrunk.
        for (size_t i = 0; i < m_Made.size(); ++i)
        {
            if (m_Made[i] == object)
                m_Made.erase(m_Made.begin() + i);
        }
        DestroyEngineObject(object);
    }

    // Objects that TearDown still has to destroy, in order of creation.
    std::vector<Object*> m_Made;
};
} // namespace

TEST_F(ObjectTableTest, RuntimeAndFileIdsCountFromTheirStartsAndJumpPastTheRaisedBounds)
{
    // Run-time IDs count down from -12 and -10002, past the IDs of objects still alive (the
    // process keeps some, made after an earlier reset).
    ResetInstanceIdCountersForTests();
    // The expected ID has to be worked out before Make: once the object is in the table, the same
    // call would step past it. With no live object at -12, the search after -10 gives -12 and the
    // next one -14.
    const int first = NextRuntimeInstanceIdAfter(-10);
    EXPECT_EQ(first, Make()->GetInstanceID());
    const int second = NextRuntimeInstanceIdAfter(first);
    EXPECT_EQ(second, Make()->GetInstanceID());
    // File IDs are positive and go up in steps of two. Taking one creates no object, so 4 is used
    // up below without ever entering the table.
    const int firstFileID = AllocateFileInstanceId();
    EXPECT_EQ(2, firstFileID);
    EXPECT_EQ(4, AllocateFileInstanceId());
    Object* fileObject = Make(kClassIDEditorExtension, firstFileID);
    EXPECT_EQ(2, fileObject->GetInstanceID());
    EXPECT_EQ(fileObject, LookupObjectByInstanceIdNoLock(2));

    // Moves both counters outwards: run-time IDs go on below -10000 and file IDs restart at 10002,
    // although only 2 and 4 had been taken.
    RaiseInstanceIdBounds();
    const int raised = NextRuntimeInstanceIdAfter(-10000);
    EXPECT_EQ(raised, Make()->GetInstanceID());
    EXPECT_EQ(10002, AllocateFileInstanceId());
    RaiseInstanceIdBounds(); // already past both bounds: no change
    // If the second raise had moved the counters back to the bounds, the file ID below would be
    // 10002 again instead of 10004.
    const int afterRaised = NextRuntimeInstanceIdAfter(raised);
    EXPECT_EQ(afterRaised, Make()->GetInstanceID());
    EXPECT_EQ(10004, AllocateFileInstanceId());
}

TEST_F(ObjectTableTest, ACounterResetSkipsTheIdsOfLiveObjects)
{
    ResetInstanceIdCountersForTests();
    Object* first = Make();
    // The counter is back at its start while the first object still holds an ID from there.
    // Creation has to step past it; otherwise both objects would share one ID and only one could
    // have the table entry.
    ResetInstanceIdCountersForTests();
    Object* second = Make();
    EXPECT_NE(first->GetInstanceID(), second->GetInstanceID());
    EXPECT_EQ(first, LookupObjectByInstanceIdNoLock(first->GetInstanceID()));
    EXPECT_EQ(second, LookupObjectByInstanceIdNoLock(second->GetInstanceID()));
}

TEST_F(ObjectTableTest, LookupsOfIdsWithoutAnObjectYieldNull)
{
    Object* live = Make();
    Object* gone = Make();
    // Read before the object is destroyed, as the ID cannot be asked of it afterwards.
    const int goneID = gone->GetInstanceID();
    Destroy(gone);
    // An ID never given: below the live one, past whatever objects the process keeps there.
    const int neverGiven = NextRuntimeInstanceIdAfter(live->GetInstanceID() - 998);
    // Mixes zero, odd and even numbers, both signs, the ID of a destroyed object and one not
    // handed out yet. For a live ID of -12 the search for the latter starts after -1010 and gives
    // -1012 if that is free.
    for (int id : {0, -1, -2, goneID, neverGiven, 123456, -123456})
    {
        // The variant without a lock, the locking one and the availability check must agree on
        // every miss. The streamed ID names the value that failed.
        EXPECT_EQ(nullptr, LookupObjectByInstanceIdNoLock(id)) << id;
        EXPECT_EQ(nullptr, LookupObjectByInstanceId(id)) << id;
        EXPECT_FALSE(IsObjectAvailable(id)) << id;
    }
    EXPECT_EQ(live, LookupObjectByInstanceId(live->GetInstanceID()));
    EXPECT_TRUE(IsObjectAvailable(live->GetInstanceID()));
}

TEST_F(ObjectTableTest, CreationModesDecideWhetherTheObjectEntersTheTable)
{
    const int fileID = AllocateFileInstanceId();
    // Loading-thread mode gives the object its ID but leaves the table alone, so the object cannot
    // be found until InsertInstanceId enters it.
    Object* fromLoader = Make(kClassIDEditorExtension, fileID, kCreateObjectFromLoadingThread);
    EXPECT_EQ(fileID, fromLoader->GetInstanceID());
    EXPECT_EQ(nullptr, LookupObjectByInstanceIdNoLock(fileID));
    EXPECT_TRUE(InsertInstanceId(fromLoader)); // integration on the main thread
    EXPECT_EQ(fromLoader, LookupObjectByInstanceIdNoLock(fileID));

    // With ID 0 this mode still draws a run-time number, hence the negative ID, and still makes no
    // table entry.
    Object* unnumbered = Make(kClassIDEditorExtension, 0, kCreateObjectFromLoadingThread);
    EXPECT_LT(unnumbered->GetInstanceID(), 0);
    EXPECT_EQ(nullptr, LookupObjectByInstanceIdNoLock(unnumbered->GetInstanceID()));

    // In this mode the caller already holds the table lock while the object is created and
    // entered. The lock spans just the creation, and the lookup follows after the release.
    LockInstanceIdMap();
    Object* cloned = Make(kClassIDEditorExtension, 0, kCreateObjectTableLocked);
    UnlockInstanceIdMap();
    EXPECT_EQ(cloned, LookupObjectByInstanceIdNoLock(cloned->GetInstanceID()));
}

TEST_F(ObjectTableTest, AnObjectOutsideTheTableCannotEraseTheEntryOfItsId)
{
    const int fileID = AllocateFileInstanceId();
    Object* entered = Make(kClassIDEditorExtension, fileID);
    // A second object with the same ID: one read on the loading thread, one inserted twice.
    Object* loaded = CreateObjectFromClassId(kClassIDEditorExtension, fileID, nullptr, kCreateObjectFromLoadingThread);
    // Default mode with a taken ID still returns an object, but the table keeps the entry it has.
    // Both extra objects bypass Make because the test destroys them itself, before its last check.
    Object* duplicate = CreateObjectFromClassId(kClassIDEditorExtension, fileID, nullptr, kCreateObjectDefault);
    EXPECT_FALSE(InsertInstanceId(duplicate));
    EXPECT_EQ(entered, LookupObjectByInstanceIdNoLock(fileID)); // the existing entry stays
    // Both objects carry the ID of the entered one. A removal that went by ID alone would drop the
    // wrong entry here, and the lookup after it would return null.
    DestroyEngineObject(loaded);
    DestroyEngineObject(duplicate);
    EXPECT_EQ(entered, LookupObjectByInstanceIdNoLock(fileID));
}

TEST_F(ObjectTableTest, FindObjectsOfClassCountsTheClassAndItsSubclasses)
{
    // Earlier tests or the engine may have left objects alive, so the counts are compared as
    // differences from these values.
    const int allBefore = Object::FindObjectsOfClass(kClassIDObject, nullptr);
    const int globalBefore = Object::FindObjectsOfClass(kClassIDGlobalGameManager, nullptr);
    const int managersBefore = Object::FindObjectsOfClass(kClassIDGameManager, nullptr);
    Object* time1 = Make(kClassIDTimeManager);
    Make(kClassIDTimeManager);
    Object* scene = Make(kClassIDScene);
    Make(kClassIDEditorExtension);

    // All four new objects derive from Object. Three of them are game managers: the two
    // TimeManagers through GlobalGameManager and the Scene through LevelGameManager. The
    // EditorExtension derives straight from Object and counts only there.
    EXPECT_EQ(allBefore + 4, Object::FindObjectsOfClass(kClassIDObject, nullptr));
    EXPECT_EQ(managersBefore + 3, Object::FindObjectsOfClass(kClassIDGameManager, nullptr));
    std::vector<Object*> globals;
    EXPECT_EQ(globalBefore + 2, Object::FindObjectsOfClass(kClassIDGlobalGameManager, &globals));
    // The list, when one is passed, receives the same objects that the return value counts; null
    // asks for the count alone.
    EXPECT_EQ(globals.size(), static_cast<size_t>(globalBefore + 2));
    std::vector<int> levelIDs;
    // There is no starting count here: the test relies on its Scene being the only level manager
    // alive in the process.
    EXPECT_EQ(1, Object::FindInstanceIdsOfClass(kClassIDLevelGameManager, &levelIDs));
    EXPECT_EQ(std::vector<int>{scene->GetInstanceID()}, levelIDs);

    Destroy(time1);
    EXPECT_EQ(globalBefore + 1, Object::FindObjectsOfClass(kClassIDGlobalGameManager, nullptr));
}

TEST_F(ObjectTableTest, RemoveInstanceIdsInUseZeroesTheIdsInTheTable)
{
    Object* live = Make();
    const int unused = NextRuntimeInstanceIdAfter(live->GetInstanceID() - 998);
    // Of these four only the first is in the table. The call writes zero over that slot and leaves
    // the others in place, so the positions in the array keep their meaning.
    int ids[] = {live->GetInstanceID(), 0, 987654, unused};
    // RemoveInstanceIdsInUse reads the table under a lock that its caller takes and releases.
    LockInstanceIdMap();
    RemoveInstanceIdsInUse(ids, 4);
    UnlockInstanceIdMap();
    EXPECT_EQ(0, ids[0]);
    EXPECT_EQ(987654, ids[2]);
    EXPECT_EQ(unused, ids[3]);
}

TEST_F(ObjectTableTest, DestroyingTellsThePersistentManagerWhichFileEntryToKeep)
{
    // Collects the ID and the mode of each unpersist request in m_Unpersisted. It has to stay in
    // scope until the last destruction of the test.
    RecordingLoader loader;
    Object* persistent = Make(kClassIDEditorExtension, AllocateFileInstanceId());
    persistent->SetIsPersistent(true);
    const int persistentID = persistent->GetInstanceID();
    Object* runtime = Make();
    Object* byID = Make(kClassIDEditorExtension, AllocateFileInstanceId());
    // Saved now because the object is destroyed before the ID is compared.
    const int byIDValue = byID->GetInstanceID();

    Destroy(runtime); // not persistent: the persistent manager is not involved
    EXPECT_TRUE(loader.m_Unpersisted.empty());
    Destroy(persistent);
    // The next call destroys this object by its ID, behind the fixture's back, so its pointer
    // leaves the list first.
    m_Made.erase(std::remove(m_Made.begin(), m_Made.end(), byID), m_Made.end());
    DestroyObjectByInstanceId(byIDValue);

    using Record = std::pair<int, PersistentObjectLoader::UnpersistMode>;
    // Exactly two requests, in order of destruction. Destroying the persistent object drops its
    // file entry, while destroying by ID keeps it. The second object was not marked persistent,
    // yet its request is expected as well.
    EXPECT_EQ((std::vector<Record>{{persistentID, PersistentObjectLoader::kDestroyFileEntry},
                                   {byIDValue, PersistentObjectLoader::kKeepFileEntry}}),
              loader.m_Unpersisted);
    EXPECT_EQ(nullptr, LookupObjectByInstanceIdNoLock(persistentID));
    EXPECT_EQ(nullptr, LookupObjectByInstanceIdNoLock(byIDValue));
}

TEST_F(ObjectTableTest, FlagWordFields)
{
    Object* object = Make();
    // 0x1D is binary 11101; its low four bits are 1101, so 0xD is read back. The bit that falls
    // away must not spill into a neighbouring field, which the checks below would show.
    object->SetHideFlags(0x1D); // only the low four bits are kept
    object->SetScratchMarks(0xA5);
    object->SetIsPersistent(true);
    EXPECT_EQ(0xD, object->GetHideFlags());
    EXPECT_EQ(0xA5, object->GetScratchMarks());
    EXPECT_TRUE(object->IsPersistent());
    // Clears the hide flags alone of the three fields: the scratch marks still read 0xA5 and the
    // object is still persistent.
    object->ClearHideFlagsAndOwner();
    EXPECT_EQ(0, object->GetHideFlags());
    EXPECT_EQ(0xA5, object->GetScratchMarks());
    EXPECT_TRUE(object->IsPersistent());
    // Put back before TearDown destroys the object, because destroying a persistent one involves
    // the persistent manager and no recording loader is set up here.
    object->SetIsPersistent(false);
}

namespace
{
// Managed wrappers stand in as plain records; the collector is a flag per wrapper.
struct FakeWrapper
{
    // The wrapper's way back to its engine object. Destroying the object must reset it to null.
    Object* m_NativePointer = nullptr;
    // Set to false to play a collection: handles to this wrapper then give null.
    bool m_Alive = true;
};

// Installs itself as the engine's handle provider for as long as it exists. An object that still
// holds a handle must be destroyed while the fake is in scope, since TearDown runs after the
// test's locals are gone.
class FakeGCHandles : public ScriptingGCHandles
{
public:
    FakeGCHandles() { SetScriptingGCHandles(this); }
    ~FakeGCHandles() override { SetScriptingGCHandles(nullptr); }

    uint32_t NewPinnedHandle(ScriptingObject* wrapper) override { return New(wrapper, false); }
    uint32_t NewWeakHandle(ScriptingObject* wrapper) override { return New(wrapper, true); }
    // A collected wrapper gives null whichever kind of handle points at it. A handle that is
    // unknown or already freed makes at() throw, which fails the test.
    ScriptingObject* GetHandleTarget(uint32_t handle) override
    {
        ScriptingObject* wrapper = m_Handles.at(handle).first;
        return AsFake(wrapper)->m_Alive ? wrapper : nullptr;
    }
    // erase returns how many entries it removed, so freeing a handle twice, or one that was never
    // given out, fails the test.
    void FreeHandle(uint32_t handle) override { EXPECT_EQ(1u, m_Handles.erase(handle)); }
    void ClearCachedNativePointer(ScriptingObject* wrapper) override { AsFake(wrapper)->m_NativePointer = nullptr; }

    // The engine code handles wrappers only by pointer here, so a FakeWrapper can travel as a
    // ScriptingObject and be cast back to what it really is.
    static FakeWrapper* AsFake(ScriptingObject* wrapper) { return reinterpret_cast<FakeWrapper*>(wrapper); }
    static ScriptingObject* AsWrapper(FakeWrapper* wrapper) { return reinterpret_cast<ScriptingObject*>(wrapper); }
    bool IsWeak(uint32_t handle) const { return m_Handles.at(handle).second; }

    // Open handles, each with its wrapper and true if it is weak. The tests read the size to see
    // whether a handle leaked.
    std::map<uint32_t, std::pair<ScriptingObject*, bool>> m_Handles;

private:
    uint32_t New(ScriptingObject* wrapper, bool weak)
    {
        // Counting up before use makes the first handle 1. That keeps 0 free, which objects report
        // when they have no handle, and a freed number does not come back.
        m_Handles[++m_Next] = std::make_pair(wrapper, weak);
        return m_Next;
    }
    uint32_t m_Next = 0;
};

// Links both directions: the wrapper points at the object, and the object takes a strong handle on
// the wrapper.
void Connect(Object* object, FakeWrapper* wrapper)
{
    wrapper->m_NativePointer = object;
    object->SetCachedScriptingObject(FakeGCHandles::AsWrapper(wrapper));
}
} // namespace

TEST_F(ObjectTableTest, DestroyingAnObjectCutsItsManagedWrapperOff)
{
    FakeGCHandles handles;
    FakeWrapper wrapper;
    Object* object = Make();
    Connect(object, &wrapper);
    ASSERT_EQ(1u, handles.m_Handles.size());
    EXPECT_FALSE(handles.IsWeak(object->GetScriptHandle()));

    // Destruction has to undo both halves of the link: the wrapper's pointer becomes null and the
    // handle is freed.
    Destroy(object);
    EXPECT_EQ(nullptr, wrapper.m_NativePointer);
    EXPECT_TRUE(handles.m_Handles.empty());
}

TEST_F(ObjectTableTest, WeakenedWrapperComesBackOnlyWhenItSurvivedTheCollection)
{
    FakeGCHandles handles;
    FakeWrapper survivor, collected;
    Object* kept = Make();
    Object* lost = Make();
    Connect(kept, &survivor);
    Connect(lost, &collected);

    // Weakening replaces the strong handle by a weak one and drops the cached pointer. Two objects
    // therefore still hold two handles, not four.
    kept->WeakenScriptingObject();
    kept->WeakenScriptingObject(); // already weak: keeps its weak handle
    lost->WeakenScriptingObject();
    EXPECT_EQ(nullptr, kept->GetCachedScriptingObject());
    EXPECT_TRUE(handles.IsWeak(kept->GetScriptHandle()));
    EXPECT_EQ(2u, handles.m_Handles.size());

    // Stands for a collection between weakening and strengthening, in which only the first wrapper
    // survived.
    collected.m_Alive = false;
    EXPECT_TRUE(kept->StrengthenScriptingObject());
    EXPECT_FALSE(lost->StrengthenScriptingObject());
    EXPECT_EQ(FakeGCHandles::AsWrapper(&survivor), kept->GetCachedScriptingObject());
    EXPECT_FALSE(handles.IsWeak(kept->GetScriptHandle()));
    // A failed strengthen also frees the useless weak handle and resets the object's own to 0,
    // which leaves one open handle in the fake.
    EXPECT_EQ(0u, lost->GetScriptHandle());
    EXPECT_EQ(nullptr, lost->GetCachedScriptingObject());
    EXPECT_EQ(1u, handles.m_Handles.size());
    EXPECT_FALSE(Make()->StrengthenScriptingObject()); // no handle at all

    // This object still holds a strong handle, so it is destroyed while the fake exists. The other
    // one has no handle left and can wait for TearDown.
    Destroy(kept);
    EXPECT_TRUE(handles.m_Handles.empty());
}

TEST(ObjectTable, MatchesAReferenceMapThroughGrowthAndHalving)
{
    RegisterEngineClassesForTests();
    // With a fixed seed the operations are the same on each run, so a failure can be repeated.
    std::mt19937 rng(20240601);
    struct Entry
    {
        Object* m_Object;
        size_t m_Index;
    };
    std::unordered_map<int, Entry> reference;
    std::vector<int> liveIDs;
    std::vector<int> deadIDs; // never reused, so a lookup must always miss
    // Objects of earlier tests may live anywhere below the counter, which was lowered since.
    std::vector<Object*> earlier;
    const int baseline = Object::FindObjectsOfClass(kClassIDObject, &earlier);
    std::unordered_set<int> earlierIDs;
    for (Object* object : earlier)
        earlierIDs.insert(object->GetInstanceID());

    // Create / destroy weights per phase (out of 100; lookups take the rest). The second and
    // third phases leave many tombstones, so the table halves and grows again.
    struct Phase
    {
        int m_Operations;
        int m_Create;
        int m_Destroy;
    };
    // The first phase expects about 180000 creations and 30000 destructions, leaving some 150000
    // objects. The second destroys far more than it creates and drains them; the third keeps both
    // in balance. Lookups come to about 90000 + 90000 + 120000 = 300000.
    const Phase phases[] = {{300000, 60, 10}, {300000, 5, 65}, {400000, 35, 35}};
    size_t buckets = GetInstanceIdMapBucketCount();
    int growths = 0, halvings = 0, lookups = 0;

    for (const Phase& phase : phases)
    {
        for (int op = 0; op < phase.m_Operations; ++op)
        {
            const int roll = static_cast<int>(rng() % 100);
            // With weights 60 and 10, rolls 0 to 59 create, 60 to 69 destroy and 70 to 99 look up.
            // A destroy roll with nothing alive creates instead, which also keeps the modulo below
            // from dividing by zero.
            if (roll < phase.m_Create || (roll < phase.m_Create + phase.m_Destroy && liveIDs.empty()))
            {
                Object* object = CreateObjectFromClassId(kClassIDEditorExtension, 0, nullptr, kCreateObjectDefault);
                const int id = object->GetInstanceID();
                ASSERT_EQ(0u, reference.count(id));
                reference[id] = Entry{object, liveIDs.size()};
                liveIDs.push_back(id);
            }
            else if (roll < phase.m_Create + phase.m_Destroy)
            {
                const size_t index = rng() % liveIDs.size();
                const int id = liveIDs[index];
                DestroyEngineObject(reference[id].m_Object);
                // The last ID fills the gap, so removal moves one element: taking index 0 out of
                // a, b, c leaves c, b.
                liveIDs[index] = liveIDs.back();
                reference[liveIDs[index]].m_Index = index;
                liveIDs.pop_back();
                // Must follow the index update. If the destroyed ID was the last in the list, that
                // line still looks it up, and with the entry already gone operator[] would insert
                // an empty one.
                reference.erase(id);
                deadIDs.push_back(id);
            }
            else
            {
                ++lookups;
                // Picks a live ID, a dead one or one not issued yet. When the list for the first
                // two is empty, the last branch takes over.
                const int kind = static_cast<int>(rng() % 3);
                if (kind == 0 && !liveIDs.empty())
                {
                    const int id = liveIDs[rng() % liveIDs.size()];
                    ASSERT_EQ(reference[id].m_Object, LookupObjectByInstanceIdNoLock(id)) << "missed " << id;
                }
                else if (kind == 1 && !deadIDs.empty())
                {
                    const int id = deadIDs[rng() % deadIDs.size()];
                    ASSERT_EQ(nullptr, LookupObjectByInstanceIdNoLock(id)) << "stale hit " << id;
                }
                else
                {
                    // Reserves an ID without an object and steps down by an even distance of at
                    // most 1998, into numbers the counter has not reached. A reserved -5000 and a
                    // draw of 3 give -5006. Only objects of earlier tests can sit there, and those
                    // are left out.
                    const int neverIssued = ReserveRuntimeInstanceId() - 2 * static_cast<int>(rng() % 1000);
                    if (earlierIDs.count(neverIssued) == 0)
                    {
                        ASSERT_EQ(nullptr, LookupObjectByInstanceIdNoLock(neverIssued));
                    }
                }
            }
            // Read after each operation so that a growth and a later halving cannot cancel out
            // unseen.
            const size_t now = GetInstanceIdMapBucketCount();
            growths += now > buckets;
            halvings += now < buckets;
            buckets = now;
        }
        // The count would reveal entries the reference lacks, and the loop after it finds those
        // that are missing or point at the wrong object.
        ASSERT_EQ(baseline + static_cast<int>(reference.size()), Object::FindObjectsOfClass(kClassIDObject, nullptr));
        for (const auto& idAndEntry : reference)
            ASSERT_EQ(idAndEntry.second.m_Object, LookupObjectByInstanceIdNoLock(idAndEntry.first));
    }
    // Without these bounds the test could pass although the table was hardly ever resized or
    // searched.
    EXPECT_GE(growths, 2);
    EXPECT_GE(halvings, 2);
    EXPECT_GT(lookups, 250000);

    // There is no fixture to clean up here, so the survivors are destroyed by hand; the count must
    // then be back where it began.
    for (const auto& idAndEntry : reference)
        DestroyEngineObject(idAndEntry.second.m_Object);
    EXPECT_EQ(baseline, Object::FindObjectsOfClass(kClassIDObject, nullptr));
}

// A fresh process: the table holds nothing before the first object, and the first insertions
// only ever grow it (a table made large up front would halve on each of them).
TEST(ObjectTableDeathTest, StartsEmptyAndOnlyGrowsWhileObjectsArrive)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // re-runs the binary: static state is fresh
    // The block runs in a child process, so the parent sees only its exit code and its error
    // output. The child exits with 0 if the table started with no buckets, did not shrink and
    // ended with at most 4096.
    EXPECT_EXIT(
        {
            const size_t atStart = GetInstanceIdMapBucketCount();
            RegisterEngineClassesForTests();
            std::vector<Object*> objects;
            size_t previous = GetInstanceIdMapBucketCount();
            bool shrank = false;
            for (int i = 0; i < 1000; ++i)
            {
                objects.push_back(CreateObjectFromClassId(kClassIDEditorExtension, 0, nullptr, kCreateObjectDefault));
                // Compares with the count after the previous insertion and remembers a single
                // drop, even if the table grows again later.
                shrank = shrank || GetInstanceIdMapBucketCount() < previous;
                previous = GetInstanceIdMapBucketCount();
            }
            std::fprintf(stderr, "start %zu, after 1000 objects %zu, shrank %d\n", atStart, previous, shrank);
            std::exit(atStart == 0 && !shrank && previous <= 4096 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "start 0, after 1000 objects");
}

// Single destruction and bulk deletion run destructors outside the table lock (see
// DestructionTestSupport.h); the engine's bulk deletions are checked where they live.
TEST(ObjectDestruction, DestructorsRunOutsideTheTableLock)
{
    // The helper receives a label and a way to delete the object it passes in, so each route of
    // deletion goes through the same check.
    ExpectDestructorRunsOutsideTheTableLock("DestroyEngineObject", [](Object* object) { DestroyEngineObject(object); });
    ExpectDestructorRunsOutsideTheTableLock("DestroyObjectByInstanceId",
                                            [](Object* object) { DestroyObjectByInstanceId(object->GetInstanceID()); });
    ExpectDestructorRunsOutsideTheTableLock("BulkObjectDeletion, nested",
                                            [](Object* object)
                                            {
                                                // When the inner scope closes, the outer one still
                                                // holds the object back: its table entry is gone,
                                                // but the ID can still be read from it. If the inner
                                                // scope ran the destructor, the lookup below would
                                                // read a dead object.
                                                BulkObjectDeletion outer;
                                                {
                                                    BulkObjectDeletion inner;
                                                    inner.Delete(object);
                                                }
                                                EXPECT_EQ(nullptr, LookupObjectByInstanceIdNoLock(object->GetInstanceID()));
                                            });
}
