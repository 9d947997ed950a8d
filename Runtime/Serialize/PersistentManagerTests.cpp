// The persistent manager over real files: files written with references between them through
// WriteFileScope, read back on demand, unloaded and reopened; memory streams and cached
// downloads; reference conversion and bad input; loading-thread reads into the activation queue
// and their integration. A small test class stands in for the transfer visitors: its bytes are
// a value and one reference (m_FileID, m_PathID). Main thread, and test threads that play the
// loading thread.
#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/BaseClasses/EditorExtension.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Serialize/CacheBase.h"
#include "Runtime/Serialize/FileCache.h"
#include "Runtime/Serialize/ResourceImage.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadEvent.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "tests/Deadline.h"
#include "tests/LogCapture.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <unistd.h>

namespace
{
// Records what the manager does to an object: AfterLoad modes and loading-thread hook runs are
// kept so that a test can tell an on-demand read (mode 1) from an integrated thread load (mode 3)
// and notice a step that ran twice.
class PersistentTestObject : public EditorExtension
{
public:
    typedef EditorExtension Super;
    // ReadTestObject passes the class ID stored in the file to the object factory, so the class
    // has to be registered, as SetUp does, before a file with these objects is read.
    static constexpr int kClassID = 197;
    PersistentTestObject(BaseAllocator* allocator, ObjectCreationMode mode) : EditorExtension(allocator, mode) {}
    int GetInstanceClassID() const override { return kClassID; }
    // Appended rather than overwritten, so that a second run stays visible: after a load and a
    // ReloadFromDisk the list is {1, 1}.
    void AfterLoad(AfterLoadMode mode) override { m_AfterLoadModes.push_back(static_cast<int>(mode.GetBits())); }
    void AfterLoadOnLoaderThread() override
    {
        ++m_LoaderThreadHooks;
        // The hook is empty in all tests but one, and calling an empty std::function throws, hence
        // the check.
        if (s_LoaderThreadHook)
            s_LoaderThreadHook();
    }

    // Shared by all objects and run on whichever thread reads them. A test sets it before it
    // starts its reader thread, and ThreadedLoadTest::TearDown clears it because its captures
    // refer to locals of the test.
    static std::function<void()> s_LoaderThreadHook;
    int m_LoaderThreadHooks = 0;

