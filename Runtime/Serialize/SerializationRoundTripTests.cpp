// Serialized files end to end: a small scene of game objects with transforms in a hierarchy,
// behaviours, the global managers and a named asset is written into two files whose references
// point into each other (file references on, externals collected by the persistent manager),
// then read back into fresh objects through LoadObject and reference dereferences and compared
// field by field. The same objects always write the same bytes.
//
// Setting ORVIK_WRITE_SEEDS to a folder copies the files written into it: the fuzz corpus's
// real-object seeds come from here. Main thread.
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/LayerMask.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/BaseClasses/TagManager.h"
#include "Runtime/GameCode/BehaviourTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/TimeManager.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/SerializedObjectCreation.h"
#include "Runtime/Serialize/TransferTestSupport.h"
#include "Runtime/Serialize/TransferUtility.h"
#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/PathNameUtility.h"
#include "tests/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
// Path IDs of the scene file. The managers come first, as in the player's first data file.
enum ScenePathID
{
    kInputManagerPath = 1,
    kTagManagerPath = 2,
    kTimeManagerPath = 3,
    kRootPath = 10,
    kRootTransformPath,
    kRootBehaviourPath,
    kLeftPath,
    kLeftTransformPath,
    kRightPath,
    kRightTransformPath,
    kRightBehaviourPath,
    kGrandchildPath,
    kGrandchildTransformPath,
    kSettingsPath = 30,
};
// Path ID of the asset in the second file.
const int kAssetPathID = 7;

const char* const kScenePath = "mainData";
const char* const kAssetPath = "sharedassets0.assets";

class SerializationRoundTripTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterEngineClassesForTests();
        TransferTestObject::Register();
        m_Behaviours.reset(new BehaviourTestScope());
        m_SavedHandler = GetMessageHandler();
        GameObject::InitializeMessageIdentifiers();
        GameObject::InitializeMessageHandlers();
        RegisterDefaultTagsAndLayers();
        InstallSerializedObjectCreation();
        ResetInstanceIdCountersForTests();
        m_ObjectsBefore = InstanceIDsInTable();
        char pattern[] = "/tmp/orvik-roundtrip-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Folder = pattern;
        m_Manager.reset(new PathNamePersistentManager(0, 2));
        // Files go by their data-folder names, so that the externals written do not depend on
        // where the test runs.
        for (const char* name : {kScenePath, kAssetPath})
            m_Manager->SetPathRemap(name, JoinPath(m_Folder, name));
    }
    void TearDown() override
    {
        // Components before their game objects; nothing is marked destroyed in the files.
        for (size_t i = m_Objects.size(); i-- > 0;)
            DestroyObjectLocked(m_Objects[i]);
        for (int id : m_LoadedIDs)
            DestroyObjectLocked(LookupObjectByInstanceId(id));
        // Objects loaded through references: the counters are reset below.
        DestroyObjectsNotIn(m_ObjectsBefore);
        m_Manager.reset();
        SerializedFile::SetCreateAndTransferObject(nullptr);
        GetMessageHandler() = m_SavedHandler;
        m_Behaviours.reset();
        RegisterDefaultTagsAndLayers();
        ResetInstanceIdCountersForTests();
        std::string command = "rm -rf '" + m_Folder + "'";
        EXPECT_EQ(0, std::system(command.c_str()));
    }

    template <class T> T* New(const std::string& path, int pathID)
    {
        Object* object = CreateObjectFromClassId(T::kClassID, 0, nullptr, kCreateObjectDefault);
        m_Objects.push_back(object);
        EXPECT_TRUE(m_Manager->MakeObjectPersistent(object->GetInstanceID(), path, pathID));
        m_Placed[path][pathID] = object;
        return static_cast<T*>(object);
    }
    static void Attach(GameObject& gameObject, Component& component)
    {
        gameObject.GetComponentContainerInternal().push_back(
            GameObject::ComponentPair(component.GetInstanceClassID(), {}));
        gameObject.GetComponentContainerInternal().back().second = &component;
        component.SetGameObjectInternal(&gameObject);
    }
    static void SetParent(Transform& child, Transform& parent)
    {
        child.SetParentInternal(&parent);
        parent.GetChildrenInternal().push_back(LazyPPtr<Transform>());
        parent.GetChildrenInternal().back() = &child;
    }
    // A game object with a transform at the given pose, placed in the scene file.
    Transform* MakeNode(const char* name, int pathID, const Vector3f& position, const Quaternionf& rotation,
                        const Vector3f& scale)
    {
        GameObject* gameObject = New<GameObject>(kScenePath, pathID);
        gameObject->SetName(name);
        Transform* transform = New<Transform>(kScenePath, pathID + 1);
        transform->Reset();
        transform->SetLocalPosition(position);
        transform->SetLocalRotationRaw(rotation);
        transform->SetLocalScale(scale);
        Attach(*gameObject, *transform);
        return transform;
    }

    // The scene: Root (active, tag "Enemy", layer 9) with a behaviour; under it Left and Right
    // (Right with a disabled behaviour), under Left a Grandchild. Settings, a named object in the
    // scene, owns the root transform and the disabled behaviour and points at the asset, which
    // points back at Root from the other file.
    void BuildScene()
    {
        RegisterTag(kFirstProjectTag, "Enemy");
        RegisterLayerName(9, "Ground");
        InputManager* input = New<InputManager>(kScenePath, kInputManagerPath);
        input->GetAxes()[0].m_PositiveKey = KeyNameToKeyCode("joystick 3 button 4");
        input->GetAxes().push_back(InputAxis("Custom"));
        input->GetAxes().back().descriptiveName = "lean";
        New<TagManager>(kScenePath, kTagManagerPath);
        TimeManager* time = New<TimeManager>(kScenePath, kTimeManagerPath);
        time->SetFixedDeltaTime(0.01f);
        time->SetMaximumDeltaTime(0.25f);
        time->SetTimeScale(0.5f);

        Transform* root =
            MakeNode("Root", kRootPath, Vector3f(1, 2, 3), Quaternionf(0, 0.6f, 0, 0.8f), Vector3f(2, 2, 2));
        Transform* left = MakeNode("Left", kLeftPath, Vector3f(-1, 0, 0), Quaternionf::identity(), Vector3f(1, 1, 1));
        Transform* right =
            MakeNode("Right", kRightPath, Vector3f(4, 5, 6), Quaternionf(0.6f, 0, 0, 0.8f), Vector3f(1, -2, 3));
        Transform* grandchild = MakeNode("Grandchild", kGrandchildPath, Vector3f(0, 0, 7), Quaternionf::identity(),
                                         Vector3f(0.5f, 0.5f, 0.5f));
        SetParent(*left, *root);
        SetParent(*right, *root);
        SetParent(*grandchild, *left);
        GameObject& rootObject = *root->GetGameObjectPtr();
        rootObject.SetTag(kFirstProjectTag);
        rootObject.SetLayer(9);
        Attach(rootObject, *New<TestBehaviour>(kScenePath, kRootBehaviourPath));
        TestBehaviour* disabled = New<TestBehaviour>(kScenePath, kRightBehaviourPath);
        disabled->SetEnabled(false);
        Attach(*right->GetGameObjectPtr(), *disabled);
        rootObject.Activate();

        TransferTestObject* asset = New<TransferTestObject>(kAssetPath, kAssetPathID);
        asset->Fill(7);
        asset->m_Target = PPtr<Object>(&rootObject);
        TransferTestObject* settings = New<TransferTestObject>(kScenePath, kSettingsPath);
        settings->Fill(3);
        settings->m_Target = PPtr<Object>(asset);
        settings->m_Owned = {PPtr<Object>(root), PPtr<Object>(disabled)};
    }

    // The objects (path ID -> object) as the file at `path`; answers its bytes.
    std::vector<uint8_t> WriteFile(const std::string& path, const std::map<int, Object*>& objects)
    {
        SerializedFileWriter writer;
        PersistentManager::WriteFileScope scope(*m_Manager, path);
        for (const std::pair<const int, Object*>& entry : objects)
        {
            std::vector<uint8_t> bytes;
            WriteObjectToBuffer(*entry.second, bytes, kOptionFileReferences);
            EXPECT_TRUE(writer.AddObject(entry.first, entry.second->GetInstanceClassID(), bytes.data(), bytes.size()));
        }
        for (const ExternalReference& reference : scope.GetExternalReferences())
            writer.AddExternalReference(reference);
        std::vector<uint8_t> file;
        EXPECT_TRUE(writer.WriteToMemory(file));
        EXPECT_TRUE(writer.WriteToFile(JoinPath(m_Folder, path)));
        if (const char* seeds = std::getenv("ORVIK_WRITE_SEEDS"))
        {
            const std::string name = std::string("valid-objects-") + path;
            EXPECT_TRUE(WriteBytesToFile(file.data(), static_cast<int>(file.size()), JoinPath(seeds, name)));
        }
        return file;
    }

    // Forgets the IDs of both files, so that reading them gives fresh objects.
    void ForgetFiles()
    {
        EXPECT_TRUE(m_Manager->ForgetObjectsOfFile(kScenePath));
        EXPECT_TRUE(m_Manager->ForgetObjectsOfFile(kAssetPath));
    }

    template <class T> T* Load(const std::string& path, int pathID)
    {
        const int id = m_Manager->GetInstanceIDFromPathAndFileID(path, pathID);
        m_LoadedIDs.push_back(id);
        Object* object = PPtr<Object>::FromInstanceID(id);
        EXPECT_NE(nullptr, object) << path << " " << pathID;
        return ObjectDynamicCast<T>(object);
    }
    int IDOf(const std::string& path, int pathID) { return m_Manager->GetInstanceIDFromPathAndFileID(path, pathID); }

    std::unique_ptr<BehaviourTestScope> m_Behaviours;
    MessageHandler m_SavedHandler;
    LogCapture m_Log;
    std::string m_Folder;
    std::unique_ptr<PathNamePersistentManager> m_Manager;
    std::set<int> m_ObjectsBefore;
    std::vector<Object*> m_Objects;
    std::map<std::string, std::map<int, Object*>> m_Placed; // path -> path ID -> object
    std::vector<int> m_LoadedIDs;
};
} // namespace

