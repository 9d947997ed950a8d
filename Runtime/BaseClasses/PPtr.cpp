// Dereference of persistent references. Main thread.
#include "Runtime/BaseClasses/PPtr.h"

#include "Runtime/BaseClasses/PersistentObjectLoader.h"

Object* LoadPersistentObject(int instanceID)
{
    // Tested before the loader is fetched, so a dead run-time object such as ID -4 gives null
    // without a load call.
    if (instanceID <= 0)
        return nullptr;
    PersistentObjectLoader* loader = GetPersistentObjectLoader();
    return loader ? loader->LoadObject(instanceID) : nullptr;
}

Object* DereferenceInstanceId(int instanceID)
{
    if (instanceID == 0)
        return nullptr;
    // A hit must end here: loading is only for IDs without a live object.
    if (Object* object = LookupObjectByInstanceIdNoLock(instanceID))
        return object;
    return LoadPersistentObject(instanceID);
}
