// The unused-asset collection. See GarbageCollectSharedAssets.h.
#include "Runtime/Misc/GarbageCollectSharedAssets.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/Component.h"
#include "Runtime/BaseClasses/GameManager.h"
#include "Runtime/BaseClasses/GameObject.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Serialize/GenerateIDFunctor.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Utilities/LogAssert.h"

#include <vector>

namespace
{
// Scratch marks (the flag word's bits 5-12, shifted down).
const int kReached = 1 << 0;            // found
const int kDone = 1 << 1;               // references followed, or need not be
const int kScriptInstanceLost = 1 << 2; // a script behaviour whose managed instance was collected
const uint32_t kRemapFlags = 0x2002000; // the visitor flags of the marking visit

// Holds the callbacks into the script side. Each is tested before use, so the collection also runs
// with none set.
UnusedAssetCollectionHooks s_Hooks;

bool Has(const Object& object, int mark)
{
    return (object.GetScratchMarks() & mark) != 0;
}

// Adds to the marks already there; only the start of a collection clears them.
void Set(Object& object, int mark)
{
    object.SetScratchMarks(object.GetScratchMarks() | mark);
}

bool IsScriptBehaviour(const Object& object)
{
    return object.IsScriptBacked();
}

GameObject* GameObjectOf(Object& object)
{
    Component* component = ObjectDynamicCast<Component>(&object);
    // The link is read without loading: an unloaded game object does not count.
    return component
               ? ObjectDynamicCast<GameObject>(LookupObjectByInstanceIdNoLock(component->GetGameObjectInstanceID()))
               : nullptr;
}

// Marks what the objects on its stack reference, only among loaded objects.
class GarbageCollector : public GenerateIDFunctor
{
public:
    // The reached mark is set when an object is pushed, not when it is processed, so two objects
    // that refer to each other are each pushed once and the walk ends. A leaf has nothing to
    // follow, so it is finished at once and never enters the stack.
    void MarkObject(Object& object)
    {
        if (object.IsLeafForUnusedAssetScan())
        {
            Set(object, kReached | kDone);
            return;
        }
        Set(object, kReached);
        m_MarkStack.push_back(&object);
    }

    // Called for each reference the visit meets. Returning the ID unchanged turns the remapping
    // visit into a plain read: the object's references stay as they were.
    int GenerateInstanceID(int instanceID, TransferMetaFlags) override
    {
        Object* object = LookupObjectByInstanceIdNoLock(instanceID);
        if (object && !Has(*object, kReached))
            MarkObject(*object);
        return instanceID;
    }

    // Visiting an object pushes what it references, so the loop runs until nothing new is found.
    // An explicit stack keeps a long chain of references from deepening the call stack. It is
    // empty afterwards, so the collector can be fed and run again.
    void ProcessMarkStack()
    {
        while (!m_MarkStack.empty())
        {
            Object* object = m_MarkStack.back();
            m_MarkStack.pop_back();
            PPtrRemapTransfer transfer(kRemapFlags, false);
            transfer.SetGenerateIDFunctor(this);
            object->TransferPPtrRemap(transfer);
            Set(*object, kDone);
        }
    }

private:
    std::vector<Object*> m_MarkStack;
};

// A scene game object is kept as it is: its components are marked, its transform (whose links
// lead only to other scene game objects, each a root) is not followed.
void MarkSceneGameObject(GarbageCollector& collector, GameObject& gameObject)
{
    Set(gameObject, kReached | kDone);
    for (const GameObject::ComponentPair& entry : gameObject.GetComponentContainerInternal())
    {
        // Looked up without resolving, so a component that is not loaded is left unloaded.
        Object* component = LookupObjectByInstanceIdNoLock(entry.second.GetInstanceID());
        if (!component || Has(*component, kReached))
            continue;
        if (entry.first == kClassIDTransform)
            Set(*component, kReached | kDone);
        else
            collector.MarkObject(*component);
    }
}
} // namespace

void UnloadGameObjectAndComponents(GameObject& gameObject)
{
    BulkObjectDeletion deletion;
    GameObject::Container& components = gameObject.GetComponentContainerInternal();
    for (GameObject::ComponentPair& entry : components)
    {
        // An unresolved entry is deleted only while its object is still in the table.
        Object* component = entry.second.IsResolved() ? entry.second.Resolve()
                                                      : LookupObjectByInstanceIdNoLock(entry.second.GetInstanceID());
        // Nothing is detached, so the container keeps its entries while it is walked; the game
        // object that holds it goes last.
        deletion.Delete(component);
    }
    deletion.Delete(&gameObject);
}

void SetUnusedAssetCollectionHooks(const UnusedAssetCollectionHooks& hooks)
{
    // Replaces the whole set, so a hook left empty in the new one is switched off.
    s_Hooks = hooks;
}