    int m_Value = 0;
    PPtr<PersistentTestObject> m_Reference;
    std::vector<int> m_AfterLoadModes;

protected:
    // Protected, so a test cannot delete an object directly; it goes through DestroyObjectLocked
    // or DestroyEngineObject.
    ~PersistentTestObject() override {}
};

std::function<void()> PersistentTestObject::s_LoaderThreadHook;

// Three 32-bit words of 4 bytes. ReadTestObject, WriteTestObject and WriteRawFile share this
// layout and have to change together.
const int kObjectSize = 12; // value, m_FileID, m_PathID

// Runs a function on an engine thread; joined by Join or the destructor.
class TestThread
{
public:
    // The thread starts in the constructor body, when both members exist. It is handed `this`, so
    // the object has to stay at its address until the thread is joined.
    explicit TestThread(std::function<void()> function) : m_Function(std::move(function))
    {
        m_Thread.Run(&Entry, this);
    }
    // Functions capture locals of the test by reference. A TestThread declared after those locals
    // is destroyed, and so joined, before they go. After an explicit Join this waits a second time
    // on a thread that has ended.
    ~TestThread() { Join(); }
    void Join() { m_Thread.WaitForExit(false); }

private:
    static void* Entry(void* self)
    {
        static_cast<TestThread*>(self)->m_Function();
        return nullptr;
    }
    std::function<void()> m_Function;
    Thread m_Thread;
};

// A clock that advances 1 ms on every reading: integration budgets count readings.
double s_FakeSeconds = 0.0;
double FakeClock()
{
    s_FakeSeconds += 0.001;
    return s_FakeSeconds;
}

// What the test read step saw.
int s_Reads = 0;
// A copy of the request, but its cache and resource images are pointers into the reader's data.
// Tests look at them right after the load, while the file is still open.
SerializedFile::ObjectReadRequest s_LastRequest;

// The create-and-transfer step for PersistentTestObject, as the binary read visitor does it.
bool ReadTestObject(const SerializedFile::ObjectReadRequest& request, Object*& object, uint32_t& endPosition)
{
    // Counted before anything can fail, so s_Reads is the number of attempts. Tests compare it
    // before and after a call to prove that an object was not read again.
    ++s_Reads;
    s_LastRequest = request;
    // An object is passed in when ReloadFromDisk reads into an existing one. It is then filled in
    // place, so pointers that a test holds stay valid; only a first read creates an object.
    if (!object)
        object = CreateObjectFromClassId(request.m_ClassID, request.m_InstanceID, nullptr,
                                         static_cast<ObjectCreationMode>(request.m_CreationMode));
    // The factory could not make the class. The read fails with the object still null and without
    // touching the file's bytes.
    if (!object)
    {
        ErrorString("Could not produce class with ID " + std::to_string(request.m_ClassID));
        return false;
    }
    // The reader decides persistence: true for an ID the remapper keeps, false for one from a
    // reserved block.
    object->SetIsPersistent(request.m_IsPersistent);
    int32_t words[3] = {};
    // The words are read as they were copied by WriteTestObject, in the machine's own byte order,
    // with no conversion on either side.
    ReadFileCache(*request.m_Cache, words, static_cast<int>(request.m_ByteStart), kObjectSize);
    // The result is used without a null check because the files of these tests hold objects of
    // class 197 and no other.
    PersistentTestObject* target = ObjectDynamicCast<PersistentTestObject>(object);
    target->m_Value = words[0];
    LocalSerializedObjectIdentifier reference;
    reference.localSerializedFileIndex = words[1];
    reference.localIdentifierInFile = words[2];
    int instanceID = 0;
    // The pair is relative to the file being read, which the manager keeps on top of its
    // current-file stack during the read. For "a" path 1 the words are {10, 1, 7}: m_FileID 1 is
    // the first external of "a", which is "b", so the result is the ID of path 7 in "b".
    FileAndPathIdToInstanceId(reference, instanceID);
    // Only the ID is stored. The referenced object is neither read nor its file opened until
    // somebody follows the PPtr.
    target->m_Reference.SetInstanceID(instanceID);
    endPosition = request.m_ByteStart + kObjectSize;
    return true;
}

// The write side of the same layout.
std::vector<uint8_t> WriteTestObject(const PersistentTestObject& object)
{
    LocalSerializedObjectIdentifier reference;
    // Works only inside a WriteFileScope, which supplies the current file. A reference to another
    // file may add that file to the scope's external list, so the externals are complete only
    // after the last object has passed through here.
    InstanceIdToFileAndPathId(object.m_Reference.GetInstanceID(), reference);
    const int32_t words[3] = {object.m_Value, reference.localSerializedFileIndex, reference.localIdentifierInFile};
    std::vector<uint8_t> bytes(kObjectSize);
    std::memcpy(bytes.data(), words, kObjectSize);
    return bytes;
}

LocalSerializedObjectIdentifier Local(int fileID, int pathID)
{
    LocalSerializedObjectIdentifier identifier;
    identifier.localSerializedFileIndex = fileID;
    identifier.localIdentifierInFile = pathID;
    return identifier;
}

// SetConsoleSink takes a plain function that cannot carry state, so the text gathers in this
// global. It is appended piece by piece, and a test clears it before capturing.
std::string s_Console;
void CaptureConsole(const char* text, int)
{
    s_Console += text;
}

// Gives each test its own temporary folder, a manager that knows no files, and instance ID
// counters set back to their start. That is why tests can expect exact IDs such as 2 and 4 for the
// first two places.
class PersistentManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterTestClass<PersistentTestObject>("PersistentTestObject");
        ResetInstanceIdCountersForTests();
        SerializedFile::SetCreateAndTransferObject(ReadTestObject);
        s_Reads = 0;
        char pattern[] = "/tmp/orvik-persistent-XXXXXX";
        // mkdtemp replaces the XXXXXX in its argument, so the pattern is a writable array and not
        // a string literal. ASSERT stops the setup here, before an unset folder could be used.
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Folder = pattern;
        // The files of a test are its data folder: references between them stay inside it.
        m_PreviousBase = GetBaseDirectory();
        SetBaseDirectory(m_Folder);
        // Construction also installs the manager as the global one and as the persistent object
        // loader, so PPtr and the global lookup functions reach it without being told.
        m_Manager.reset(new PathNamePersistentManager(0, 2));
    }
    void TearDown() override
    {
        // The objects are gathered first and destroyed afterwards, so that the search is finished
        // before destruction changes the set of living objects. The manager still exists at this
        // point.
        std::vector<Object*> objects;
        Object::FindObjectsOfClass(PersistentTestObject::kClassID, &objects);
        for (Object* object : objects)
            DestroyObjectLocked(object);
        // Closes every open file before the folder is deleted below. A test that already reset the
        // manager makes this a no-op.
        m_Manager.reset();
        SerializedFile::SetCreateAndTransferObject(nullptr);
        ResetInstanceIdCountersForTests();
        // Restored before the folder is removed, so that the base directory does not name a folder
        // that is gone.
        SetBaseDirectory(m_PreviousBase);
        std::string command = "rm -rf '" + m_Folder + "'";
        EXPECT_EQ(0, std::system(command.c_str()));
    }

    std::string PathOf(const char* name) const { return JoinPath(m_Folder, name); }

    // An object made in memory and placed at (path, pathID) for writing.
    PersistentTestObject* MakePlaced(const std::string& path, int pathID, int value)
    {
        // Created with ID 0, the object still comes out with an ID of its own:
        // MakeObjectPersistent below refuses 0.
        PersistentTestObject* object = ObjectDynamicCast<PersistentTestObject>(
            CreateObjectFromClassId(PersistentTestObject::kClassID, 0, nullptr, kCreateObjectDefault));
        object->m_Value = value;
        // Without a place, a reference to the object would be written as {0, 0}. EXPECT is used
        // because ASSERT expands to a plain return, which a function with a result cannot contain.
        EXPECT_TRUE(m_Manager->MakeObjectPersistent(object->GetInstanceID(), path, pathID));
        return object;
    }

    // Writes the objects placed in `path` as that file; answers the externals written.
    std::vector<ExternalReference> WriteFile(const std::string& path,
                                             const std::vector<std::pair<int, PersistentTestObject*>>& objects,
                                             std::vector<uint8_t>* bytes = nullptr)
    {
        SerializedFileWriter writer;
        // Has to be open before the first object is converted and stay open until the file is
        // written. It also closes a file that is open for reading at the path, which lets a test
        // replace a file the manager has read.
        PersistentManager::WriteFileScope scope(*m_Manager, path);
        for (const std::pair<int, PersistentTestObject*>& entry : objects)
        {
            // The path ID written is the one in the pair, not the one the object was placed at. An
            // object placed at "a" 2 can therefore be written as path 1 of another file, as one
            // test does.
            const std::vector<uint8_t> data = WriteTestObject(*entry.second);
            EXPECT_TRUE(writer.AddObject(entry.first, PersistentTestObject::kClassID, data.data(), data.size()));
        }
        // Comes after the object loop because converting the objects is what fills the list. The
        // order is kept: the first entry is what m_FileID 1 means in the bytes already handed to
        // the writer.
        for (const ExternalReference& reference : scope.GetExternalReferences())
            writer.AddExternalReference(reference);
        // With `bytes` nothing is written to disk, and the path is just the name under which
        // references are numbered.
        if (bytes)
            EXPECT_TRUE(writer.WriteToMemory(*bytes));
        else
            EXPECT_TRUE(writer.WriteToFile(path));
        // The copy is made before the scope's destructor runs, so the caller's list outlives the
        // scope and its collected externals.
        return scope.GetExternalReferences();
    }

    // Two files on disk: "a" path 1 (value 10) refers to "b" path 7 (value 70), which refers
    // to "a" path 2 (value 20, no reference). Their in-memory originals are gone afterwards and
    // the manager knows none of their IDs.
    void WriteLinkedFiles()
    {
        // All three objects get their places before either file is written, because writing "a"
        // needs the place of the object in "b" and the other way round.
        PersistentTestObject* a1 = MakePlaced(PathOf("a"), 1, 10);
        PersistentTestObject* a2 = MakePlaced(PathOf("a"), 2, 20);
        PersistentTestObject* b7 = MakePlaced(PathOf("b"), 7, 70);
        a1->m_Reference = b7;
        b7->m_Reference = a2;
        // The words written are {10, 1, 7} and {20, 0, 0} for "a", and {70, 1, 2} for "b". In both
        // files m_FileID 1 names the other file, since each list is numbered on its own.
        WriteFile(PathOf("a"), {{1, a1}, {2, a2}});
        WriteFile(PathOf("b"), {{7, b7}});
        // While a mapping exists, asking for the place answers the ID of the in-memory original.
        // Once it is forgotten, the place gets a new ID and loading it has to go to the file.
        EXPECT_TRUE(m_Manager->ForgetObjectsOfFile(PathOf("a")));
        EXPECT_TRUE(m_Manager->ForgetObjectsOfFile(PathOf("b")));
        DestroyEngineObject(a1);
        DestroyEngineObject(a2);
        DestroyEngineObject(b7);
    }

    // A null from LoadObject passes through the cast as null, which the tests of missing and
    // refused objects rely on.
    PersistentTestObject* Load(int instanceID)
    {
        return ObjectDynamicCast<PersistentTestObject>(m_Manager->LoadObject(instanceID));
    }

    std::string m_Folder;
    std::string m_PreviousBase;
    // A pointer rather than a plain member, so that a test can end the manager's life early and
    // look at what remains.
    std::unique_ptr<PathNamePersistentManager> m_Manager;
};
} // namespace

TEST_F(PersistentManagerTest, InstallsItselfWhileItLives)
{
    EXPECT_EQ(m_Manager.get(), GetPersistentManagerPtr());
    EXPECT_EQ(m_Manager.get(), GetPersistentObjectLoader());
    EXPECT_EQ(m_Manager.get(), &GetPersistentManager());
    m_Manager.reset();
    EXPECT_EQ(nullptr, GetPersistentManagerPtr());
    EXPECT_EQ(nullptr, GetPersistentObjectLoader());
}

