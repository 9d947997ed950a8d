// Test support for level loads: a generated level of game objects, each with a Transform (odd
// game objects are children of the one before) and one LevelLink component whose reference
// points at the next game object's component, written as a serialized file through the
// persistent manager and the binary write visitor. Test and benchmark binaries
// only; main thread.
#pragma once

#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ObjectTestSupport.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Runtime/Serialize/TransferFunctions.h"
#include "Runtime/Serialize/TransferUtility.h"

#include <string>
#include <vector>

class LevelLink : public Component
{
public:
    typedef Component Super;
    static constexpr int kClassID = 183;
    static void Register() { RegisterTestClass<LevelLink>("LevelLink"); }
    LevelLink(BaseAllocator* allocator, ObjectCreationMode mode) : Component(allocator, mode) {}
    int GetInstanceClassID() const override { return kClassID; }

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Index, "m_Index");
        transfer.Transfer(m_Next, "m_Next");
    }
    void TransferTypeTree(TypeTreeTransfer& transfer) override { TransferObjectTypeTree(*this, transfer); }
    void TransferBinaryWrite(BinaryWriteTransfer& transfer) override { Transfer(transfer); }
    void TransferBinaryRead(BinaryReadTransfer& transfer) override { Transfer(transfer); }
    void TransferPPtrRemap(PPtrRemapTransfer& transfer) override { Transfer(transfer); }

    int m_Index = 0;
    PPtr<LevelLink> m_Next;

protected:
    ~LevelLink() override {}
};

// Path IDs of game object k, of its transform and of its link.
inline int LevelGameObjectPathID(int k)
{
    return 3 * k + 1;
}
inline int LevelTransformPathID(int k)
{
    return 3 * k + 2;
}
inline int LevelLinkPathID(int k)
{
    return 3 * k + 3;
}

// Writes `gameObjectCount` active game objects named "GO <k>" with their Transform and LevelLink
// (m_Index k, m_Next the link of game object (k + 1) % count) to `path`: 3 * gameObjectCount
// objects. The originals are destroyed and the manager forgets the file's IDs, as if the file
// came from the data build. False when the file could not be written.
inline bool WriteLinkedLevel(PersistentManager& manager, const std::string& path, int gameObjectCount)
{
    LevelLink::Register();
    std::vector<GameObject*> gameObjects;
    std::vector<Transform*> transforms;
    std::vector<LevelLink*> links;
    for (int k = 0; k < gameObjectCount; ++k)
    {
        GameObject* gameObject =
            static_cast<GameObject*>(CreateObjectFromClassId(kClassIDGameObject, 0, nullptr, kCreateObjectDefault));
        Transform* transform =
            static_cast<Transform*>(CreateObjectFromClassId(kClassIDTransform, 0, nullptr, kCreateObjectDefault));
        LevelLink* link =
            static_cast<LevelLink*>(CreateObjectFromClassId(LevelLink::kClassID, 0, nullptr, kCreateObjectDefault));
        gameObject->SetName(("GO " + std::to_string(k)).c_str());
        gameObject->SetActiveFlagInternal(true);
        const Component* components[] = {transform, link};
        for (const Component* component : components)
        {
            gameObject->GetComponentContainerInternal().push_back(
                GameObject::ComponentPair(component->GetInstanceClassID(), LazyPPtr<Component>()));
            gameObject->GetComponentContainerInternal().back().second = const_cast<Component*>(component);
        }
        transform->SetGameObjectInternal(gameObject);
        link->SetGameObjectInternal(gameObject);
        link->m_Index = k;
        if (k % 2 == 1)
        {
            transform->SetParentInternal(transforms[k - 1]);
            transforms[k - 1]->GetChildrenInternal().push_back(LazyPPtr<Transform>());
            transforms[k - 1]->GetChildrenInternal().back() = transform;
        }
        manager.MakeObjectPersistent(gameObject->GetInstanceID(), path, LevelGameObjectPathID(k));
        manager.MakeObjectPersistent(transform->GetInstanceID(), path, LevelTransformPathID(k));
        manager.MakeObjectPersistent(link->GetInstanceID(), path, LevelLinkPathID(k));
        gameObjects.push_back(gameObject);
        transforms.push_back(transform);
        links.push_back(link);
    }
    for (int k = 0; k < gameObjectCount; ++k)
        links[k]->m_Next = links[(k + 1) % gameObjectCount];

    bool written = false;
    {
        SerializedFileWriter writer;
        PersistentManager::WriteFileScope scope(manager, path);
        std::vector<uint8_t> bytes;
        for (int k = 0; k < gameObjectCount; ++k)
        {
            WriteObjectToBuffer(*gameObjects[k], bytes, kOptionFileReferences);
            writer.AddObject(LevelGameObjectPathID(k), kClassIDGameObject, bytes.data(), bytes.size());
            WriteObjectToBuffer(*transforms[k], bytes, kOptionFileReferences);
            writer.AddObject(LevelTransformPathID(k), kClassIDTransform, bytes.data(), bytes.size());
            WriteObjectToBuffer(*links[k], bytes, kOptionFileReferences);
            writer.AddObject(LevelLinkPathID(k), LevelLink::kClassID, bytes.data(), bytes.size());
        }
        for (const ExternalReference& reference : scope.GetExternalReferences())
            writer.AddExternalReference(reference);
        written = writer.WriteToFile(path);
    }
    manager.ForgetObjectsOfFile(path);
    for (int k = 0; k < gameObjectCount; ++k)
    {
        DestroyEngineObject(links[k]);
        DestroyEngineObject(transforms[k]);
        DestroyEngineObject(gameObjects[k]);
    }
    return written;
}

// Deletes every game object, transform and LevelLink in the table (the level after a test).
inline void DestroyTestLevelObjects()
{
    std::vector<Object*> objects;
    Object::FindObjectsOfClass(kClassIDGameObject, &objects);
    Object::FindObjectsOfClass(kClassIDTransform, &objects);
    Object::FindObjectsOfClass(LevelLink::kClassID, &objects);
    for (Object* object : objects)
        DestroyObjectLocked(object);
}
