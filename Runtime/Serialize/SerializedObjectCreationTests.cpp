// Objects written with the binary write visitor into a serialized file come back through
// SerializedFile::ReadObject with the same fields and their references converted by the
// persistent manager; the factory test filters what GetAllFileIDs lists.
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/GameCode/BehaviourTestSupport.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/SerializedObjectCreation.h"
#include "Runtime/Serialize/TransferTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{
// Writes engine objects into a temporary serialized file and reads them back through the installed
// creation step. A test makes objects with New, maps their instance IDs to path IDs, stores them
// with Add, writes the file and then calls Read under fresh mappings. Mapping has to come before
// Add, because references are converted while the bytes are written, and again before Read, which
// takes the new instance ID from the table.
class SerializedObjectCreationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // New finds classes by ID, so they are registered before any test body runs.
        RegisterEngineClassesForTests();
        TestBehaviour::Register();
        TransferTestObject::Register();
        InstallSerializedObjectCreation();
        // mkstemp replaces the X's in place, so the pattern is a writable array. Only the name is
        // wanted: the descriptor is closed at once and the writer later opens the path itself.
        char pattern[] = "/tmp/orvik-transfer-XXXXXX";
        int descriptor = mkstemp(pattern);
        ASSERT_GE(descriptor, 0);
        close(descriptor);
        m_Path = pattern;
    }
    void TearDown() override
    {
        // The callback belongs to SerializedFile as a whole and would otherwise outlast this
        // fixture.
        SerializedFile::SetCreateAndTransferObject(nullptr);
        for (Object* object : m_Objects)
            DestroyEngineObject(object);
        unlink(m_Path.c_str());
    }
    template <class T> T* New()
    {
        Object* object = CreateObjectFromClassId(T::kClassID, 0, nullptr, kCreateObjectDefault);
        m_Objects.push_back(object);
        return static_cast<T*>(object);
    }
    // The object as a file stores it: references as (0, path ID) through the loader's table.
    void Add(SerializedFileWriter& writer, Object& object, int pathID)
    {
        std::vector<uint8_t> bytes;
        WriteObjectToBuffer(object, bytes, kOptionFileReferences);
        // A failed ASSERT in a void helper leaves only the helper; the test that called Add goes
        // on.
        ASSERT_TRUE(writer.AddObject(pathID, object.GetInstanceClassID(), bytes.data(), bytes.size()));
    }
    Object* Read(SerializedFile& file, int pathID)
    {
        Object* object = nullptr;
        bool changed = true;
        // The latest Map for a path ID decides the instance ID: after Map(2002, 1), path 1 is read
        // as object 2002. A null result is not recorded, so TearDown meets only real objects.
        file.ReadObject(pathID, m_Loader.FileAndPathIdToInstanceId({0, pathID}), 0, true, changed, object);
        if (object)
            m_Objects.push_back(object);
        return object;
    }

    LogCapture m_Log;
    MappingLoader m_Loader;
    std::string m_Path;
    std::vector<Object*> m_Objects;
};

