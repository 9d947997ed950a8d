// The persistent manager's loading-thread reads: objects read on the loading thread are made
// outside the object table and wait in the activation queue for the main thread. See
// PersistentManager.h for the threading rules and lock order.
#include "Runtime/Serialize/PersistentManager.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/SerializedObjectCreation.h"

#include <algorithm>

Object* PersistentManager::ReadObjectThreaded(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Mutex::AutoLock lock(m_Mutex);
    Object* queued = nullptr;
    if (m_ActivationQueue.FindQueued(instanceID, queued))
        return queued;
    // The main thread may have read it between the caller's table lookup and this lock.
    if (Object* loaded = LookupObjectByInstanceId(instanceID))
        return loaded;

    SerializedObjectIdentifier identifier;
    SerializedFile* file = OpenFileOf(instanceID, identifier);
    if (!file)
        return nullptr;
    m_ActivationQueue.MarkLoadedOnDemand(instanceID);
    return ReadThreadedEntry(*file, identifier.serializedFileIndex, identifier.pathID, instanceID,
                             !m_Remapper->IsPreallocatedID(instanceID));
}

Object* PersistentManager::ReadThreadedEntry(SerializedFile& file, int streamIndex, int pathID, int instanceID,
                                             bool isPersistent)
{
    ActivationQueue::Entry& entry = m_ActivationQueue.Append(instanceID);
    // Read into the entry itself, so that a reference back to this object met while reading it
    // finds the object (ReadObjectThreaded answers queued entries, finished or not).
    bool didTypeTreeChange = false;
    {
        ActiveNameSpaceScope scope(*this, streamIndex);
        file.ReadObject(pathID, instanceID, kCreateObjectFromLoadingThread, isPersistent, didTypeTreeChange,
                        entry.m_Object);
    }
    Object* object = entry.m_Object;
    if (object)
        object->AfterLoadOnLoaderThread();
    m_ActivationQueue.Complete(entry);
    return object;
}

int PersistentManager::LoadFileCompletelyThreaded(const std::string& path, const int* pathIDs, int* instanceIDs,
                                                  int count, bool preallocate)
{
    Mutex::AutoLock lock(m_Mutex);
    const int streamIndex = InsertPathName(path, true);
    SerializedFile* file = LoadStream(streamIndex);
    if (!file)
        return 1;

    std::vector<int> allPathIDs;
    std::vector<int> allInstanceIDs;
    if (count == -1)
    {
        file->GetAllFileIDs(allPathIDs, IsClassRegisteredWithFactory);
        allInstanceIDs.assign(allPathIDs.size(), 0);
        pathIDs = allPathIDs.data();
        instanceIDs = allInstanceIDs.data();
        count = static_cast<int>(allPathIDs.size());
    }
    if (count <= 0)
        return 0;

    if (preallocate)
    {
        const int largestPathID = std::max(0, *std::max_element(pathIDs, pathIDs + count));
        // A block that does not fit the ID range is refused (and logged): number the pairs
        // through the maps instead.
        if (m_Remapper->PreallocateIDs(streamIndex, largestPathID) == 0)
            preallocate = false;
    }
    for (int i = 0; i < count; ++i)
        instanceIDs[i] = pathIDs[i] != 0 ? m_Remapper->GetOrCreateInstanceID(streamIndex, pathIDs[i]) : 0;
    // Reserved IDs are new. Any other (all without a reservation; with one, those of pairs the
    // maps numbered before it) is skipped when already queued or loaded.
    ReadObjectsThreaded(instanceIDs, count, file, streamIndex, pathIDs, preallocate);
    if (preallocate)
        m_Remapper->ClearPreallocatedIDs();
    return 0;
}

void PersistentManager::LoadObjectsThreaded(const int* instanceIDs, int count)
{
    Mutex::AutoLock lock(m_Mutex);
    std::vector<int> ids(instanceIDs, instanceIDs + std::max(count, 0));
    ReadObjectsThreaded(ids.data(), static_cast<int>(ids.size()), nullptr, -1, nullptr, false);
}

void PersistentManager::ReadObjectsThreaded(int* instanceIDs, int count, SerializedFile* file, int streamIndex,
                                            const int* pathIDs, bool preallocated)
{
    m_ActivationQueue.DropQueuedOrLoaded(instanceIDs, count);
    for (int i = 0; i < count; ++i)
    {
        const int instanceID = instanceIDs[i];
        if (instanceID == 0 || m_ActivationQueue.WasLoadedOnDemand(instanceID))
            continue;
        if (file)
        {
            ReadThreadedEntry(*file, streamIndex, pathIDs[i], instanceID,
                              !preallocated || !m_Remapper->IsPreallocatedID(instanceID));
            continue;
        }
        SerializedObjectIdentifier identifier;
        if (SerializedFile* found = OpenFileOf(instanceID, identifier))
            ReadThreadedEntry(*found, identifier.serializedFileIndex, identifier.pathID, instanceID, true);
    }
    m_ActivationQueue.ClearLoadedOnDemand();
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    // After-load hooks may read objects (m_Mutex): taking it first keeps the lock order, and no
    // entry can be half read while it is held.
    Mutex::AutoLock lock(m_Mutex);
    m_ActivationQueue.IntegrateAll();
}
