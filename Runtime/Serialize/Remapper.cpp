// The (file, path ID) <-> instance ID maps. Used under the persistent manager's mutex.
#include "Runtime/Serialize/Remapper.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/Utilities/LogAssert.h"

#include <climits>
#include <string>

// Keeps two maps as mirror images, pair to ID and ID to pair, so each change made here enters or
// erases a mapping on both sides. A reservation sits in front of them: while one is active, its
// IDs are worked out by arithmetic and get no map entries, although a pair already mapped keeps
// its mapped ID. A bulk load calls PreallocateIDs, then GetOrCreateInstanceID for its pairs, then
// ClearPreallocatedIDs, after which the reserved IDs no longer translate.
Remapper::Remapper()
    : m_Pool(true, "Remapper pool", kPoolBlockSize, kPoolBubbleSize),
      m_IdentifierToInstanceID(std::less<SerializedObjectIdentifier>(),
                               IdentifierToInstanceIDMap::allocator_type(&m_Pool)),
      m_InstanceIDToIdentifier(std::less<int>(), InstanceIDToIdentifierMap::allocator_type(&m_Pool)),
      m_PreallocatedBase(0), m_PreallocatedEnd(0), m_PreallocatedStreamIndex(-1)
{
}

// With base 1000 and end 1010 the limit is (1010 - 1000) / 2 = 5: path ID 5 is covered, while 6
// would need 1012, outside the block.
bool Remapper::IsPreallocatedPair(int streamIndex, int pathID) const
{
    // Path IDs past the block would collide with IDs the counter hands out after it, so they
    // are numbered through the maps like any other pair.
    return m_PreallocatedStreamIndex != -1 && streamIndex == m_PreallocatedStreamIndex && pathID >= 0 &&
           pathID <= (m_PreallocatedEnd - m_PreallocatedBase) / 2;
}

// Both ends are inclusive, so a block for path ID 0 alone has base equal to end and still holds
// one ID. The stream index test matters when nothing is reserved: base and end are then both 0 and
// would otherwise match instance ID 0.
bool Remapper::IsPreallocatedID(int instanceID) const
{
    return m_PreallocatedStreamIndex != -1 && instanceID >= m_PreallocatedBase && instanceID <= m_PreallocatedEnd;
}

int Remapper::GetOrCreateInstanceID(int streamIndex, int pathID)
{
    SerializedObjectIdentifier identifier;
    identifier.serializedFileIndex = streamIndex;
    identifier.pathID = pathID;
    if (IsPreallocatedPair(streamIndex, pathID))
    {
        // A pair numbered before the reservation keeps its ID: one file object, one instance ID
        // (the global managers of a file refer to objects its first level loads again).
        IdentifierToInstanceIDMap::const_iterator found = m_IdentifierToInstanceID.find(identifier);
        return found != m_IdentifierToInstanceID.end() ? found->second : m_PreallocatedBase + 2 * pathID;
    }

    // One insert both looks the pair up and claims its place. The 0 is a placeholder that must be
    // replaced or erased before returning, or later calls would answer 0 as the pair's ID.
    std::pair<IdentifierToInstanceIDMap::iterator, bool> inserted =
        m_IdentifierToInstanceID.insert(std::make_pair(identifier, 0));
    if (!inserted.second)
        return inserted.first->second;

    const int instanceID = AllocateFileInstanceId();
    if (instanceID == 0)
    {
        // No ID left (logged): the pair stays unnumbered and refers to nothing.
        m_IdentifierToInstanceID.erase(inserted.first);
        return 0;
    }
    inserted.first->second = instanceID;
    m_InstanceIDToIdentifier[instanceID] = identifier;
    return instanceID;
}

bool Remapper::InstanceIDToSerializedObjectIdentifier(int instanceID, SerializedObjectIdentifier& identifier) const
{
    // Asked before the map because reserved IDs have no entry there. With base 1000, ID 1006 gives
    // path ID (1006 - 1000) / 2 = 3.
    if (IsPreallocatedID(instanceID))
    {
        identifier.serializedFileIndex = m_PreallocatedStreamIndex;
        identifier.pathID = (instanceID - m_PreallocatedBase) / 2;
        return true;
    }
    InstanceIDToIdentifierMap::const_iterator found = m_InstanceIDToIdentifier.find(instanceID);
    if (found == m_InstanceIDToIdentifier.end())
    {
        identifier.serializedFileIndex = -1;
        identifier.pathID = 0;
        return false;
    }
    identifier = found->second;
    return true;
}