TEST_F(PersistentManagerTest, InstanceIDsOfPlaces)
{
    // Numbering a place does not open its file: none called "a" exists here. The first file ID is
    // 2 and the next is 4.
    EXPECT_EQ(2, m_Manager->GetInstanceIDFromPathAndFileID("a", 1));
    EXPECT_EQ(4, m_Manager->GetInstanceIDFromPathAndFileID("a", 2));
    EXPECT_EQ(2, m_Manager->GetInstanceIDFromPathAndFileID("A", 1)); // paths ignore case
    // Path ID 0 means no object, so no ID is handed out.
    EXPECT_EQ(0, m_Manager->GetInstanceIDFromPathAndFileID("a", 0));
    // Moves the counter for new IDs from 6 up to 10002. Places numbered earlier keep their IDs, as
    // the second lookup of "a" path 1 shows.
    m_Manager->RaiseInstanceIDBounds();
    EXPECT_EQ(10002, m_Manager->GetInstanceIDFromPathAndFileID("b", 1));
    EXPECT_EQ(2, m_Manager->GetInstanceIDFromPathAndFileID("a", 1));

    EXPECT_EQ("a", m_Manager->GetPathName(4));
    // Index 0 belongs to the first name entered. Asking for "A" found that entry instead of adding
    // one, which is why "b" has index 1 below.
    EXPECT_EQ("a", m_Manager->PathIDToPathName(0)); // the case first given
    EXPECT_EQ("", m_Manager->GetPathName(6));
    EXPECT_EQ(-1, m_Manager->InsertPathName("c", false));
    const ExternalReference reference = m_Manager->PathIDToFileIdentifier(1);
    EXPECT_EQ("b", reference.m_PathName);
    EXPECT_EQ(0, reference.m_Type);
    EXPECT_TRUE(reference.m_AssetPath.empty());

    // Makes "a" the current file without opening it. Only the name spaces are consulted, so the
    // conversions below work although no file exists.
    PersistentManager::ActiveNameSpaceScope scope(*m_Manager, 0);
    EXPECT_EQ(0, m_Manager->FileAndPathIdToInstanceId(Local(0, 0)));
    // m_FileID 0 is the current file itself, so this is the place ("a", 2), numbered 4 above.
    EXPECT_EQ(4, m_Manager->FileAndPathIdToInstanceId(Local(0, 2)));
    EXPECT_EQ(0, m_Manager->FileAndPathIdToInstanceId(Local(1, 2))); // no such external
}

TEST_F(PersistentManagerTest, WritingNumbersExternalsOnFirstSightAndReadingResolvesThem)
{
    PersistentTestObject* own = MakePlaced("a", 2, 0);
    PersistentTestObject* inB = MakePlaced("b", 7, 0);
    PersistentTestObject* inC = MakePlaced("c", 3, 0);
    // Never placed in a file, so a reference to it can only be written as null.
    Object* runtimeOnly = CreateObjectFromClassId(PersistentTestObject::kClassID, 0, nullptr, kCreateObjectDefault);
    LogCapture log;
    {
        PersistentManager::WriteFileScope scope(*m_Manager, "a");
        // InsertPathName takes the manager's mutex, which the scope already holds on this thread;
        // that works because the mutex is recursive.
        EXPECT_EQ(m_Manager->InsertPathName("a", false), m_Manager->GetActiveNameSpace());
        struct Case
        {
            int instanceID;
            int fileID;
            int pathID;
        };
        // The order matters, since files are numbered on first sight. "b" comes first and gets 1,
        // and keeps it when met again; an object of "a" itself gives 0; "c" is the next new file
        // and gets 2. An object without a place and ID 0 give {0, 0}.
        const Case cases[] = {
            {inB->GetInstanceID(), 1, 7}, {inB->GetInstanceID(), 1, 7},         {own->GetInstanceID(), 0, 2},
            {inC->GetInstanceID(), 2, 3}, {runtimeOnly->GetInstanceID(), 0, 0}, {0, 0, 0},
        };
        for (const Case& c : cases)
        {
            LocalSerializedObjectIdentifier local;
            InstanceIdToFileAndPathId(c.instanceID, local);
            EXPECT_EQ(c.fileID, local.localSerializedFileIndex) << c.instanceID;
            EXPECT_EQ(c.pathID, local.localIdentifierInFile) << c.instanceID;
        }
        // Six conversions leave two entries: repeats, the file's own objects and null references
        // add nothing.
        ASSERT_EQ(2u, scope.GetExternalReferences().size());
        EXPECT_EQ("b", scope.GetExternalReferences()[0].m_PathName);
        EXPECT_EQ("c", scope.GetExternalReferences()[1].m_PathName);
        EXPECT_EQ(nullptr, m_Manager->GetSerializedFile("a")); // not readable while written
    }
    EXPECT_EQ(-1, m_Manager->GetActiveNameSpace());
    EXPECT_TRUE(log.Take().empty());

    // Outside any read or write there is no current file.
    LocalSerializedObjectIdentifier local = Local(5, 5);
    // The identifier starts as (5, 5), so a 0 afterwards shows that the call overwrote it and did
    // not leave it alone.
    InstanceIdToFileAndPathId(inB->GetInstanceID(), local);
    EXPECT_EQ(0, local.localSerializedFileIndex);
    EXPECT_EQ(std::vector<std::string>{"Converting a file reference without a current file"}, log.Take());

    // Every write numbers its externals afresh.
    std::vector<uint8_t> bytes;
    own->m_Reference = inC;
    // "c" was the second external of "a", but it is the first of "d": the list belongs to one
    // WriteFileScope and does not carry over.
    const std::vector<ExternalReference> externals = WriteFile("d", {{1, own}}, &bytes);
    ASSERT_EQ(1u, externals.size());
    EXPECT_EQ("c", externals[0].m_PathName);
    DestroyObjectLocked(runtimeOnly);
}

TEST_F(PersistentManagerTest, LoadObjectReadsOnDemandOnceAndFollowsReferencesIntoOtherFiles)
{
    WriteLinkedFiles();
    s_Reads = 0;
    const int a1 = m_Manager->GetInstanceIDFromPathAndFileID(PathOf("a"), 1);
    EXPECT_FALSE(m_Manager->IsStreamLoaded(PathOf("a")));
    // Opens the file to look for the entry but makes no object, so the count after the load below
    // is 1.
    EXPECT_TRUE(m_Manager->IsObjectAvailable(a1)); // opens the file

    PersistentTestObject* source = Load(a1);
    ASSERT_NE(nullptr, source);
    EXPECT_EQ(a1, source->GetInstanceID());
    EXPECT_EQ(10, source->m_Value);
    EXPECT_TRUE(source->IsPersistent());
    EXPECT_EQ(std::vector<int>{1}, source->m_AfterLoadModes);
    EXPECT_EQ(1, s_Reads);
    EXPECT_EQ(source, LookupObjectByInstanceId(a1));
    EXPECT_TRUE(s_LastRequest.m_Flags & kOptionFileReferences);

    // The reference went through "a"'s externals to "b", which is not open until followed.
    const int b7 = source->m_Reference.GetInstanceID();
    // The name found in the external list and the path given here lead to the same stream, so both
    // ways give one ID for the object.
    EXPECT_EQ(b7, m_Manager->GetInstanceIDFromPathAndFileID(PathOf("b"), 7));
    EXPECT_EQ(nullptr, LookupObjectByInstanceId(b7));
    EXPECT_FALSE(m_Manager->IsStreamLoaded(PathOf("b")));

    // Answered from the object table: neither the read count nor the AfterLoad list grows.
    EXPECT_EQ(source, Load(a1)); // once
    EXPECT_EQ(1, s_Reads);
    EXPECT_EQ(1u, source->m_AfterLoadModes.size());

    // Converting the PPtr to a pointer is what loads the object, and it opens "b" on the way.
    PersistentTestObject* target = source->m_Reference;
    ASSERT_NE(nullptr, target);
    EXPECT_EQ(70, target->m_Value);
    EXPECT_TRUE(m_Manager->IsStreamLoaded(PathOf("b")));
    // ... and back from "b" into "a" through "b"'s own externals.
    PersistentTestObject* back = target->m_Reference;
    ASSERT_NE(nullptr, back);
    EXPECT_EQ(20, back->m_Value);
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndFileID(PathOf("a"), 2), back->GetInstanceID());
    // One read each for "a" path 1, "b" path 7 and "a" path 2.
    EXPECT_EQ(3, s_Reads);

    std::set<int> loaded;
    m_Manager->GetLoadedInstanceIDsAtPath(PathOf("a"), loaded);
    // The object from "b" is loaded as well but belongs to another file, so it is not listed.
    EXPECT_EQ((std::set<int>{a1, back->GetInstanceID()}), loaded);
    EXPECT_EQ(PersistentTestObject::kClassID, m_Manager->GetClassIDFromPathAndFileID(PathOf("a"), 2));
    EXPECT_EQ(PathOf("b"), m_Manager->GetPathName(b7));
}

