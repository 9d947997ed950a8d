// AwakeFromLoadQueue: list selection by class and the ordered after-load pass.
#include "Runtime/Serialize/AwakeFromLoadQueue.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/PPtr.h"

#include <algorithm>

void CheckConsistencyAndAfterLoad(Object& object, AfterLoadMode mode)
{
    object.CheckConsistency();
    object.AfterLoad(mode);
}

void AwakeFromLoadQueue::Reserve(int count)
{
    for (std::vector<Item>& list : m_Lists)
        list.reserve(list.size() + count);
}

int AwakeFromLoadQueue::SelectList(int classID)
{
    // The order of the tests matters: rigid bodies and script behaviours are components too.
    if (classID == kClassIDMonoBehaviour)
        return kScriptBehaviours;
    if (classID == 156)
        return kClass156;
    if (classID == kClassIDRigidbody)
        return kRigidbodies;
    if (classID == kClassIDGameObject || IsClassDerivedFrom(classID, kClassIDComponent))
        return kGameObjectsAndComponents;
    return kOtherObjects;
}

void AwakeFromLoadQueue::Add(Object& object)
{
    const int classID = object.GetInstanceClassID();
    m_Lists[SelectList(classID)].push_back(Item{object.GetInstanceID(), classID});
}

void AwakeFromLoadQueue::CheckConsistency()
{
    for (std::vector<Item>& list : m_Lists)
    {
        Sort(list);
        // By index: a repair may load an object whose hook adds to the queue.
        for (size_t i = 0; i < list.size(); ++i)
        {
            if (Object* object = DereferenceInstanceId(list[i].instanceID))
                object->CheckConsistency();
        }
    }
}

void AwakeFromLoadQueue::AwakeFromLoad(AfterLoadMode mode)
{
    Run(mode, true);
}

void AwakeFromLoadQueue::AwakeFromLoadUnsorted(AfterLoadMode mode)
{
    Run(mode, false);
}

void AwakeFromLoadQueue::Sort(std::vector<Item>& list)
{
    std::sort(list.begin(), list.end(), [](const Item& a, const Item& b) { return a.instanceID < b.instanceID; });
}

void AwakeFromLoadQueue::Run(AfterLoadMode mode, bool sorted)
{
    for (std::vector<Item>& list : m_Lists)
    {
        if (sorted)
            Sort(list);
        // By index: an after-load hook may add to the queue it runs from.
        for (size_t i = 0; i < list.size(); ++i)
        {
            if (Object* object = DereferenceInstanceId(list[i].instanceID))
                object->AfterLoad(mode);
        }
    }
}