bool Remapper::SetupRemapping(int instanceID, const SerializedObjectIdentifier& identifier)
{
    InstanceIDToIdentifierMap::const_iterator byID = m_InstanceIDToIdentifier.find(instanceID);
    IdentifierToInstanceIDMap::const_iterator byPair = m_IdentifierToInstanceID.find(identifier);
    const bool idFree = byID == m_InstanceIDToIdentifier.end();
    const bool pairFree = byPair == m_IdentifierToInstanceID.end();
    // Comparing one direction is enough, since the maps mirror each other.
    if (!idFree && !pairFree && byID->second == identifier)
        return true;
    // One side being taken is reason enough to refuse: overwriting it would leave the other map
    // holding a stale entry. ID 0 stands for no object and can't be mapped.
    if (instanceID == 0 || !idFree || !pairFree)
    {
        ErrorString("Cannot map instance ID " + std::to_string(instanceID) + " to path ID " +
                    std::to_string(identifier.pathID) + " of file " + std::to_string(identifier.serializedFileIndex) +
                    ": the ID or the place is already mapped");
        return false;
    }
    m_IdentifierToInstanceID[identifier] = instanceID;
    m_InstanceIDToIdentifier[instanceID] = identifier;
    return true;
}

void Remapper::RemoveInstanceID(int instanceID)
{
    InstanceIDToIdentifierMap::iterator found = m_InstanceIDToIdentifier.find(instanceID);
    if (found == m_InstanceIDToIdentifier.end())
        return;
    // The pair is read through the iterator, so the entry it points to has to be erased last.
    m_IdentifierToInstanceID.erase(found->second);
    m_InstanceIDToIdentifier.erase(found);
}

void Remapper::RemoveCompleteSerializedFileIndex(int streamIndex, std::vector<int>& instanceIDs)
{
    SerializedObjectIdentifier lowest;
    lowest.serializedFileIndex = streamIndex;
    lowest.pathID = INT_MIN;
    SerializedObjectIdentifier highest;
    highest.serializedFileIndex = streamIndex;
    highest.pathID = INT_MAX;
    // Pairs sort by file first, then path ID, so one file's pairs form a single run. The INT_MIN
    // and INT_MAX bounds take in negative path IDs too.
    IdentifierToInstanceIDMap::iterator begin = m_IdentifierToInstanceID.lower_bound(lowest);
    IdentifierToInstanceIDMap::iterator end = m_IdentifierToInstanceID.upper_bound(highest);
    for (IdentifierToInstanceIDMap::iterator i = begin; i != end; ++i)
    {
        if (i->first.serializedFileIndex != streamIndex)
            AssertString("i->first.serializedFileIndex != serializedFileIndex");
        // Only the other map shrinks inside the loop; the run being walked is erased in one go
        // afterwards, which keeps the iterator valid.
        m_InstanceIDToIdentifier.erase(i->second);
        instanceIDs.push_back(i->second);
    }
    m_IdentifierToInstanceID.erase(begin, end);
}

void Remapper::GetAllLoadedObjectsAtIndex(int streamIndex, std::set<int>& instanceIDs) const
{
    SerializedObjectIdentifier lowest;
    lowest.serializedFileIndex = streamIndex;
    lowest.pathID = INT_MIN;
    for (IdentifierToInstanceIDMap::const_iterator i = m_IdentifierToInstanceID.lower_bound(lowest);
         i != m_IdentifierToInstanceID.end() && i->first.serializedFileIndex == streamIndex; ++i)
    {
        // Walks mapped pairs only, so objects known just through a reservation are not reported.
        if (LookupObjectByInstanceId(i->second))
            instanceIDs.insert(i->second);
    }
}

int Remapper::PreallocateIDs(int streamIndex, int largestPathID)
{
    if (m_PreallocatedStreamIndex != -1)
    {
        AssertString("Cannot reserve instance IDs for file " + std::to_string(streamIndex) +
                     ": a reservation is already active");
        return 0;
    }
    const int lastOffset = largestPathID < 0 ? 0 : largestPathID;
    // The argument is the last path ID, not a count: 5 reserves six IDs, base to base + 10 in
    // steps of 2.
    const int base = AllocateFileInstanceIdRange(lastOffset);
    if (base == 0)
    {
        ErrorString("Cannot reserve instance IDs for file " + std::to_string(streamIndex) + " up to path ID " +
                    std::to_string(largestPathID) + ": the instance ID range is exhausted");
        return 0;
    }
    // Set only after both refusals, so a failed call leaves the reservation state as it was.
    m_PreallocatedStreamIndex = streamIndex;
    m_PreallocatedBase = base;
    m_PreallocatedEnd = base + 2 * lastOffset;
    return base;
}

// The file counter is not wound back. A pair that had only a reserved ID gets a different one from
// the counter if it is asked for again.
void Remapper::ClearPreallocatedIDs()
{
    m_PreallocatedBase = 0;
    m_PreallocatedEnd = 0;
    m_PreallocatedStreamIndex = -1;
}
