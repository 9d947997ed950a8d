// Stream names by path. The tables change only under the persistent manager's mutex.
#include "Runtime/Serialize/PathNamePersistentManager.h"

#include "Runtime/Utilities/StringUtility.h"

// Gives each path one stream index through a lower-cased lookup table, and turns an index back
// into the path as first given. Lookup by path relies on the caller's lock, while lookup by index
// takes the lock itself.
PathNamePersistentManager::PathNamePersistentManager(int options, int cacheBlockCount)
    : PersistentManager(options, cacheBlockCount)
{
}

int PathNamePersistentManager::InsertPathNameInternal(const std::string& path, bool create)
{
    const std::string key = ToLowerString(path);
    std::map<std::string, int>::const_iterator found = m_PathToStreamIndex.find(key);
    if (found != m_PathToStreamIndex.end())
        return found->second;
    if (!create)
        return -1;
    // The new index must equal the position of the path in m_Paths: with three paths known, the
    // fourth gets index 3 in both.
    const int streamIndex = AddStreamEntry();
    m_PathToStreamIndex[key] = streamIndex;
    m_Paths.push_back(path);
    return streamIndex;
}

std::string PathNamePersistentManager::PathIDToPathName(int streamIndex)
{
    Lock();
    std::string path;
    if (streamIndex >= 0 && streamIndex < static_cast<int>(m_Paths.size()))
        path = m_Paths[streamIndex];
    Unlock();
    return path;
}

ExternalReference PathNamePersistentManager::PathIDToFileIdentifier(int streamIndex)
{
    ExternalReference reference;
    reference.m_PathName = PathIDToPathName(streamIndex);
    return reference;
}
