// AwakeFromLoadQueue: runs the after-load hooks of a batch of objects that became usable at
// once (a level integrated from the loading thread, the clones of an instantiated hierarchy) in
// an order that lets each rely on the others: assets and managers, rigid bodies, game objects
// and components, class 156, script behaviours. Within a list the sorted run goes by
// ascending instance ID, which for a level read with reserved IDs is path-ID order.
//
// Threads: main thread (AfterLoad runs engine code).
#pragma once

#include "Runtime/BaseClasses/AfterLoadMode.h"

#include <vector>

class Object;

// Every object that comes out of a file has its references and values repaired before it wakes:
// after-load steps walk hierarchies and component lists that a bad file could have made cyclic
// or shared.
void CheckConsistencyAndAfterLoad(Object& object, AfterLoadMode mode);

class AwakeFromLoadQueue
{
public:
    enum
    {
        kOtherObjects,
        kRigidbodies,
        kGameObjectsAndComponents,
        kClass156,
        kScriptBehaviours,
        kListCount
    };

    struct Item
    {
        int instanceID;
        int classID;
    };

    void Reserve(int count);
    // Appends the object to the list its class selects; the object must not be null.
    void Add(Object& object);
    // Object::CheckConsistency on every item that still resolves, in the sorted order. Loads run
    // it before AwakeFromLoad; clones, copied from consistent objects, do not.
    void CheckConsistency();
    // Each list in order, sorted by instance ID; items that no longer resolve are skipped.
    void AwakeFromLoad(AfterLoadMode mode);
    // The same in the order items were added.
    void AwakeFromLoadUnsorted(AfterLoadMode mode);

    // The list a class ID goes to.
    static int SelectList(int classID);
    const std::vector<Item>& GetList(int list) const { return m_Lists[list]; }

private:
    static void Sort(std::vector<Item>& list);
    void Run(AfterLoadMode mode, bool sorted);

    std::vector<Item> m_Lists[kListCount];
};