// Marks from the roots, lets the managed heap collect, marks again from what scripts still hold,
// then deletes what was not reached. The order matters: managed wrappers may be weakened only
// after the first marking has shown which script behaviours are in use.
void GarbageCollectSharedAssets()
{
    GarbageCollector collector;
    std::vector<Object*> objects;
    const int liveBefore = Object::FindObjectsOfClass(kClassIDObject, &objects);

    std::vector<Object*> wrapped;
    std::vector<GameObject*> gameObjects;
    std::vector<Object*> roots;
    for (Object* object : objects)
    {
        // Marks from an earlier collection would make an unused object look reached, so they are
        // cleared before any root is marked.
        object->SetScratchMarks(0);
        if (object->GetScriptHandle() != 0)
            wrapped.push_back(object);
        const bool kept = object->IsDontUnload();
        if (object->GetInstanceClassID() == kClassIDGameObject)
        {
            gameObjects.push_back(static_cast<GameObject*>(object));
            // A game object that is not persistent belongs to a scene and is always a root; a
            // persistent one counts only when flagged to stay loaded, and otherwise has to be
            // reached by a reference.
            if (!object->IsPersistent() || kept)
                roots.push_back(object);
        }
        else if (object->GetInstanceClassID() == kClassIDAssetBundle || kept)
            roots.push_back(object);
    }
    ManagerContext& managers = GetManagerContext();
    for (int slot = 0; slot < ManagerContext::kManagerCount; ++slot)
    {
        if (GameManager* manager = managers.GetManager(slot))
            roots.push_back(manager);
    }

    for (Object* root : roots)
    {
        GameObject* gameObject = ObjectDynamicCast<GameObject>(root);
        // Only the stack is filled in this loop. References are followed once all scene game
        // objects are marked, so a reference to one finds it reached and does not walk into it.
        if (gameObject && !gameObject->IsPersistent())
            MarkSceneGameObject(collector, *gameObject);
        else if (!Has(*root, kReached))
            collector.MarkObject(*root);
    }
    collector.ProcessMarkStack();

    // Objects scripts still hold survive through their wrappers: weaken every wrapper, let the
    // managed heap collect, and keep what came back.
    for (Object* object : wrapped)
    {
        // A script behaviour that was reached keeps its strong handle, so the managed collection
        // cannot take its instance. All other wrappers are weakened, even those of reached
        // objects.
        if (!IsScriptBehaviour(*object) || !Has(*object, kDone))
            object->WeakenScriptingObject();
    }
    if (s_Hooks.m_CollectManagedHeap)
        s_Hooks.m_CollectManagedHeap();
    for (Object* object : wrapped)
    {
        if (IsScriptBehaviour(*object) && Has(*object, kDone))
            continue;
        const bool alive = object->StrengthenScriptingObject();
        // Only a script kept this object alive, so what it references has to be marked as well;
        // the pass after this loop does that.
        if (alive && !Has(*object, kReached))
            collector.MarkObject(*object);
        // Kept apart from the done mark, because the pass below may still reach this behaviour
        // from an object that a script held.
        if (!alive && IsScriptBehaviour(*object))
            Set(*object, kScriptInstanceLost);
    }
    collector.ProcessMarkStack();

    // Lock order: the persistent manager before the object table (reloading scripts and closing
    // files below take the manager's lock).
    PersistentManager* persistentManager = GetPersistentManagerPtr();
    if (persistentManager)
        persistentManager->Lock();
    BulkObjectDeletion deletion;
    for (GameObject* gameObject : gameObjects)
    {
        // Only persistent game objects can fail this test, since the scene ones were marked done
        // as roots. They go first and with all their components, so the sorting below need not
        // deal with them.
        if (!Has(*gameObject, kDone))
            UnloadGameObjectAndComponents(*gameObject);
    }

    // IDs, not pointers: deleting one object may take others with it.
    std::vector<int> unusedScripts;
    std::vector<int> reloadScripts;
    std::vector<int> unused;
    // The pointers gathered at the start may now be stale, so the list is built afresh.
    objects.clear();
    Object::FindObjectsOfClass(kClassIDObject, &objects);
    for (Object* object : objects)
    {
        if (IsScriptBehaviour(*object))
        {
            GameObject* gameObject = GameObjectOf(*object);
            // A behaviour whose game object is loaded is never listed here, even when unmarked,
            // because it lives and dies with that game object.
            if (!gameObject && !Has(*object, kDone))
                unusedScripts.push_back(object->GetInstanceID());
            else if (Has(*object, kScriptInstanceLost))
            {
                // The instances are recreated in this loop, ahead of the first reload from disk
                // further down.
                if (gameObject && s_Hooks.m_RecreateScriptInstance)
                    s_Hooks.m_RecreateScriptInstance(*object);
                reloadScripts.push_back(object->GetInstanceID());
            }
        }
        else if (!Has(*object, kDone))
        {
            if (object->GetInstanceClassID() == kClassIDGameObject)
                ErrorString("Marking game object for unloading BUG");
            else
                unused.push_back(object->GetInstanceID());
        }
    }

    for (int instanceID : unusedScripts)
    {
        Object* object = LookupObjectByInstanceIdNoLock(instanceID);
        // Without the hook the object is simply deleted; with it, a false result keeps the object.
        if (object && (!s_Hooks.m_ReleaseUnusedScriptObject || s_Hooks.m_ReleaseUnusedScriptObject(*object)))
            deletion.Delete(object);
    }
    for (int instanceID : reloadScripts)
    {
        Object* object = LookupObjectByInstanceIdNoLock(instanceID);
        if (!object)
            continue;
        if (!GameObjectOf(*object))
            deletion.Delete(object);
        else if (persistentManager)
            persistentManager->ReloadFromDisk(object);
    }
    for (int instanceID : unused)
    {
        Object* object = LookupObjectByInstanceIdNoLock(instanceID);
        // Hooks and reloads may have run since the list was built, so the mark and the flag are
        // read again.
        if (object && !Has(*object, kDone) && !object->IsDontUnload())
            deletion.Delete(object);
    }

    // With 100 objects before and 70 now, the message reports 30 unloaded and 70 loaded. Objects
    // created in between lower the first number.
    const int liveAfter = Object::FindObjectsOfClass(kClassIDObject, nullptr);
    ConsolePrintf("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                  liveBefore - liveAfter, liveAfter);
    if (persistentManager)
        persistentManager->UnloadUnusedSerializedFiles();
    if (persistentManager)
        persistentManager->Unlock();
    deletion.Finish();
}