TEST_F(SerializationRoundTripTest, AWrittenSceneReadsBackIntoFreshObjectsWithEveryReferenceResolved)
{
    BuildScene();
    const std::vector<uint8_t> scene = WriteFile(kScenePath, m_Placed[kScenePath]);
    const std::vector<uint8_t> assets = WriteFile(kAssetPath, m_Placed[kAssetPath]);
    EXPECT_EQ(scene, WriteFile(kScenePath, m_Placed[kScenePath]));
    EXPECT_EQ(assets, WriteFile(kAssetPath, m_Placed[kAssetPath]));
    ForgetFiles();
    RegisterDefaultTagsAndLayers(); // the tag manager read brings the project's names back

    // Each file names the other as its only external.
    for (const char* path : {kScenePath, kAssetPath})
    {
        SerializedFile* file = m_Manager->GetSerializedFile(path);
        ASSERT_NE(nullptr, file);
        ASSERT_EQ(1u, file->GetExternalReferences().size());
        EXPECT_EQ(path == kScenePath ? kAssetPath : kScenePath, file->GetExternalReferences()[0].m_PathName);
    }

    // The hierarchy, entered through the root game object and walked through references.
    GameObject* root = Load<GameObject>(kScenePath, kRootPath);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(IDOf(kScenePath, kRootPath), root->GetInstanceID());
    EXPECT_GT(root->GetInstanceID(), 0);
    EXPECT_TRUE(root->IsPersistent());
    EXPECT_TRUE(root->IsActive());
    EXPECT_EQ(kFirstProjectTag, root->GetTag());
    EXPECT_EQ(9, root->GetLayer());
    ASSERT_EQ(2, root->GetComponentCount());
    Transform* rootTransform = ObjectDynamicCast<Transform>(root->GetComponentAtIndex(0));
    TestBehaviour* rootBehaviour = ObjectDynamicCast<TestBehaviour>(root->GetComponentAtIndex(1));
    ASSERT_TRUE(rootTransform && rootBehaviour);
    EXPECT_EQ(IDOf(kScenePath, kRootTransformPath), rootTransform->GetInstanceID());
    EXPECT_EQ(root, rootBehaviour->GetGameObjectPtr());
    EXPECT_TRUE(rootBehaviour->GetEnabled());

    // Every node against its original: name, pose, type, parent and children by name.
    struct Node
    {
        int m_PathID;
        const char* m_Parent;
        std::vector<std::string> m_Children;
    };
    const Node nodes[] = {{kRootPath, "", {"Left", "Right"}},
                          {kLeftPath, "Root", {"Grandchild"}},
                          {kRightPath, "Root", {}},
                          {kGrandchildPath, "Left", {}}};
    for (const Node& node : nodes)
    {
        GameObject* original = static_cast<GameObject*>(m_Placed[kScenePath][node.m_PathID]);
        Transform* originalTransform = static_cast<Transform*>(m_Placed[kScenePath][node.m_PathID + 1]);
        SCOPED_TRACE(original->GetName());
        GameObject* gameObject = Load<GameObject>(kScenePath, node.m_PathID);
        ASSERT_NE(nullptr, gameObject);
        EXPECT_STREQ(original->GetName(), gameObject->GetName());
        EXPECT_EQ(original->IsActive(), gameObject->IsActive());
        Transform* transform = GetTransformOf(*gameObject);
        ASSERT_NE(nullptr, transform);
        EXPECT_EQ(gameObject, transform->GetGameObjectPtr());
        EXPECT_EQ(
            0, std::memcmp(&originalTransform->GetLocalPosition(), &transform->GetLocalPosition(), sizeof(Vector3f)));
        EXPECT_EQ(0, std::memcmp(&originalTransform->GetLocalRotation(), &transform->GetLocalRotation(),
                                 sizeof(Quaternionf)));
        EXPECT_EQ(0, std::memcmp(&originalTransform->GetLocalScale(), &transform->GetLocalScale(), sizeof(Vector3f)));
        EXPECT_EQ(originalTransform->GetTransformType(), transform->GetTransformType());
        Transform* parent = transform->GetParent();
        EXPECT_EQ(node.m_Parent, std::string(parent ? parent->GetGameObjectPtr()->GetName() : ""));
        std::vector<std::string> children;
        for (int i = 0; i < transform->GetChildrenCount(); ++i)
        {
            EXPECT_EQ(transform, transform->GetChild(i)->GetParent());
            children.push_back(transform->GetChild(i)->GetGameObjectPtr()->GetName());
        }
        EXPECT_EQ(node.m_Children, children);
    }
    EXPECT_EQ(rootTransform, Load<Transform>(kScenePath, kLeftTransformPath)->GetParent());
    TestBehaviour* disabled = Load<TestBehaviour>(kScenePath, kRightBehaviourPath);
    EXPECT_FALSE(disabled->GetEnabled());
    EXPECT_EQ(Load<GameObject>(kScenePath, kRightPath), disabled->GetGameObjectPtr());

    // References within the scene file and across into the other file, and back.
    TransferTestObject* settings = Load<TransferTestObject>(kScenePath, kSettingsPath);
    ASSERT_NE(nullptr, settings);
    EXPECT_STREQ("object 3", settings->GetName());
    ASSERT_EQ(2u, settings->m_Owned.size());
    EXPECT_EQ(rootTransform, static_cast<Object*>(settings->m_Owned[0]));
    EXPECT_EQ(disabled, static_cast<Object*>(settings->m_Owned[1]));
    EXPECT_EQ(IDOf(kAssetPath, kAssetPathID), settings->m_Target.GetInstanceID());
    TransferTestObject* asset = ObjectDynamicCast<TransferTestObject>(settings->m_Target);
    ASSERT_NE(nullptr, asset);
    m_LoadedIDs.push_back(asset->GetInstanceID());
    EXPECT_STREQ("object 7", asset->GetName());
    EXPECT_EQ(root, static_cast<Object*>(asset->m_Target));
    // Apart from the references (other IDs now), every field of the named objects is as written.
    for (TransferTestObject* read : {settings, asset})
    {
        TransferTestObject* original = static_cast<TransferTestObject*>(
            read == asset ? m_Placed[kAssetPath][kAssetPathID] : m_Placed[kScenePath][kSettingsPath]);
        TransferTestObject* copies[2] = {original, read};
        std::vector<uint8_t> bytes[2];
        for (int i = 0; i < 2; ++i)
        {
            const PPtr<Object> target = copies[i]->m_Target;
            const std::vector<PPtr<Object>> owned = copies[i]->m_Owned;
            copies[i]->m_Target = PPtr<Object>();
            copies[i]->m_Owned.clear();
            WriteObjectToBuffer(*copies[i], bytes[i]);
            copies[i]->m_Target = target;
            copies[i]->m_Owned = owned;
        }
        EXPECT_EQ(bytes[0], bytes[1]) << read->GetName();
    }

    // The managers.
    InputManager* input = Load<InputManager>(kScenePath, kInputManagerPath);
    const std::vector<InputAxis>& axes = input->GetAxes();
    const std::vector<InputAxis>& originalAxes =
        static_cast<InputManager*>(m_Placed[kScenePath][kInputManagerPath])->GetAxes();
    ASSERT_EQ(originalAxes.size(), axes.size());
    for (size_t i = 0; i < axes.size(); ++i)
    {
        EXPECT_EQ(originalAxes[i].m_Name, axes[i].m_Name) << i;
        EXPECT_EQ(originalAxes[i].descriptiveName, axes[i].descriptiveName) << i;
        EXPECT_EQ(originalAxes[i].m_PositiveKey, axes[i].m_PositiveKey) << i;
        EXPECT_EQ(originalAxes[i].m_AltPositiveKey, axes[i].m_AltPositiveKey) << i;
        EXPECT_EQ(originalAxes[i].sensitivity, axes[i].sensitivity) << i;
        EXPECT_EQ(originalAxes[i].type, axes[i].type) << i;
    }
    EXPECT_EQ(KeyNameToKeyCode("joystick 3 button 4"), axes[0].m_PositiveKey);
    TimeManager* time = Load<TimeManager>(kScenePath, kTimeManagerPath);
    EXPECT_EQ(0.01f, time->GetFixedDeltaTime());
    EXPECT_EQ(0.25f, time->GetMaximumDeltaTime());
    EXPECT_EQ(0.5f, time->GetTimeScale());
    ASSERT_NE(nullptr, Load<TagManager>(kScenePath, kTagManagerPath));
    EXPECT_EQ(kFirstProjectTag, StringToTag("Enemy"));
    EXPECT_EQ(9, LayerMask::NameToLayer("Ground"));

    // With everything loaded, the objects read write the very same files again.
    std::map<int, Object*> loadedScene;
    for (const std::pair<const int, Object*>& entry : m_Placed[kScenePath])
        loadedScene[entry.first] = Load<Object>(kScenePath, entry.first);
    EXPECT_EQ(scene, WriteFile(kScenePath, loadedScene));
    EXPECT_EQ(assets, WriteFile(kAssetPath, {{kAssetPathID, asset}}));
    EXPECT_TRUE(m_Log.Take().empty());
}

TEST_F(SerializationRoundTripTest, AReferenceIntoAMissingFileReadsAsNull)
{
    BuildScene();
    WriteFile(kScenePath, m_Placed[kScenePath]);
    ForgetFiles();
    ASSERT_TRUE(DeletePath(JoinPath(m_Folder, kAssetPath)) || !IsFilePresent(JoinPath(m_Folder, kAssetPath)));

    TransferTestObject* settings = Load<TransferTestObject>(kScenePath, kSettingsPath);
    ASSERT_NE(nullptr, settings);
    EXPECT_EQ(IDOf(kAssetPath, kAssetPathID), settings->m_Target.GetInstanceID());
    EXPECT_EQ(nullptr, static_cast<Object*>(settings->m_Target));
    EXPECT_EQ(Load<Transform>(kScenePath, kRootTransformPath), static_cast<Object*>(settings->m_Owned[0]));
    EXPECT_TRUE(m_Log.Take().empty());
}