TEST_F(PersistentManagerTest, ReloadFromDiskAndUnpersisting)
{
    WriteLinkedFiles();
    const int a1 = m_Manager->GetInstanceIDFromPathAndFileID(PathOf("a"), 1);
    PersistentTestObject* object = Load(a1);
    ASSERT_NE(nullptr, object);
    // Changed in memory only, so that the 10 read back can only have come from the file.
    object->m_Value = 99;
    EXPECT_TRUE(m_Manager->ReloadFromDisk(object));
    EXPECT_EQ(10, object->m_Value);
    EXPECT_EQ((std::vector<int>{1, 1}), object->m_AfterLoadModes);
    EXPECT_EQ(object, LookupObjectByInstanceId(a1));

    LogCapture log;
    Object* runtimeObject = CreateObjectFromClassId(PersistentTestObject::kClassID, 0, nullptr, kCreateObjectDefault);
    EXPECT_FALSE(m_Manager->ReloadFromDisk(runtimeObject));
    EXPECT_FALSE(m_Manager->ReloadFromDisk(nullptr));
    // One message for the object without a file and one for null. Taking them here leaves the log
    // empty for the single message expected at the end.
    EXPECT_EQ(2u, log.Take().size());
    DestroyObjectLocked(runtimeObject);

    // Keeping the file entry only forgets the ID; a new ID of the same place reads it again.
    m_Manager->MakeObjectUnpersistent(a1, PersistentObjectLoader::kKeepFileEntry);
    EXPECT_FALSE(object->IsPersistent());
    EXPECT_EQ("", m_Manager->GetPathName(a1));
    const int a1Again = m_Manager->GetInstanceIDFromPathAndFileID(PathOf("a"), 1);
    // The place lost its mapping and is numbered anew, while the object in memory keeps its old ID
    // and no longer stands for the place.
    EXPECT_NE(a1, a1Again);
    EXPECT_TRUE(m_Manager->IsObjectAvailable(a1Again));

    // Destroying the entry marks it destroyed in the open file.
    m_Manager->MakeObjectUnpersistent(a1Again, PersistentObjectLoader::kDestroyFileEntry);
    // The place gets a third ID, since unpersisting dropped the second. An ID alone does not make
    // an object available: the entry is marked destroyed, so the checks below fail for it.
    const int a1Third = m_Manager->GetInstanceIDFromPathAndFileID(PathOf("a"), 1);
    EXPECT_FALSE(m_Manager->IsObjectAvailable(a1Third));
    EXPECT_EQ(nullptr, Load(a1Third));
    EXPECT_EQ(-1, m_Manager->GetClassIDFromPathAndFileID(PathOf("a"), 1));

    // The file gone from disk: an unloaded object can no longer be reloaded.
    const int a2 = m_Manager->GetInstanceIDFromPathAndFileID(PathOf("a"), 2);
    // Path 2 is untouched by the destruction of path 1. It is loaded now, while the file exists,
    // to have a living object whose file then disappears.
    PersistentTestObject* second = Load(a2);
    ASSERT_NE(nullptr, second);
    // Unloading comes before deleting, so that the reload has to open the file again and finds
    // nothing. An open file could still have supplied the data.
    m_Manager->UnloadStream(PathOf("a"));
    ASSERT_TRUE(DeletePath(PathOf("a")));
    EXPECT_FALSE(m_Manager->ReloadFromDisk(second));
    EXPECT_EQ(std::vector<std::string>{"Trying to reload asset but can't find object on disk"}, log.Take());
}

TEST_F(PersistentManagerTest, UnloadUnusedKeepsMemoryStreamsAndIDsStayValid)
{
    WriteLinkedFiles();
    std::vector<uint8_t> bytes;
    PersistentTestObject* c5 = MakePlaced("web/c", 5, 50);
    WriteFile("web/c", {{5, c5}}, &bytes);
    ASSERT_TRUE(m_Manager->ForgetObjectsOfFile("web/c"));
    DestroyEngineObject(c5);

    // The stream takes whole blocks of kBlockSize, so the file's bytes are padded with zeros to
    // one full block and the real length is passed separately.
    std::vector<uint8_t> block(MemoryCacherReadBlocks::kBlockSize, 0);
    std::copy(bytes.begin(), bytes.end(), block.begin());
    // The manager does not copy or own the block. It has to stay alive until the stream is
    // unloaded, which happens at the end of this test.
    ASSERT_TRUE(m_Manager->LoadMemoryStream("web/c", {block.data()}, 0, static_cast<int>(bytes.size())));
    // Registered names are compared without regard to case, like paths.
    EXPECT_TRUE(m_Manager->IsExplicitlyLoaded("Web/C"));
    const int a1 = m_Manager->GetInstanceIDFromPathAndFileID(PathOf("a"), 1);
    PersistentTestObject* loaded = Load(a1);
    ASSERT_NE(nullptr, loaded);
    // Opens "b" without loading an object from it, so two disk files and one memory stream are
    // open when the unused files are unloaded.
    ASSERT_NE(nullptr, m_Manager->GetSerializedFile(PathOf("b")));
    PersistentTestObject* fromMemory = Load(m_Manager->GetInstanceIDFromPathAndFileID("web/c", 5));
    ASSERT_NE(nullptr, fromMemory);
    EXPECT_EQ(50, fromMemory->m_Value);

    s_Console.clear();
    SetConsoleSink(CaptureConsole);
    OpenConsole();
    m_Manager->UnloadUnusedSerializedFiles();
    SetConsoleSink(nullptr);
    ResetConsoleForTests();
    // The two closed are "a" and "b"; the one kept is the memory stream, which could not be opened
    // again from a path.
    EXPECT_EQ("Unloading 2 Unused Serialized files (Serialized files now loaded: 1 / Dirty serialized files: 0)\n",
              s_Console);
    EXPECT_FALSE(m_Manager->IsStreamLoaded(PathOf("a")));
    EXPECT_FALSE(m_Manager->IsStreamLoaded(PathOf("b")));
    EXPECT_TRUE(m_Manager->IsStreamLoaded("web/c"));

    // An unloaded object is read again from its reopened file under the same ID.
    DestroyObjectLocked(loaded);
    PersistentTestObject* again = Load(a1);
    ASSERT_NE(nullptr, again);
    EXPECT_EQ(a1, again->GetInstanceID());
    EXPECT_EQ(10, again->m_Value);
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndFileID(PathOf("b"), 7), again->m_Reference.GetInstanceID());

    // Unlike UnloadUnusedSerializedFiles, a request by name closes a memory stream too and drops
    // its registration.
    m_Manager->UnloadStream("web/c");
    EXPECT_FALSE(m_Manager->IsStreamLoaded("web/c"));
    EXPECT_FALSE(m_Manager->IsExplicitlyLoaded("web/c"));
}

