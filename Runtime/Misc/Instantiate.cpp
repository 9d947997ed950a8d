// Cloning. See Instantiate.h.
#include "Runtime/Misc/Instantiate.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Graphics/Transform.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/BlockMemoryCacher.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Utilities/LogAssert.h"
#include "Runtime/Utilities/TemporaryAllocator.h"

#include <algorithm>
#include <string>

namespace
{
// Only a first reservation; larger hierarchies let the vector grow.
const int kInitialHierarchyCapacity = 64;
// References in fields flagged as cleared-on-clone become 0. (Never-remapped fields, such as a
// behaviour's script, keep their target by their own meta flag, whatever the options.)
const uint32_t kCloneRemapOptions = RemapFunctorVectorMap::kClearFlaggedReferences;

void AppendCloneSuffix(Object& clone)
{
    // The new name is built in a string of its own before SetName replaces the name it was read
    // from.
    const std::string name = std::string(clone.GetName()) + "(Clone)";
    clone.SetName(name.c_str());
}

// Copies the source's serialized state into the clone through the shared stream.
void CopyThroughStream(Object& source, Object& clone, BlockMemoryCacher& stream)
{
    BinaryWriteTransfer write(0);
    write.SetupWriting(stream);
    source.TransferBinaryWrite(write);
    // The size limits the read below to what this source wrote, since the stream is shared by
    // successive copies.
    const int size = write.GetPosition();
    write.CompleteWriting();

    BinaryReadTransfer read(0);
    read.SetupReading(stream, 0, size);
    clone.TransferBinaryRead(read);
    read.EndReading();
}
} // namespace

void CollectHierarchyObjects(Transform& transform, std::vector<Object*>& objects)
{
    // An explicit stack: a deep hierarchy must not exhaust the thread's stack.
    std::vector<Transform*> pending(1, &transform);
    while (!pending.empty())
    {
        Transform* current = pending.back();
        pending.pop_back();
        // A transform without a game object is listed by itself, and its children are still
        // visited.
        if (GameObject* gameObject = current->GetGameObjectPtr())
        {
            objects.push_back(gameObject);
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                if (Component* component = gameObject->GetComponentAtIndex(i))
                    objects.push_back(component);
            }
        }
        else
            objects.push_back(current);
        // Children are pushed last to first because the stack pops the newest entry: with children
        // A and B, A is on top, and its whole subtree is listed before B.
        for (int i = current->GetChildrenCount() - 1; i >= 0; --i)
        {
            if (Transform* child = current->GetChild(i))
                pending.push_back(child);
        }
    }
}

