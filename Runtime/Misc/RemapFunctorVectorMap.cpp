// RemapFunctorVectorMap. See RemapFunctorVectorMap.h.
#include "Runtime/Misc/RemapFunctorVectorMap.h"

#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>

int RemapFunctorVectorMap::FindClone(const InstanceIDPairs& pairs, int sourceID)
{
    // Binary search for the first source ID not below sourceID, hence the sorted pairs. With
    // sources 10 and 20, looking up 15 lands on 20, which differs, so the result is 0.
    InstanceIDPairs::const_iterator found = std::lower_bound(
        pairs.begin(), pairs.end(), sourceID, [](const std::pair<int, int>& pair, int id) { return pair.first < id; });
    return found != pairs.end() && found->first == sourceID ? found->second : 0;
}

int RemapFunctorVectorMap::GenerateInstanceID(int instanceID, TransferMetaFlags metaFlags)
{
    if ((metaFlags & kMetaFlagClearedOnClone) && (m_Options & kClearFlaggedReferences))
        return 0;
    if (metaFlags & kMetaFlagNeverRemapped)
        return instanceID;
    // Comes before the clearing below, so references between cloned objects survive in a
    // cleared-outside field.
    if (const int clone = FindClone(m_Pairs, instanceID))
        return clone;
    if (metaFlags & kMetaFlagClearedOutsideClone)
        return 0;
    if (m_Options & kClearNonPersistentOutside)
    {
        // Without a persistent manager no file can be found, so the reference is cleared.
        PersistentManager* manager = GetPersistentManagerPtr();
        if (!manager || manager->GetPathName(instanceID).empty())
            return 0;
    }
    return instanceID;
}