TEST_F(PersistentManagerTest, AStreamAlreadyOpenIsNotOpenedAgain)
{
    WriteLinkedFiles();
    LogCapture log;
    // The stream is known by the name "cache/b", while its bytes come from the second path. Later
    // calls look only at the name.
    ASSERT_TRUE(m_Manager->LoadExternalStream("cache/b", PathOf("b")));
    EXPECT_TRUE(m_Manager->IsExplicitlyLoaded("cache/b"));
    SerializedFile* first = m_Manager->GetSerializedFile("cache/b");
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->IsCachedDownload());

    EXPECT_FALSE(m_Manager->LoadExternalStream("cache/b", PathOf("a")));
    std::vector<uint8_t> block(MemoryCacherReadBlocks::kBlockSize, 0);
    // A block of zeros is not a serialized file, yet the log holds nothing but the two assertions:
    // the open stream is noticed before the data is examined.
    EXPECT_FALSE(m_Manager->LoadMemoryStream("cache/b", {block.data()}, 0, 100));
    EXPECT_EQ((std::vector<std::string>{"Tryng to load a stream which is already loaded.",
                                        "Tryng to load a stream which is already loaded."}),
              log.Take());
    EXPECT_EQ(first, m_Manager->GetSerializedFile("cache/b"));
    // The place is ("cache/b", 7), numbered apart from path 7 of the same disk file under its own
    // path, since a stream is told apart by name.
    PersistentTestObject* object = Load(m_Manager->GetInstanceIDFromPathAndFileID("cache/b", 7));
    ASSERT_NE(nullptr, object);
    EXPECT_EQ(70, object->m_Value);

    // A file that is not there is an ordinary false answer with nothing logged, and the name is
    // not left registered.
    EXPECT_FALSE(m_Manager->LoadExternalStream("cache/missing", PathOf("missing")));
    EXPECT_FALSE(m_Manager->IsExplicitlyLoaded("cache/missing"));
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(PersistentManagerTest, PathRemapsAndCompanionFiles)
{
    WriteLinkedFiles();
    // A resource image is found by name: the file's path with ".resourceImage" added. Only this
    // one is written, so the GPU slot stays null below.
    ASSERT_TRUE(WriteBytesToFile("image", 5, PathOf("b.resourceImage")));
    // Points at a file that does not exist. If the next call did not replace it, the load below
    // would fail.
    m_Manager->SetPathRemap(kBuiltinResourcesPath, PathOf("nothing"));
    m_Manager->SetPathRemap("Library/Orvik Default Resources", PathOf("b")); // replaces, ignoring case
    m_Manager->SetPathRemap("other", PathOf("a"));
    m_Manager->SetPathRemap("other", ""); // removes
    EXPECT_EQ(PathOf("b"), m_Manager->RemapToAbsolutePath(kBuiltinResourcesPath));
    EXPECT_EQ(ToAbsolutePath("other"), m_Manager->RemapToAbsolutePath("other"));

    // The remap makes this path open the file "b", so its path 7 is read. The built-in flag
    // follows from the path asked for and not from the file behind it.
    PersistentTestObject* builtin = Load(m_Manager->GetInstanceIDFromPathAndFileID(kBuiltinResourcesPath, 7));
    ASSERT_NE(nullptr, builtin);
    EXPECT_TRUE(s_LastRequest.m_Flags & kOptionBuiltinResources);
    ASSERT_NE(nullptr, s_LastRequest.m_ResourceImages[kResourceImage]);
    EXPECT_EQ(5u, s_LastRequest.m_ResourceImages[kResourceImage]->GetSize());
    EXPECT_EQ(nullptr, s_LastRequest.m_ResourceImages[kGPUResourceImage]);

    Load(m_Manager->GetInstanceIDFromPathAndFileID(PathOf("a"), 1));
    EXPECT_FALSE(s_LastRequest.m_Flags & kOptionBuiltinResources);
}

TEST_F(PersistentManagerTest, BadInputGivesSafeAnswers)
{
    LogCapture log;
    const int missing = m_Manager->GetInstanceIDFromPathAndFileID(PathOf("missing"), 1);
    ASSERT_TRUE(WriteBytesToFile("not a serialized file", 21, PathOf("garbage")));
    // The place gets an ID although its file is useless; the content is first looked at when
    // something is loaded.
    const int garbage = m_Manager->GetInstanceIDFromPathAndFileID(PathOf("garbage"), 1);

    // In order: the null ID, a positive ID never given out, a negative ID as run-time objects
    // have, a place whose file does not exist, and a place whose file cannot be parsed.
    for (int instanceID : {0, 12345, -12, missing, garbage})
    {
        EXPECT_EQ(nullptr, m_Manager->LoadObject(instanceID)) << instanceID;
        EXPECT_FALSE(m_Manager->IsObjectAvailable(instanceID)) << instanceID;
    }
    EXPECT_EQ("", m_Manager->GetPathName(12345));
    EXPECT_EQ(-1, m_Manager->GetClassIDFromPathAndFileID(PathOf("missing"), 1));
    EXPECT_EQ(-1, m_Manager->GetClassIDFromPathAndFileID(PathOf("garbage"), 1));
    EXPECT_EQ(nullptr, m_Manager->LoadStream(-1));
    EXPECT_EQ(nullptr, m_Manager->LoadStream(1000));
    EXPECT_FALSE(m_Manager->ForgetObjectsOfFile("never seen"));
    EXPECT_FALSE(m_Manager->IsStreamLoaded("never seen"));
    m_Manager->UnloadStream("never seen");
    std::set<int> loaded;
    m_Manager->GetLoadedInstanceIDsAtPath("never seen", loaded);
    EXPECT_TRUE(loaded.empty());

    std::vector<uint8_t> block(MemoryCacherReadBlocks::kBlockSize, 0);
    // A header of zeros is refused, and the failed registration is undone so that the name does
    // not count as explicitly loaded.
    EXPECT_FALSE(m_Manager->LoadMemoryStream("web/garbage", {block.data()}, 0, 64));
    EXPECT_FALSE(m_Manager->IsExplicitlyLoaded("web/garbage"));
    EXPECT_FALSE(m_Manager->LoadExternalStream("cache/garbage", PathOf("garbage")));
    EXPECT_FALSE(m_Manager->IsExplicitlyLoaded("cache/garbage"));
    log.Take(); // the reader names its own rejections

    // A failed open leaves the stream unopened: once a good file is there, it opens.
    PersistentTestObject* original = ObjectDynamicCast<PersistentTestObject>(
        CreateObjectFromClassId(PersistentTestObject::kClassID, 0, nullptr, kCreateObjectDefault));
    original->m_Value = 11;
    // The object needs no place for this: its path ID comes from the pair, and it has no reference
    // to convert.
    WriteFile(PathOf("garbage"), {{1, original}});
    DestroyEngineObject(original);
    // The ID was given out while the file was still unreadable. The mapping survived the failed
    // attempts, so the same ID now loads.
    PersistentTestObject* read = Load(garbage);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(11, read->m_Value);
    EXPECT_TRUE(log.Take().empty());
}

