// The installed PersistentObjectLoader. Installed on the main thread at start-up.
#include "Runtime/BaseClasses/PersistentObjectLoader.h"

static PersistentObjectLoader* s_PersistentObjectLoader = nullptr;

void SetPersistentObjectLoader(PersistentObjectLoader* loader)
{
    s_PersistentObjectLoader = loader;
}

PersistentObjectLoader* GetPersistentObjectLoader()
{
    return s_PersistentObjectLoader;
}
