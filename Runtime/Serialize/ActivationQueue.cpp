#include "Runtime/Serialize/ActivationQueue.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Serialize/AwakeFromLoadQueue.h"
#include "Runtime/Utilities/ElapsedTime.h"
#include "Runtime/Utilities/LogAssert.h"

#include <string>

namespace
{
// The longest WaitForIntegration sleeps before it looks again; it is woken when done.
const double kIntegrationWaitSeconds = 0.1;
const char* const kStallingIntegration = "Stalling Integration because ThreadAwake for object is not completed";
const size_t kPoolBubbleSize = 16384;
} // namespace

ActivationQueue::ActivationQueue()
    : m_Pool(true, "Remapper pool", kPoolBlockSize, kPoolBubbleSize), m_AllowIntegration(false),
      m_Entries(PoolNodeAllocator<Entry>(&m_Pool)), m_ReadyEvent(nullptr), m_UnfinishedIntegrations(0),
      m_IntegrationHookForTests(nullptr)
{
}

ActivationQueue::~ActivationQueue()
{
    DeleteQueuedObjects();
}

void ActivationQueue::DeleteQueuedObjects()
{
    Mutex::AutoLock lock(m_Mutex);
    for (Entry& entry : m_Entries)
        DeleteObjectWithAllocator(entry.m_Object);
    m_Entries.clear();
    m_ByInstanceID.clear();
    m_UnfinishedIntegrations.store(0);
}

ActivationQueue::Entry& ActivationQueue::Append(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    Entry queued = {instanceID, nullptr, false};
    EntryList::iterator added = m_Entries.insert(m_Entries.end(), queued);
    m_ByInstanceID[instanceID] = added;
    m_UnfinishedIntegrations.fetch_add(1);
    return *added;
}

void ActivationQueue::Complete(Entry& entry)
{
    Mutex::AutoLock lock(m_Mutex);
    entry.m_Completed = true;
}

bool ActivationQueue::FindQueued(int instanceID, Object*& object)
{
    Mutex::AutoLock lock(m_Mutex);
    std::unordered_map<int, EntryList::iterator>::iterator queued = m_ByInstanceID.find(instanceID);
    if (queued == m_ByInstanceID.end())
        return false;
    object = queued->second->m_Object;
    return true;
}

void ActivationQueue::DropQueuedOrLoaded(int* instanceIDs, int count)
{
    Mutex::AutoLock lock(m_Mutex);
    for (int i = 0; i < count; ++i)
    {
        if (m_ByInstanceID.count(instanceIDs[i]) != 0)
            instanceIDs[i] = 0;
    }
    LockInstanceIdMap();
    RemoveInstanceIdsInUse(instanceIDs, count);
    UnlockInstanceIdMap();
}

void ActivationQueue::MarkLoadedOnDemand(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    m_LoadedOnDemand.insert(instanceID);
}

bool ActivationQueue::WasLoadedOnDemand(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_LoadedOnDemand.count(instanceID) != 0;
}

void ActivationQueue::ClearLoadedOnDemand()
{
    Mutex::AutoLock lock(m_Mutex);
    m_LoadedOnDemand.clear();
}

bool ActivationQueue::IsQueuedOrLoadedOnDemand(int instanceID)
{
    Mutex::AutoLock lock(m_Mutex);
    return m_ByInstanceID.count(instanceID) != 0 || m_LoadedOnDemand.count(instanceID) != 0;
}

void ActivationQueue::Remove(EntryList::iterator entry)
{
    m_ByInstanceID.erase(entry->m_InstanceID);
    m_Entries.erase(entry);
}

bool ActivationQueue::EnterObjectTableNoLock(Object* object, BulkObjectDeletion& deletion)
{
    if (LookupObjectByInstanceIdNoLock(object->GetInstanceID()) == nullptr && InsertInstanceIdNoLock(object))
        return true;
    // Every path that queues an ID first makes sure the table does not hold it.
    AssertString("Integrating an object whose instance ID " + std::to_string(object->GetInstanceID()) +
                 " is already in use");
    deletion.Delete(object);
    return false;
}

ActivationQueue::TakeResult ActivationQueue::Take(int instanceID, Object*& object)
{
    Mutex::AutoLock lock(m_Mutex);
    std::unordered_map<int, EntryList::iterator>::iterator queued = m_ByInstanceID.find(instanceID);
    if (queued == m_ByInstanceID.end())
        return kNotQueued;
    if (!queued->second->m_Completed)
        return kUnfinished;
    object = TakeForIntegration(queued->second);
    return kTaken;
}

