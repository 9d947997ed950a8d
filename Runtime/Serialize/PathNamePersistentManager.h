// PathNamePersistentManager: the persistent manager of the player, which names each stream by
// its path. Paths compare ignoring case; the path is kept as first given.
// Threads: as PersistentManager; the path tables change only under its mutex.
#pragma once

#include "Runtime/Serialize/PersistentManager.h"

#include <map>
#include <string>
#include <vector>

class PathNamePersistentManager : public PersistentManager
{
public:
    PathNamePersistentManager(int options, int cacheBlockCount);

    // The lower-cased path's stream index; with `create` a new path gets the next index and an
    // unopened stream, else -1. The caller holds the mutex (InsertPathName takes it).
    int InsertPathNameInternal(const std::string& path, bool create) override;
    std::string PathIDToPathName(int streamIndex) override;
    // {path, type 0, all-zero GUID, empty asset path}.
    ExternalReference PathIDToFileIdentifier(int streamIndex) override;

private:
    std::map<std::string, int> m_PathToStreamIndex; // lower-cased path -> stream index
    std::vector<std::string> m_Paths;         // by stream index, as given
};