namespace
{
// A file whose objects are written as given: (path ID, value, m_FileID, m_PathID), with the
// external references as given, however hostile.
void WriteRawFile(const std::string& path, const std::vector<std::array<int32_t, 4>>& objects,
                  const std::vector<std::string>& externalPaths)
{
    // Goes around WriteFileScope, so references are written as raw numbers and no external name is
    // entered in the manager or checked while writing.
    SerializedFileWriter writer;
    // Element 0 is the path ID; the three words from element 1 on are the object's 12 bytes.
    for (const std::array<int32_t, 4>& object : objects)
        EXPECT_TRUE(writer.AddObject(object[0], PersistentTestObject::kClassID, &object[1], kObjectSize));
    for (const std::string& externalPath : externalPaths)
    {
        ExternalReference reference;
        reference.m_PathName = externalPath;
        writer.AddExternalReference(reference);
    }
    EXPECT_TRUE(writer.WriteToFile(path));
}
} // namespace

TEST_F(PersistentManagerTest, ExternalReferencesOutsideTheDataFolderResolveToNull)
{
    // Data/ is the data folder; "secret" lies beside it.
    const std::string data = PathOf("Data");
    ASSERT_TRUE(CreateDirectory(data));
    ASSERT_TRUE(CreateDirectory(JoinPath(data, "sub")));
    // Narrows the data folder that SetUp chose, so that the test's own folder now lies outside it.
    // TearDown restores the directory from before SetUp.
    SetBaseDirectory(data);
    WriteRawFile(JoinPath(data, "sharedassets0.assets"), {{1, 5, 0, 0}}, {});
    WriteRawFile(JoinPath(data, "orvik default resources"), {{1, 7, 0, 0}}, {});
    WriteRawFile(PathOf("secret"), {{1, 99, 0, 0}}, {});
    // The links have harmless names inside Data: one leads to the secret file, the next to the
    // folder above Data, and the last poses as the resource image of the shared file.
    ASSERT_EQ(0, symlink(PathOf("secret").c_str(), JoinPath(data, "link").c_str()));
    ASSERT_EQ(0, symlink(m_Folder.c_str(), JoinPath(data, "up").c_str()));
    ASSERT_EQ(0, symlink(PathOf("secret").c_str(), JoinPath(data, "sharedassets0.assets.resourceImage").c_str()));
    // The log names the file a link finally leads to, and the temporary folder may itself lie
    // behind a link, so the expected text needs the resolved path. realpath allocates the result,
    // which is freed below.
    char* realSecret = realpath(PathOf("secret").c_str(), nullptr);
    ASSERT_NE(nullptr, realSecret);
    const std::string secret = realSecret;
    std::free(realSecret);
    m_Manager->SetPathRemap(kBuiltinResourcesPath, JoinPath(data, "orvik default resources"));

    struct Case
    {
        std::string m_Path;
        int m_Value;    // of the object referenced; 0: the reference reads as null
        bool m_Lexical; // refused when the level opens, without touching the file system
    };
    // The first four stay inside: a plain name, a ".." that does not leave, an absolute path and a
    // remapped name in different case. The next five leave by their text alone. The last two look
    // like inside paths, and only resolving the links shows where they lead.
    const Case cases[] = {
        {"sharedassets0.assets", 5, false},
        {"sub/../sharedassets0.assets", 5, false},
        {JoinPath(data, "sharedassets0.assets"), 5, false},
        {"Library/orvik default resources", 7, false},
        {"../secret", 0, true},
        {"sub/../../secret", 0, true},
        {PathOf("secret"), 0, true},
        {data + "/../secret", 0, true},
        {"/etc/passwd", 0, true},
        {"link", 0, false},
        {"up/secret", 0, false},
    };
    std::vector<std::array<int32_t, 4>> objects;
    std::vector<std::string> externals;
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        // m_FileID 0 is the file itself, so externals count from 1. The fifth case, "../secret",
        // gives object 5 with value 5, m_FileID 5 and path ID 1: each object refers to object 1 of
        // its own external file.
        const int32_t fileID = static_cast<int32_t>(i) + 1;
        objects.push_back({fileID, fileID, fileID, 1});
        externals.push_back(cases[i].m_Path);
    }
    WriteRawFile(JoinPath(data, "level1"), objects, externals);

    LogCapture log;
    std::vector<std::string> expected;
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        const Case& c = cases[i];
        PersistentTestObject* source =
            Load(m_Manager->GetInstanceIDFromPathAndFileID("level1", static_cast<int>(i) + 1));
        ASSERT_NE(nullptr, source) << c.m_Path;
        // The first load opens "level1", and opening checks the whole external list. The messages
        // for all five paths refused by their text therefore come at once, in list order, before
        // anything else.
        if (i == 0)
        {
            for (const Case& refused : cases)
            {
                if (refused.m_Lexical)
                    expected.push_back("External reference \"" + refused.m_Path + "\" in \"" +
                                       JoinPath(data, "level1") +
                                       "\" points outside the data folder: its objects are not loaded");
            }
        }
        // The shared file opens (under each of its names), but not its companion image, a link
        // to the secret.
        if (c.m_Value == 5)
            expected.push_back("Not opening \"" + c.m_Path + "\": \"" + ToAbsolutePath(c.m_Path) +
                               ".resourceImage\" is \"" + secret + "\", outside the data folder");
        // Reading the number does not load the target, so this tells the two refusals apart: a
        // path refused by its text gives 0, while a link gets an ID and fails only when it is
        // loaded.
        const int target = source->m_Reference.GetInstanceID();
        EXPECT_EQ(c.m_Lexical, target == 0) << c.m_Path;
        if (c.m_Lexical)
        {
            EXPECT_EQ(-1, m_Manager->InsertPathName(c.m_Path, false)) << c.m_Path << ": the path got a stream";
        }
        PersistentTestObject* referenced = Load(target);
        EXPECT_EQ(c.m_Value, referenced ? referenced->m_Value : 0) << c.m_Path;
        if (c.m_Value == 5)
        {
            // The last read was that of the shared file's object. It went ahead without the image,
            // because refusing a companion does not refuse the file.
            EXPECT_EQ(nullptr, s_LastRequest.m_ResourceImages[kResourceImage]) << c.m_Path;
        }
        if (!c.m_Lexical && c.m_Value == 0)
        {
            // The stream stays unopened, so this second load tries again. One message is expected
            // for both attempts, as a refusal is logged once per stream.
            EXPECT_EQ(nullptr, Load(target)) << c.m_Path; // asked again: refused again, logged once
            expected.push_back("Not opening \"" + c.m_Path + "\": \"" + JoinPath(data, c.m_Path) + "\" is \"" + secret +
                               "\", outside the data folder");
        }
    }
    // Compared as a whole, so order and number count: five refused paths, three refused images for
    // the three names of the shared file, and two links.
    EXPECT_EQ(expected, log.Take());
}