TEST_F(SerializedObjectCreationTest, ObjectsWrittenToAFileReadBackWithEqualFields)
{
    GameObject* gameObject = New<GameObject>();
    TestBehaviour* behaviour = New<TestBehaviour>();
    TransferTestObject* asset = New<TransferTestObject>();
    gameObject->SetName("Hero");
    gameObject->SetLayer(4);
    gameObject->GetComponentContainerInternal().push_back(GameObject::ComponentPair(TestBehaviour::kClassID, {}));
    // The link is set from both ends by hand: the container entry here and the behaviour's game
    // object below.
    gameObject->GetComponentContainerInternal().back().second = behaviour;
    behaviour->SetGameObjectInternal(gameObject);
    behaviour->SetEnabled(false);
    // Seed 2 gives values such as -5 for m_Short and -123454 for m_Int, so a field skipped by the
    // reader would show up in the byte comparison.
    asset->Fill(2);
    asset->m_Target = PPtr<Object>(gameObject);
    asset->m_Owned = {PPtr<Object>(behaviour), PPtr<Object>::FromInstanceID(-2000)}; // the second is in no file

    m_Loader.Map(gameObject->GetInstanceID(), 1);
    // All three are mapped before the first Add, since the game object written first already
    // refers to the behaviour.
    m_Loader.Map(behaviour->GetInstanceID(), 2);
    m_Loader.Map(asset->GetInstanceID(), 3);
    SerializedFileWriter writer;
    Add(writer, *gameObject, 1);
    Add(writer, *behaviour, 2);
    Add(writer, *asset, 3);
    // A class without a factory; test classes of other files may have taken an unused ID.
    int noFactory = 183;
    // Starts at 183 and steps past IDs that can be made: if 183 and 184 were taken, 185 is used.
    while (IsClassRegisteredWithFactory(noFactory))
        ++noFactory;
    // The four bytes are never parsed, because creation fails before the transfer starts.
    ASSERT_TRUE(writer.AddObject(4, noFactory, "\0\0\0\0", 4));
    ASSERT_TRUE(writer.WriteToFile(m_Path));

    // Read back under new instance IDs, as a later run would give them.
    m_Loader.Map(2002, 1);
    // Only the path side is replaced: path 2 now gives 2004, while the original behaviour's ID
    // still leads to path 2 as well.
    m_Loader.Map(2004, 2);
    m_Loader.Map(2006, 3);
    SerializedFile file;
    ResourceImage* images[kResourceImageCount] = {nullptr, nullptr, nullptr};
    ASSERT_TRUE(file.InitializeRead(m_Path, images, 16384, 2, 0));
    std::vector<int> ids;
    file.GetAllFileIDs(ids, &IsClassRegisteredWithFactory);
    // Path 4 is in the file but filtered out, as its class has no factory.
    EXPECT_EQ((std::vector<int>{1, 2, 3}), ids);

    GameObject* readGameObject = static_cast<GameObject*>(Read(file, 1));
    TestBehaviour* readBehaviour = static_cast<TestBehaviour*>(Read(file, 2));
    TransferTestObject* readAsset = static_cast<TransferTestObject*>(Read(file, 3));
    ASSERT_TRUE(readGameObject && readBehaviour && readAsset);
    EXPECT_EQ(2002, readGameObject->GetInstanceID());
    EXPECT_TRUE(readGameObject->IsPersistent());
    EXPECT_STREQ("Hero", readGameObject->GetName());
    EXPECT_EQ(4, readGameObject->GetLayer());
    ASSERT_EQ(1, readGameObject->GetComponentCount());
    EXPECT_EQ(TestBehaviour::kClassID, readGameObject->GetComponentClassIdAtIndex(0));
    // The game object was read before the behaviour existed, so this checks that its entry finds
    // an object made later.
    EXPECT_EQ(readBehaviour, readGameObject->GetComponentAtIndex(0));
    EXPECT_EQ(2002, readBehaviour->GetGameObjectInstanceID());
    EXPECT_FALSE(readBehaviour->GetEnabled());
    EXPECT_EQ(2002, readAsset->m_Target.GetInstanceID());
    EXPECT_EQ(2004, readAsset->m_Owned[0].GetInstanceID());
    // -2000 was never mapped, so it was stored as {0, 0}; path ID 0 is not in the table either and
    // comes back as 0.
    EXPECT_EQ(0, readAsset->m_Owned[1].GetInstanceID());

    // Apart from the references, the asset reads back byte for byte.
    asset->m_Target = PPtr<Object>();
    asset->m_Owned.clear();
    // The two sides hold different instance IDs by design, so the references are emptied in both
    // before comparing.
    readAsset->m_Target = PPtr<Object>();
    readAsset->m_Owned.clear();
    std::vector<uint8_t> written, read;
    WriteObjectToBuffer(*asset, written, 0);
    WriteObjectToBuffer(*readAsset, read, 0);
    EXPECT_EQ(written, read);
    EXPECT_TRUE(m_Log.Take().empty()); // no size assertion: every object ended where the table says

    EXPECT_EQ(nullptr, Read(file, 4));
    EXPECT_EQ((std::vector<std::string>{"Could not produce class with ID " + std::to_string(noFactory)}),
              m_Log.Take());
}

TEST_F(SerializedObjectCreationTest, BuiltinResourcesGetAllHideFlags)
{
    // The asset is neither filled nor mapped before writing: only the hide flags of the object
    // read back matter here.
    TransferTestObject* asset = New<TransferTestObject>();
    SerializedFileWriter writer;
    Add(writer, *asset, 1);
    ASSERT_TRUE(writer.WriteToFile(m_Path));
    SerializedFile file;
    ResourceImage* images[kResourceImageCount] = {nullptr, nullptr, nullptr};
    // The option is given for the whole file and has to reach the creation step through the flags
    // of each request.
    ASSERT_TRUE(file.InitializeRead(m_Path, images, 16384, 2, kOptionBuiltinResources));
    m_Loader.Map(3002, 1);
    Object* read = Read(file, 1);
    ASSERT_NE(nullptr, read);
    EXPECT_EQ(15, read->GetHideFlags());
}
} // namespace
