// The installed PersistentObjectLoader. Installed on the main thread at start-up.
#include "Runtime/BaseClasses/PersistentObjectLoader.h"

// Not owned: installing another loader or null never deletes the previous one. It is a plain
// pointer without synchronisation, so it must be set before other threads use it.
static PersistentObjectLoader* s_PersistentObjectLoader = nullptr;

void SetPersistentObjectLoader(PersistentObjectLoader* loader)
{
    s_PersistentObjectLoader = loader;
}

PersistentObjectLoader* GetPersistentObjectLoader()
{
    return s_PersistentObjectLoader;
}

void FileAndPathIdToInstanceId(const LocalSerializedObjectIdentifier& identifier, int& instanceID)
{
    // The output is written in either case, so callers never keep a stale ID when no loader is
    // installed.
    instanceID = s_PersistentObjectLoader ? s_PersistentObjectLoader->FileAndPathIdToInstanceId(identifier) : 0;
}

void InstanceIdToFileAndPathId(int instanceID, LocalSerializedObjectIdentifier& identifier)
{
    identifier = s_PersistentObjectLoader ? s_PersistentObjectLoader->InstanceIdToFileAndPathId(instanceID)
                                          : LocalSerializedObjectIdentifier();
}