Object* ActivationQueue::TakeForIntegration(EntryList::iterator entry)
{
    Object* object = entry->m_Object;
    Remove(entry);
    if (object)
    {
        BulkObjectDeletion deletion;
        const bool entered = EnterObjectTableNoLock(object, deletion);
        deletion.Finish();
        if (entered)
            return object;
    }
    EndIntegrations(1);
    return nullptr;
}

void ActivationQueue::FinishIntegration(Object& object)
{
    CheckConsistencyAndAfterLoad(object, kAfterLoadIntegrated);
    if (m_IntegrationHookForTests)
        m_IntegrationHookForTests(object);
    EndIntegrations(1);
}

void ActivationQueue::EndIntegrations(int count)
{
    if (count > 0 && m_UnfinishedIntegrations.fetch_sub(count) == count)
        m_IntegrationDone.Signal();
}

void ActivationQueue::IntegrateWithinBudget(float budgetSeconds)
{
    // While the loading thread reads, frames find integration disallowed without touching the
    // mutex the reader takes for every object. Never wait here: the loading thread may hold the
    // queue for a moment.
    if (!m_AllowIntegration.load() || !m_Mutex.TryLock())
        return;
    bool started = false;
    double start = 0.0;
    // The switch is looked at again for every object: once the last object is integrated the
    // loading thread stops waiting, disallows integration and queues the next file (a level,
    // whose objects must wait for its main-thread step).
    while (m_AllowIntegration && !m_Entries.empty())
    {
        Entry& front = m_Entries.front();
        if (!front.m_Completed)
        {
            WarningString(kStallingIntegration);
            break;
        }
        if (!started)
        {
            started = true;
            start = GetElapsedTimeInSeconds();
        }
        Object* object = TakeForIntegration(m_Entries.begin());
        // The loading thread may queue more while this object wakes.
        m_Mutex.Unlock();
        if (object)
            FinishIntegration(*object);
        if (!m_Mutex.TryLock())
            return;
        if (GetElapsedTimeInSeconds() - start > budgetSeconds)
            break;
    }
    m_Mutex.Unlock();
}

void ActivationQueue::IntegrateAll()
{
    Mutex::AutoLock lock(m_Mutex);
    const int count = static_cast<int>(m_Entries.size());
    AwakeFromLoadQueue awakeQueue;
    awakeQueue.Reserve(count);
    BulkObjectDeletion deletion;
    for (Entry& entry : m_Entries)
    {
        if (entry.m_Object && EnterObjectTableNoLock(entry.m_Object, deletion))
            awakeQueue.Add(*entry.m_Object);
    }
    m_Entries.clear();
    m_ByInstanceID.clear();
    deletion.Finish();
    // All repairs before any object wakes: one object's after-load step may walk others.
    awakeQueue.CheckConsistency();
    awakeQueue.AwakeFromLoad(kAfterLoadIntegrated);
    EndIntegrations(count);
}

void ActivationQueue::WaitForIntegration()
{
    {
        Mutex::AutoLock lock(m_Mutex);
        m_AllowIntegration = true;
        if (!m_Entries.empty() && m_ReadyEvent)
            m_ReadyEvent->Signal();
    }
    for (;;)
    {
        // Only this thread adds work, so once the count is 0 it stays 0. Looking without the
        // mutex keeps it free for the main thread's try-locks while objects remain.
        if (m_UnfinishedIntegrations.load() == 0)
        {
            // Cleared under the mutex, so the main thread, which looks at the switch under it,
            // takes no object after this.
            Mutex::AutoLock lock(m_Mutex);
            m_AllowIntegration = false;
            return;
        }
        m_IntegrationDone.WaitForSignal(kIntegrationWaitSeconds);
    }
}

bool ActivationQueue::HasObjects()
{
    Mutex::AutoLock lock(m_Mutex);
    return !m_Entries.empty();
}

bool ActivationQueue::CanIntegrate()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_AllowIntegration && !m_Entries.empty();
}

int ActivationQueue::GetCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return static_cast<int>(m_Entries.size());
}

ThreadEvent* ActivationQueue::SetReadyEvent(ThreadEvent* event)
{
    // Under the mutex the loading thread signals under, so the old event is not used after this.
    Mutex::AutoLock lock(m_Mutex);
    ThreadEvent* previous = m_ReadyEvent;
    m_ReadyEvent = event;
    return previous;
}
