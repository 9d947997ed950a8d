// ActivationQueue: objects read on the loading thread wait here, outside the object table, until
// the main thread integrates them (enters them in the table and gives them AfterLoad, mode 3):
// within a per-frame time budget while the loading thread waits (IntegrateWithinBudget,
// WaitForIntegration), all at once after a load operation (IntegrateAll), or one by one when
// the main thread asks for one of them (Take, then FinishIntegration).
//
// Threads: the loading thread appends and completes entries and waits; the main thread
// integrates. The queue's mutex is recursive and is taken after the persistent manager's mutex
// and before the object table's lock (see PersistentManager.h). Per-frame integration only
// try-locks it and releases it around each object, so the main thread never waits for the
// loading thread there. The entries, the integration switch and the on-demand set are touched
// only under it. An object leaves the queue and enters the object table in one hold of it, so a
// reading thread always finds its ID in one of the two and never reads it again; objects taken
// off the queue count as being integrated until their AfterLoad has returned, and
// WaitForIntegration waits for those too.
#pragma once

#include "Runtime/Serialize/PoolNodeAllocator.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/ThreadEvent.h"

#include <atomic>
#include <list>
#include <set>
#include <unordered_map>

class BulkObjectDeletion;
class Object;

class ActivationQueue
{
public:
    // One object read on the loading thread. `m_Object` is written by the reading thread before
    // the entry is completed; `m_Completed` hands it over, under the queue's mutex.
    struct Entry
    {
        int m_InstanceID;
        Object* m_Object;
        bool m_Completed; // read and its loading-thread hook run
    };

    ActivationQueue();
    ~ActivationQueue();
    ActivationQueue(const ActivationQueue&) = delete;
    ActivationQueue& operator=(const ActivationQueue&) = delete;

    // Loading thread. Appends an unfinished entry for the ID; the reader fills its m_Object
    // (only the reader looks at it until then, and nobody removes an unfinished entry) and then
    // calls Complete. The entry stays valid until it is completed.
    Entry& Append(int instanceID);
    void Complete(Entry& entry);
    // Whether the ID is queued; `object` receives its entry's object, finished or not.
    bool FindQueued(int instanceID, Object*& object);
    // Sets to 0 every ID that is queued or in the object table.
    void DropQueuedOrLoaded(int* instanceIDs, int count);
    // The on-demand set of the current bulk load: IDs read because an object referenced them.
    void MarkLoadedOnDemand(int instanceID);
    bool WasLoadedOnDemand(int instanceID);
    void ClearLoadedOnDemand();
    bool IsQueuedOrLoadedOnDemand(int instanceID);

    // Deletes the objects still queued (the manager's shut-down): they never reached the table,
    // nobody else can.
    void DeleteQueuedObjects();

    // Main thread, one object (LoadObject). kNotQueued: not in the queue. kUnfinished: queued but
    // not completed (the caller's bug; the entry stays). kTaken: taken off the queue and entered
    // in the table; `object` is the object that still needs FinishIntegration, or null when its
    // integration already ended (no object, or its ID was taken).
    enum TakeResult
    {
        kNotQueued,
        kUnfinished,
        kTaken
    };
    TakeResult Take(int instanceID, Object*& object);
    // Main thread, without the queue's mutex: AfterLoad (mode 3) and the test hook of an object
    // Take answered, then the end of its integration.
    void FinishIntegration(Object& object);

    // Main thread, once per frame: integrates queued objects from the front while integration is
    // allowed (looked at again before each object), the mutex is free and `budgetSeconds` has
    // not passed since the first one. An unfinished front entry stops it with the warning
    // "Stalling Integration because ThreadAwake for object is not completed".
    void IntegrateWithinBudget(float budgetSeconds);
    // Main thread, after a load operation ended, holding the persistent manager's mutex: enters
    // every queued object in the table, then wakes them through the after-load queue (mode 3,
    // sorted).
    void IntegrateAll();
    // Loading thread: allows per-frame integration and returns once the queue is empty and the
    // main thread has finished integrating the objects it took; integration is disallowed again
    // on return. Woken when that happens; it looks again at least every 0.1 s regardless.
    void WaitForIntegration();
    bool HasObjects();
    // Objects wait and integration is allowed.
    bool CanIntegrate();
    int GetCount();
    // The event signalled whenever objects become ready for the main thread; answers the
    // previous one. The event must outlive its registration.
    ThreadEvent* SetReadyEvent(ThreadEvent* event);
    // Tests: called on the main thread for each object integrated one by one, after its
    // AfterLoad and while it still counts as being integrated. Null removes it.
    typedef void (*IntegrationHook)(Object& object);
    void SetIntegrationHookForTests(IntegrationHook hook) { m_IntegrationHookForTests = hook; }

private:
    typedef std::list<Entry, PoolNodeAllocator<Entry>> EntryList;
    // Bytes per "Remapper pool" block of the queue: one list node (two links and the entry),
    // pointer-aligned.
    static constexpr size_t kPoolBlockSize =
        (2 * sizeof(void*) + sizeof(Entry) + alignof(void*) - 1) / alignof(void*) * alignof(void*);

    void Remove(EntryList::iterator entry);
    // Takes a completed entry off the queue and enters its object in the object table; the
    // caller holds the mutex. Answers the object when it still needs its AfterLoad; null (its
    // integration ended) when the entry had no object or the object's ID was taken.
    Object* TakeForIntegration(EntryList::iterator entry);
    // `count` queued objects are integrated or dropped; wakes WaitForIntegration when no object
    // is left unfinished.
    void EndIntegrations(int count);
    // Enters the object in the table (the caller's deletion holds its lock); false (the object
    // handed to the deletion, an assertion logged) when another object already holds its ID.
    static bool EnterObjectTableNoLock(Object* object, BulkObjectDeletion& deletion);

    Mutex m_Mutex;
    // The pool is declared first: the list takes its nodes from it.
    MemoryPool m_Pool;
    // Written under m_Mutex; atomic so that frames may look at it without the mutex, which the
    // loading thread takes for every object it reads. On a cache line of its own: the main
    // thread may look at it in a loop while the loading thread updates the queue.
    alignas(64) std::atomic<bool> m_AllowIntegration;
    alignas(64) EntryList m_Entries; // in the order objects were queued
    std::unordered_map<int, EntryList::iterator> m_ByInstanceID;
    std::set<int> m_LoadedOnDemand;
    ThreadEvent* m_ReadyEvent;

    // Objects queued or taken off the queue whose AfterLoad has not returned yet: the work
    // WaitForIntegration waits for. Changed under m_Mutex except when an integration ends, which
    // the main thread must not wait for the mutex to report.
    std::atomic<int> m_UnfinishedIntegrations;
    // Signalled when m_UnfinishedIntegrations drops to 0.
    ThreadEvent m_IntegrationDone;
    IntegrationHook m_IntegrationHookForTests;
};
