// Remapper: the persistent manager's two-way mapping between (stream index, path ID) pairs and
// the instance IDs of file objects. A pair gets its ID the first time anyone asks for it and keeps
// it until its file's mappings are removed; the object itself may be loaded, unloaded and read
// again under that ID.
//
// New IDs come from the process-wide file counter (AllocateFileInstanceId), 2 more than the
// highest given so far. A whole-file load may instead reserve a block of IDs for one file,
// base + 2 * path ID, which translates both ways without touching the maps.
//
// Threads: owned by the persistent manager and used only under its mutex (main thread or the
// loading thread).
#pragma once

#include "Runtime/Serialize/PoolNodeAllocator.h"
#include "Runtime/Utilities/MemoryPool.h"

#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

// An object's place in the persistent manager's files: its stream index (`serializedFileIndex`)
// and path ID.
struct SerializedObjectIdentifier
{
    int serializedFileIndex = 0;
    int pathID = 0;

    bool operator<(const SerializedObjectIdentifier& other) const
    {
        if (serializedFileIndex != other.serializedFileIndex)
            return serializedFileIndex < other.serializedFileIndex;
        return pathID < other.pathID;
    }
    bool operator==(const SerializedObjectIdentifier& other) const
    {
        return serializedFileIndex == other.serializedFileIndex && pathID == other.pathID;
    }
};

class Remapper
{
public:
    // Bytes per "Remapper pool" block: one node of either map (three links and a colour word
    // before the 12-byte entry), rounded up so that every block is pointer-aligned.
    static const size_t kPoolBlockSize =
        (4 * sizeof(void*) + 12 + alignof(void*) - 1) / alignof(void*) * alignof(void*);
    static const size_t kPoolBubbleSize = 16384;

    Remapper();
    Remapper(const Remapper&) = delete;
    Remapper& operator=(const Remapper&) = delete;

    // The pair's ID, numbering a new pair from the file counter. While a reservation covers the
    // file and the path ID lies inside it, the reserved ID without a map entry. 0 for a new pair
    // once the counter is exhausted (logged there); the pair then stays unnumbered.
    int GetOrCreateInstanceID(int streamIndex, int pathID);
    // The ID's pair; false, with {-1, 0}, for an ID neither the maps nor an active reservation
    // know.
    bool InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& identifier) const;
    // Enters an existing instance ID (an object made in memory that a tool writes to a file)
    // at the pair. Refused with an error when the ID or the pair already maps elsewhere;
    // entering the same mapping again is accepted.
    bool SetupRemapping(int instanceID, const SerializedObjectIdentifier& identifier);

    // Forgets the ID in both maps; IDs not mapped are ignored.
    void RemoveInstanceID(int instanceID);
    // Forgets every pair of the file, appending their IDs in path-ID order.
    void RemoveCompleteSerializedFileIndex(int streamIndex, std::vector<int>& instanceIDs);
    // The mapped IDs of the file whose object is currently in the object table.
    void GetAllLoadedObjectsAtIndex(int streamIndex, std::set<int>& instanceIDs) const;

    // Reserves base + 2 * p for path IDs p in [0, largestPathID] of one file (negative counts as
    // 0) and answers base; the file counter moves past the block. 0, reserving nothing, with an
    // error when a reservation is already active or the block does not fit the ID range.
    int PreallocateIDs(int streamIndex, int largestPathID);
    // Ends the reservation; its IDs become unknown.
    void ClearPreallocatedIDs();
    bool IsPreallocatedID(int instanceID) const;

    // Pairs in the maps (tests and diagnostics).
    size_t GetMappedCount() const { return m_IdentifierToInstanceID.size(); }
    const MemoryPool& GetMemoryPool() const { return m_Pool; }

private:
    typedef std::map<SerializedObjectIdentifier, int, std::less<SerializedObjectIdentifier>,
                     PoolNodeAllocator<std::pair<const SerializedObjectIdentifier, int>>>
        IdentifierToInstanceIDMap;
    typedef std::map<int, SerializedObjectIdentifier, std::less<int>,
                     PoolNodeAllocator<std::pair<const int, SerializedObjectIdentifier>>>
        InstanceIDToIdentifierMap;

    bool IsPreallocatedPair(int streamIndex, int pathID) const;

    // Declared first: both maps take their nodes from it.
    MemoryPool m_Pool;
    IdentifierToInstanceIDMap m_IdentifierToInstanceID;
    InstanceIDToIdentifierMap m_InstanceIDToIdentifier;
    // The highest ID handed out is the process-wide file counter, not a field here.
    int m_PreallocatedBase;      // 0 when no reservation is active
    int m_PreallocatedEnd;       // last reserved ID
    int m_PreallocatedStreamIndex; // -1 when none
};