// Works in stages: list the sources, make an empty clone for each, copy the state, then remap.
// Copied references still point at the originals until the last stage, which needs every clone's
// ID to be known.
Object* CloneObjectHierarchy(Object& source, InstanceIDPairs& pairs)
{
    GameObject* gameObject = ObjectDynamicCast<GameObject>(&source);
    if (!gameObject)
    {
        // A component stands for its whole game object; one without a game object is cloned alone,
        // like an asset.
        if (Component* component = ObjectDynamicCast<Component>(&source))
            gameObject = component->GetGameObjectPtr();
    }

    std::vector<Object*> sources;
    if (gameObject)
    {
        sources.reserve(kInitialHierarchyCapacity);
        if (Transform* transform =
                ObjectDynamicCast<Transform>(gameObject->FindComponentDerivedFrom(kClassIDTransform)))
            CollectHierarchyObjects(*transform, sources);
        else
        {
            sources.push_back(gameObject);
            for (int i = 0; i < gameObject->GetComponentCount(); ++i)
            {
                if (Component* component = gameObject->GetComponentAtIndex(i))
                    sources.push_back(component);
            }
        }
    }
    else
        sources.push_back(&source);

    // Whatever the caller left in the list is dropped, so it describes this cloning only.
    pairs.clear();
    pairs.reserve(sources.size());
    LockInstanceIdMap();
    for (Object* original : sources)
    {
        // The flag goes with the lock taken above, which is held across the whole loop.
        Object* clone = CreateObjectFromClassId(original->GetInstanceClassID(), 0, nullptr, kCreateObjectTableLocked);
        if (!clone)
        {
            ErrorString("Could not clone " + original->GetClassName() + " \"" + original->GetName() + "\"");
            // A source that could not be made has no pair, so the later stages pass over it and
            // references to it count as leading outside the set.
            continue;
        }
        pairs.push_back(std::make_pair(original->GetInstanceID(), clone->GetInstanceID()));
    }
    UnlockInstanceIdMap();
    // From here on the order is that of the source IDs and no longer that of the hierarchy:
    // copying, remapping and waking all follow it.
    std::sort(pairs.begin(), pairs.end());

    {
        // Declared before the stream, so it is destroyed after the stream that takes memory from
        // it.
        TemporaryAllocator allocator;
        BlockMemoryCacher stream(allocator);
        for (const std::pair<int, int>& pair : pairs)
        {
            Object* original = DereferenceInstanceId(pair.first);
            Object* clone = LookupObjectByInstanceIdNoLock(pair.second);
            CopyThroughStream(*original, *clone, stream);
            // The copy also brought the source's active flag, so clones of inactive game objects
            // are switched on here, descendants included.
            if (GameObject* clonedGameObject = ObjectDynamicCast<GameObject>(clone))
                clonedGameObject->SetActiveFlagInternal(true);
        }
    }

    RemapFunctorVectorMap remap(pairs, kCloneRemapOptions);
    for (const std::pair<int, int>& pair : pairs)
    {
        PPtrRemapTransfer transfer(0, true);
        transfer.SetGenerateIDFunctor(&remap);
        // Runs on the clones alone, so the sources keep their references. It has to follow the
        // copying, which would overwrite remapped references.
        LookupObjectByInstanceIdNoLock(pair.second)->TransferPPtrRemap(transfer);
    }
    return LookupObjectByInstanceIdNoLock(RemapFunctorVectorMap::FindClone(pairs, source.GetInstanceID()));
}

void AwakeClonedObjects(const InstanceIDPairs& pairs)
{
    AwakeFromLoadQueue queue;
    queue.Reserve(static_cast<int>(pairs.size()));
    for (const std::pair<int, int>& pair : pairs)
    {
        // A clone that no longer exists by now is skipped.
        if (Object* clone = DereferenceInstanceId(pair.second))
        {
            // The source's hide flags must not carry over: an asset with flag 4 gives a clone with
            // 0.
            clone->SetHideFlags(0);
            queue.Add(*clone);
        }
    }
    queue.AwakeFromLoadUnsorted(kAfterLoadMadeByCode);
}

Object* CloneObject(Object& source)
{
    InstanceIDPairs pairs;
    Object* clone = CloneObjectHierarchy(source, pairs);
    if (!clone)
        return nullptr;
    // Renaming comes before waking, so AfterLoad already sees the final name.
    AppendCloneSuffix(*clone);
    AwakeClonedObjects(pairs);
    return clone;
}

Object* InstantiateObject(Object& source, const Vector3f& position, const Quaternionf& rotation, InstanceIDPairs& pairs)
{
    Object* clone = CloneObjectHierarchy(source, pairs);
    if (!clone)
        return nullptr;
    GameObject* gameObject = ObjectDynamicCast<GameObject>(clone);
    // For a component the cast above gave null, and its game object is the one to place.
    if (Component* component = ObjectDynamicCast<Component>(clone))
        gameObject = component->GetGameObjectPtr();
    AppendCloneSuffix(*clone);
    if (!gameObject)
        return clone;
    if (Transform* transform = ObjectDynamicCast<Transform>(gameObject->FindComponentDerivedFrom(kClassIDTransform)))
    {
        // The cloned root has no parent, so the world placement is set on it directly, before the
        // caller wakes the clones.
        transform->SetPosition(position);
        transform->SetRotation(rotation);
    }
    return clone;
}
