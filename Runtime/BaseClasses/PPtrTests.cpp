/*
 * Exercises the ways an instance ID becomes an object: PPtr on the main thread, LazyPPtr with its
 * tagged word, LookupOrLoadObjectThreadSafe from a worker, and the availability query. A
 * RecordingLoader plays the persistent manager, and its call counters show whether an answer came
 * from the object table or from a load. A test makes an ID loadable by putting it into m_Loadable,
 * and the fixture uses that same set to find the objects to destroy. Objects with run-time IDs are
 * not in the set, so each test destroys those itself.
 */
#include "Runtime/BaseClasses/PPtr.h"

#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/NamedObject.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
class PPtrTest : public testing::Test
{
protected:
    // The fixture's members are constructed before SetUp, so the loader is already installed when
    // the classes are registered.
    void SetUp() override { RegisterEngineClassesForTests(); }
    // Objects the loader made are destroyed with the rest.
    void TearDown() override
    {
        for (int id : m_Loader.m_Loadable)
            DestroyEngineObject(LookupObjectByInstanceIdNoLock(id));
    }

    // Installs itself on construction and uninstalls after TearDown, so it is still in place while
    // the loaded objects are destroyed.
    RecordingLoader m_Loader;
};
} // namespace

TEST_F(PPtrTest, NullAndRunTimeReferencesNeverAskTheLoader)
{
    // A default PPtr holds ID 0, which returns before the table is read.
    EXPECT_EQ(nullptr, static_cast<Object*>(PPtr<Object>()));

    Object* object = CreateObjectFromClassId(kClassIDEditorExtension, 0, nullptr, kCreateObjectDefault);
    PPtr<EditorExtension> reference = PPtr<EditorExtension>::FromInstanceID(object->GetInstanceID());
    EXPECT_EQ(object, static_cast<EditorExtension*>(reference));
    DestroyEngineObject(object);
    // The ID now misses the table, but it is negative, so LoadPersistentObject returns before
    // asking the loader and the count below stays 0.
    EXPECT_EQ(nullptr, static_cast<EditorExtension*>(reference));
    EXPECT_EQ(0, m_Loader.m_LoadCalls);
}

TEST_F(PPtrTest, AnUnloadedFileObjectIsReadAgainWithTheSameId)
{
    const int fileID = AllocateFileInstanceId();
    m_Loader.m_Loadable.insert(fileID);
    PPtr<Object> reference = PPtr<Object>::FromInstanceID(fileID);

    // The conversion misses the table and calls LoadObject, which makes the object under exactly
    // this ID.
    Object* first = reference;
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(fileID, first->GetInstanceID());
    EXPECT_EQ(first, static_cast<Object*>(reference)); // now a table hit
    EXPECT_EQ(1, m_Loader.m_LoadCalls);

    DestroyEngineObject(first); // unloaded
    // The reference stores only the ID, so it does not dangle after the destruction. It misses the
    // table again and causes the second load.
    Object* second = reference;
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(fileID, second->GetInstanceID());
    EXPECT_EQ(2, m_Loader.m_LoadCalls);

    // An ID that no file provides stays null.
    EXPECT_EQ(nullptr, static_cast<Object*>(PPtr<Object>::FromInstanceID(AllocateFileInstanceId())));
}

TEST_F(PPtrTest, ATargetOfAnotherClassDereferencesToNull)
{
    Object* time = CreateObjectFromClassId(kClassIDTimeManager, 0, nullptr, kCreateObjectDefault);
    const int id = time->GetInstanceID();
    // One ID is read through several types: the object's own base classes accept it, while
    // LevelGameManager and EditorExtension fail the class check and give null.
    EXPECT_EQ(time, static_cast<Object*>(PPtr<Object>::FromInstanceID(id)));
    EXPECT_EQ(time, static_cast<GameManager*>(PPtr<GameManager>::FromInstanceID(id)));
    EXPECT_EQ(time, static_cast<GlobalGameManager*>(PPtr<GlobalGameManager>::FromInstanceID(id)));
    EXPECT_EQ(nullptr, static_cast<LevelGameManager*>(PPtr<LevelGameManager>::FromInstanceID(id)));
    EXPECT_EQ(nullptr, static_cast<EditorExtension*>(PPtr<EditorExtension>::FromInstanceID(id)));
    DestroyEngineObject(time);
}