namespace
{
// A file "level" of `count` objects at path IDs 1..count; object p (value p * 10) refers to
// object p % count + 1. Its originals are gone afterwards and its IDs are forgotten.
class ThreadedLoadTest : public PersistentManagerTest
{
protected:
    void WriteLevel(int count)
    {
        std::vector<PersistentTestObject*> objects;
        for (int p = 1; p <= count; ++p)
            objects.push_back(MakePlaced(Level(), p, p * 10));
        std::vector<std::pair<int, PersistentTestObject*>> entries;
        // A separate loop because object p refers forward to one made later. With three objects
        // the chain is 1 to 2, 2 to 3 and 3 to 1; object 3 is written as {30, 0, 1}, with m_FileID
        // 0 since it stays within the file.
        for (int p = 1; p <= count; ++p)
        {
            objects[p - 1]->m_Reference = objects[p % count];
            entries.push_back(std::make_pair(p, objects[p - 1]));
        }
        WriteFile(Level(), entries);
        EXPECT_TRUE(m_Manager->ForgetObjectsOfFile(Level()));
        for (PersistentTestObject* object : objects)
            DestroyEngineObject(object);
    }
    std::string Level() const { return PathOf("level"); }
    void TearDown() override
    {
        // The hook's captures and the fake clock belong to the test that ended, so both go before
        // the base class destroys objects and the manager.
        PersistentTestObject::s_LoaderThreadHook = nullptr;
        SetElapsedTimeSource(nullptr);
        PersistentManagerTest::TearDown();
    }
};
} // namespace

TEST_F(ThreadedLoadTest, WholeFileWithReservedIDsIsQueuedThenIntegratedAndTheReservationForgotten)
{
    WriteLevel(3);
    // Uses up one file ID to learn where the reserved block will start. If it answers 2, the base
    // is 4 and paths 1 and 3 become 6 and 10; 8 is set aside for path 2, which is not asked for.
    const int base = AllocateFileInstanceId() + 2;
    const int pathIDs[] = {1, 3};
    int instanceIDs[2] = {};
    ASSERT_EQ(0, m_Manager->LoadFileCompletelyThreaded(Level(), pathIDs, instanceIDs, 2, true));

    // base + 2 * pathID, without map entries, forgotten once the load ended.
    EXPECT_EQ(base + 2, instanceIDs[0]);
    EXPECT_EQ(base + 6, instanceIDs[1]);
    EXPECT_EQ(0u, m_Manager->GetRemapper().GetMappedCount());
    SerializedObjectIdentifier identifier;
    // Once the call has ended the remapper no longer knows the ID, although the queued object
    // still carries it.
    EXPECT_FALSE(m_Manager->GetRemapper().InstanceIDToSerializedObjectIdentifier(base + 2, identifier));
    EXPECT_EQ(base + 6, AllocateFileInstanceId() - 2); // the counter moved past the block

    // Queued, out of the table, yet available; references carry the reserved IDs.
    EXPECT_EQ(2, m_Manager->GetThreadedObjectsToIntegrateCount());
    EXPECT_EQ(nullptr, LookupObjectByInstanceId(base + 2));
    EXPECT_TRUE(m_Manager->IsObjectAvailable(base + 6));
    EXPECT_TRUE(IsObjectAvailable(base + 6));

    // The main thread asks for one: it is integrated alone (mode 3), never read again.
    const int readsBefore = s_Reads;
    // Taken from behind the entry for path 1, so a request by ID does not depend on queue order.
    PersistentTestObject* third = Load(base + 6);
    ASSERT_NE(nullptr, third);
    EXPECT_EQ(readsBefore, s_Reads);
    EXPECT_EQ(30, third->m_Value);
    EXPECT_EQ(base + 2, third->m_Reference.GetInstanceID());
    // Its ID came from the reserved block and has no mapping, so the manager could not read it
    // again by that ID.
    EXPECT_FALSE(third->IsPersistent());
    EXPECT_EQ(1, third->m_LoaderThreadHooks);
    EXPECT_EQ(std::vector<int>{3}, third->m_AfterLoadModes);
    EXPECT_EQ(third, LookupObjectByInstanceIdNoLock(base + 6));
    EXPECT_EQ(1, m_Manager->GetThreadedObjectsToIntegrateCount());

    m_Manager->IntegrateAllThreadedObjects();
    EXPECT_FALSE(m_Manager->HasThreadedObjectsToIntegrate());
    PersistentTestObject* first = ObjectDynamicCast<PersistentTestObject>(LookupObjectByInstanceIdNoLock(base + 2));
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(10, first->m_Value);
    EXPECT_EQ(std::vector<int>{3}, first->m_AfterLoadModes);
    EXPECT_EQ(third->m_AfterLoadModes, std::vector<int>{3}); // not woken twice

    // The missing file is reported by the result 1.
    EXPECT_EQ(1, m_Manager->LoadFileCompletelyThreaded(PathOf("missing"), nullptr, nullptr, -1, true));
}

// The global managers of a file may refer to objects that its first level, loaded with reserved
// IDs, holds too: those keep the IDs they have and are read once.
TEST_F(ThreadedLoadTest, WithReservationPairsAlreadyNumberedKeepTheirIDsAndAreReadOnce)
{
    WriteLevel(3);
    // Numbered and loaded before the bulk load, so this place has a mapping and an object in the
    // table.
    PersistentTestObject* loaded = Load(m_Manager->GetInstanceIDFromPathAndFileID(Level(), 2));
    ASSERT_NE(nullptr, loaded);
    // Numbered only: the place has an ID, but its object still has to be read by the bulk load.
    const int numberedID = m_Manager->GetInstanceIDFromPathAndFileID(Level(), 3);
    const int base = AllocateFileInstanceId() + 2;

    const int readsBefore = s_Reads;
    int instanceIDs[3] = {};
    const int pathIDs[] = {1, 2, 3};
    ASSERT_EQ(0, m_Manager->LoadFileCompletelyThreaded(Level(), pathIDs, instanceIDs, 3, true));
    // Paths 1 and 3 are read. Path 2 is skipped because its object is in the table.
    EXPECT_EQ(readsBefore + 2, s_Reads);
    EXPECT_EQ(base + 2, instanceIDs[0]);
    EXPECT_EQ(0, instanceIDs[1]); // loaded already
    // The mapped ID wins over the base + 6 the reservation would give, so references made earlier
    // by that ID find the object.
    EXPECT_EQ(numberedID, instanceIDs[2]);
    m_Manager->IntegrateAllThreadedObjects();

    PersistentTestObject* first = ObjectDynamicCast<PersistentTestObject>(LookupObjectByInstanceIdNoLock(base + 2));
    PersistentTestObject* third = ObjectDynamicCast<PersistentTestObject>(LookupObjectByInstanceIdNoLock(numberedID));
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, third);
    // While path 1 was read, its reference to path 2 was turned into the existing ID and so leads
    // to the object loaded before.
    EXPECT_EQ(loaded, static_cast<PersistentTestObject*>(first->m_Reference));
    EXPECT_EQ(base + 2, third->m_Reference.GetInstanceID());
    // Persistence is settled for each object by its ID: reserved for the first, mapped for the
    // third, within one and the same load.
    EXPECT_FALSE(first->IsPersistent());
    EXPECT_TRUE(third->IsPersistent());
    EXPECT_EQ(Level(), m_Manager->GetPathName(numberedID));
    EXPECT_EQ(std::vector<int>{1}, loaded->m_AfterLoadModes);
}