TEST_F(PPtrTest, LazyReferenceResolvesOnceAndKeepsTheResult)
{
    const int fileID = AllocateFileInstanceId();
    m_Loader.m_Loadable.insert(fileID);
    LazyPPtr<EditorExtension> lazy;
    lazy.SetInstanceID(fileID);
    EXPECT_FALSE(lazy.IsResolved());
    // Reading the ID does not resolve the link. An ID of 6 is held as 7, and clearing bit 0 gives
    // 6 back.
    EXPECT_EQ(fileID, lazy.GetInstanceID());

    EditorExtension* resolved = lazy.Resolve();
    ASSERT_NE(nullptr, resolved);
    EXPECT_TRUE(lazy.IsResolved());
    // The second call finds bit 0 clear and returns the stored pointer, so the load count stays at
    // 1.
    EXPECT_EQ(resolved, lazy.Resolve());
    EXPECT_EQ(1, m_Loader.m_LoadCalls);
    // Once resolved, the ID comes from the object itself, no longer from the word.
    EXPECT_EQ(fileID, lazy.GetInstanceID());

    // Negative IDs survive the tag bit; a failed resolution stays null even once loadable.
    const int missingID = -123456;
    LazyPPtr<EditorExtension> missing;
    missing.SetInstanceID(missingID);
    // -123456 is even, so setting bit 0 gives -123455 and clearing it restores the value, with the
    // sign kept by the widening through intptr_t.
    EXPECT_EQ(missingID, missing.GetInstanceID());
    EXPECT_EQ(nullptr, missing.Resolve());
    // The ID is in the table from here on, yet the word already became 0 at the failed Resolve, so
    // neither the object nor the old ID can be recovered from it.
    Object* late = CreateObjectFromClassId(kClassIDEditorExtension, missingID, nullptr, kCreateObjectDefault);
    EXPECT_EQ(nullptr, missing.Resolve());
    EXPECT_EQ(0, missing.GetInstanceID());
    DestroyEngineObject(late);
}

TEST_F(PPtrTest, OtherThreadsLookUpUnderTheLockOrReadThroughTheLoader)
{
    Object* live = CreateObjectFromClassId(kClassIDEditorExtension, 0, nullptr, kCreateObjectDefault);
    const int fileID = AllocateFileInstanceId();
    m_Loader.m_Loadable.insert(fileID);

    Object* liveSeen = nullptr;
    Object* fileRead = nullptr;
    std::thread worker(
        [&]
        {
            liveSeen = LookupOrLoadObjectThreadSafe(live->GetInstanceID());
            fileRead = LookupOrLoadObjectThreadSafe(fileID);
        });
    // Must precede the checks: the worker writes both locals by reference, and joining makes those
    // writes visible here.
    worker.join();
    EXPECT_EQ(live, liveSeen);
    ASSERT_NE(nullptr, fileRead);
    EXPECT_EQ(1, m_Loader.m_ThreadedReadCalls);
    EXPECT_EQ(0, m_Loader.m_LoadCalls);
    // Read on the loading thread: not in the table until integrated.
    EXPECT_EQ(nullptr, LookupObjectByInstanceIdNoLock(fileID));
    // Destroyed before the main thread reads the same ID, so that two objects never share it.
    DestroyEngineObject(fileRead);

    // On the main thread the same call is the ordinary dereference.
    Object* mainRead = LookupOrLoadObjectThreadSafe(fileID);
    ASSERT_NE(nullptr, mainRead);
    EXPECT_EQ(1, m_Loader.m_LoadCalls);
    // Has a run-time ID, so TearDown would not find it. The object in mainRead is left to TearDown
    // through m_Loadable.
    DestroyEngineObject(live);
}

TEST_F(PPtrTest, AvailabilityAsksTheLoaderOnlyForIdsOutsideTheTable)
{
    const int loadable = AllocateFileInstanceId();
    m_Loader.m_Loadable.insert(loadable);
    EXPECT_TRUE(IsObjectAvailable(loadable));
    EXPECT_FALSE(IsObjectAvailable(AllocateFileInstanceId()));
    EXPECT_EQ(0, m_Loader.m_LoadCalls);
    SetPersistentObjectLoader(nullptr);
    EXPECT_FALSE(IsObjectAvailable(loadable));
    EXPECT_EQ(nullptr, static_cast<Object*>(PPtr<Object>::FromInstanceID(loadable))); // no loader: lookup only
    // Puts the fixture's loader back, so that TearDown runs with the same setup as in the other
    // tests.
    SetPersistentObjectLoader(&m_Loader);
}