TEST_F(ThreadedLoadTest, WithoutReservationIDsStayMappedAndLoadedOrQueuedObjectsAreSkipped)
{
    WriteLevel(3);
    PersistentTestObject* loaded = Load(m_Manager->GetInstanceIDFromPathAndFileID(Level(), 2));
    ASSERT_NE(nullptr, loaded);
    const int queuedID = m_Manager->GetInstanceIDFromPathAndFileID(Level(), 3);
    // Reads path 3 into the queue and leaves it there, so that the bulk load meets one loaded and
    // one queued object.
    m_Manager->LoadObjectsThreaded(&queuedID, 1);
    EXPECT_EQ(1, m_Manager->GetThreadedObjectsToIntegrateCount());

    const int readsBefore = s_Reads;
    int instanceIDs[3] = {};
    const int pathIDs[] = {1, 2, 3};
    ASSERT_EQ(0, m_Manager->LoadFileCompletelyThreaded(Level(), pathIDs, instanceIDs, 3, false));
    // Path 1 is the only one left to read; the skipped ones are reported as 0 in the result.
    EXPECT_EQ(readsBefore + 1, s_Reads);
    EXPECT_EQ(m_Manager->GetInstanceIDFromPathAndFileID(Level(), 1), instanceIDs[0]);
    EXPECT_EQ(0, instanceIDs[1]); // loaded
    EXPECT_EQ(0, instanceIDs[2]); // queued
    // The entry for path 3 from before and the new one for path 1.
    EXPECT_EQ(2, m_Manager->GetThreadedObjectsToIntegrateCount());

    // Unknown IDs and IDs of files that do not open are skipped.
    const int unknown[] = {0, 999998, m_Manager->GetInstanceIDFromPathAndFileID(PathOf("missing"), 1)};
    m_Manager->LoadObjectsThreaded(unknown, 3);
    EXPECT_EQ(2, m_Manager->GetThreadedObjectsToIntegrateCount());

    m_Manager->IntegrateAllThreadedObjects();
    PersistentTestObject* first =
        ObjectDynamicCast<PersistentTestObject>(LookupObjectByInstanceIdNoLock(instanceIDs[0]));
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(first->IsPersistent());
    EXPECT_EQ(Level(), m_Manager->GetPathName(instanceIDs[0]));
    EXPECT_EQ(std::vector<int>{1}, loaded->m_AfterLoadModes);
}

TEST_F(ThreadedLoadTest, FrameIntegrationRunsOnlyWhileTheLoaderWaitsAndKeepsToItsBudget)
{
    WriteLevel(7);
    ASSERT_EQ(0, m_Manager->LoadFileCompletelyThreaded(Level(), nullptr, nullptr, -1, true));
    ASSERT_EQ(7, m_Manager->GetThreadedObjectsToIntegrateCount());
    SetElapsedTimeSource(FakeClock);

    // The budget is ample, but no thread is in WaitForThreadedIntegration, which is what permits
    // integration by frames.
    m_Manager->IntegrateThreadedObjects(1.0f); // not allowed yet
    EXPECT_EQ(7, m_Manager->GetThreadedObjectsToIntegrateCount());

    // The wait runs on its own thread because it ends only when the queue is empty, and emptying
    // it is this thread's work.
    TestThread loader([this] { m_Manager->WaitForThreadedIntegration(); });
    // The first frame that integrates anything shows the loader allowed it. With 1 ms per clock
    // reading a budget of 2.5 ms integrates three objects per frame.
    ASSERT_TRUE(WaitUntil(
        [this]
        {
            m_Manager->IntegrateThreadedObjects(0.0025f);
            return m_Manager->GetThreadedObjectsToIntegrateCount() != 7;
        }))
        << "the loader never allowed integration";
    // Three objects per frame take the queue from 7 to 4, then to 1, and the last frame ends early
    // with nothing left.
    EXPECT_EQ(4, m_Manager->GetThreadedObjectsToIntegrateCount());
    m_Manager->IntegrateThreadedObjects(0.0025f);
    EXPECT_EQ(1, m_Manager->GetThreadedObjectsToIntegrateCount());
    m_Manager->IntegrateThreadedObjects(0.0025f);
    EXPECT_FALSE(m_Manager->HasThreadedObjectsToIntegrate());
    loader.Join();

    // The loader no longer waits: frames integrate nothing.
    const int id = m_Manager->GetInstanceIDFromPathAndFileID(Level(), 1);
    // The reserved IDs were forgotten, so path 1 has a new mapped ID here and is read once more as
    // a separate object.
    m_Manager->LoadObjectsThreaded(&id, 1);
    m_Manager->IntegrateThreadedObjects(1.0f);
    EXPECT_EQ(1, m_Manager->GetThreadedObjectsToIntegrateCount());
    m_Manager->IntegrateAllThreadedObjects();
}

TEST_F(ThreadedLoadTest, AnUnfinishedFrontEntryStallsIntegrationUntilItCompletes)
{
    WriteLevel(2);
    const int id = m_Manager->GetInstanceIDFromPathAndFileID(Level(), 1);
    ThreadEvent inHook;
    Semaphore release;
    // Holds the reader inside the object's loading-thread hook. Its queue entry exists by then but
    // is not complete, and the reader keeps the manager's mutex until it is released.
    PersistentTestObject::s_LoaderThreadHook = [&]
    {
        inHook.Signal();
        release.WaitForSignal();
    };
    LogCapture log(true);
    // On a thread other than the main one the object is read into the activation queue. The ID was
    // fetched beforehand, because asking the manager for it now could block on the reader's mutex.
    TestThread reader([&] { EXPECT_NE(nullptr, LookupOrLoadObjectThreadSafe(id)); });
    if (!inHook.WaitForSignal(kTestDeadlineSeconds))
    {
        release.Signal(); // in case the reader gets there after all
        FAIL() << "the reader never read the object";
    }
    // Integration by frames needs a thread that waits for it. Without this one the frames below
    // would do nothing and no warning would appear.
    TestThread waiter([this] { m_Manager->WaitForThreadedIntegration(); });
    std::vector<LogCapture::Entry> entries;
    ASSERT_TRUE(WaitUntil(
        [&]
        {
            // Works on the activation queue without taking the manager's mutex. An object call
            // such as LoadObject would wait for the reader here, while the reader waits for the
            // signal sent further down.
            m_Manager->IntegrateThreadedObjects(1.0f);
            entries = log.TakeEntries();
            return !entries.empty();
        }))
        << "integration never stalled";
    ASSERT_EQ(1u, entries.size());
    EXPECT_EQ("Stalling Integration because ThreadAwake for object is not completed", entries[0].message);
    EXPECT_EQ(kLogTypeWarning, entries[0].type);
    // The stalled entry stays in the queue and out of the table, so no other code can see a
    // half-finished object.
    EXPECT_EQ(nullptr, LookupObjectByInstanceId(id));
    // Lets the hook return, after which the reader completes the entry and gives up the mutex.
    release.Signal();
    reader.Join();
    // The same frames now get past the entry; the stall did not drop it or spoil it for later
    // ones.
    ASSERT_TRUE(WaitUntil(
        [this]
        {
            m_Manager->IntegrateThreadedObjects(1.0f);
            return !m_Manager->HasThreadedObjectsToIntegrate();
        }));
    waiter.Join();
    PersistentTestObject* object = ObjectDynamicCast<PersistentTestObject>(LookupObjectByInstanceIdNoLock(id));
    ASSERT_NE(nullptr, object);
    // A single run in mode 3: the stalled attempts did not call AfterLoad.
    EXPECT_EQ(std::vector<int>{3}, object->m_AfterLoadModes);
    EXPECT_TRUE(log.Take().empty());
}
