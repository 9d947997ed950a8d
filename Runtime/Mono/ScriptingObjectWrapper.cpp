// Managed wrappers of engine objects. Main thread, or the loading thread under the object-table
// lock (see the header).
#include "Runtime/Mono/ScriptingObjectWrapper.h"
#include "Runtime/Mono/ScriptingWrapperLayout.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Mono/ScriptingObject.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <string>

namespace
{
// Creates, connects and resolves the managed wrappers of engine objects, and of native records
// that are not engine objects. A published table maps a class ID to the vtable from which a
// wrapper is allocated, so wrappers can be made only after the table is set. Each engine object
// caches its wrapper, and the connection is made under the instance ID lock so that two threads
// agree on one. The way back uses the wrapper's cached pointer first, then its instance ID.
// Tracked records hold their wrapper through a garbage collector handle instead.
MonoVTable* const* s_PublishedVTables = nullptr;
size_t s_PublishedVTableCount = 0;
} // namespace

// Keeps the pointer and does not copy the table, so the caller must keep the array alive while it
// is published. A null table forces the count to 0, which makes every lookup answer null.
void PublishScriptingVTables(MonoVTable* const* vtables, size_t count)
{
    s_PublishedVTables = vtables;
    s_PublishedVTableCount = vtables == nullptr ? 0 : count;
}

MonoVTable* GetScriptingVTableForClassID(int classID)
{
    // The negative test comes before the cast to an unsigned type, and the count then bounds the
    // index.
    if (classID < 0 || static_cast<size_t>(classID) >= s_PublishedVTableCount)
        return nullptr;
    return s_PublishedVTables[classID];
}

ScriptingObject* ObjectToScriptingObject(Object* object)
{
    if (object == nullptr)
        return nullptr;
    if (ScriptingObject* cached = object->GetCachedScriptingObject())
        return cached;
    const int classID = object->GetInstanceClassID();
    // A script component's managed class is not determined by its class ID, so no wrapper is made
    // from the table. It gives null unless its instance has already been connected.
    if (classID == kClassIDMonoBehaviour)
        return nullptr;
    MonoVTable* vtable = GetScriptingVTableForClassID(classID);
    if (vtable == nullptr)
        return nullptr;
    // No managed constructor runs: the wrapper's state is what the engine writes into it.
    MonoObject* instance = mono_object_new_alloc_specific(vtable);
    if (instance == nullptr)
        return nullptr;
    // Another thread may have connected a wrapper since the cache was read. The result is then
    // that one, and the instance allocated here is left to the collector.
    return ConnectScriptingObject(reinterpret_cast<ScriptingObject*>(instance), object);
}

ScriptingObject* ComponentToScriptingObject(Object* component, int classID)
{
    return ObjectToScriptingObject(component);
}

ScriptingObject* ConnectScriptingObject(ScriptingObject* wrapper, Object* object)
{
    LockInstanceIdMap();
    // Read again under the lock, because the caller's earlier check ran without it. The first
    // wrapper to connect wins and a later one is left untouched.
    ScriptingObject* connected = object->GetCachedScriptingObject();
    if (connected == nullptr)
    {
        // Both fields are filled before the wrapper goes into the object's cache, so no thread can
        // pick up a half-written wrapper from there.
        SetScriptingObjectCachedPtr(wrapper, object);
        SetScriptingObjectInstanceID(wrapper, object->GetInstanceID());
        object->SetCachedScriptingObject(wrapper);
        connected = object->GetCachedScriptingObject();
    }
    UnlockInstanceIdMap();
    return connected;
}

ScriptingObject* InstanceIDToScriptingObject(int instanceID, bool onLoadingThread)
{
    if (instanceID == 0)
        return nullptr;
    if (!onLoadingThread)
        return ObjectToScriptingObject(DereferenceInstanceId(instanceID));

    LockInstanceIdMap();
    if (Object* object = LookupObjectByInstanceId(instanceID))
    {
        // Wrapping happens with the lock still held, so the object found stays valid. Connecting a
        // new wrapper takes the lock again on this thread, so it must be re-entrant.
        ScriptingObject* wrapper = ObjectToScriptingObject(object);
        UnlockInstanceIdMap();
        return wrapper;
    }
    // Released before the load below, so the lock is not held by this function while an object is
    // read in.
    UnlockInstanceIdMap();
    // Read here and queued for activation on the main thread by the persistent manager.
    return ObjectToScriptingObject(LookupOrLoadObjectThreadSafe(instanceID));
}

Object* ScriptingObjectToObjectOrNull(const ScriptingObject* wrapper)
{
    if (wrapper == nullptr)
        return nullptr;
    if (Object* cached = GetScriptingObjectCachedPtr(wrapper))
        return cached;
    // A destroyed object's run-time ID no longer resolves; an unloaded asset's ID loads it again.
    return DereferenceInstanceId(GetScriptingObjectInstanceID(wrapper));
}

bool CompareBaseObjects(ScriptingObject* lhs, ScriptingObject* rhs)
{
    // Compares what the wrappers resolve to, so a wrapper whose object is gone equals null and
    // equals another such wrapper. Resolving can load an unloaded asset.
    const bool lhsNull = ScriptingObjectToObjectOrNull(lhs) == nullptr;
    const bool rhsNull = ScriptingObjectToObjectOrNull(rhs) == nullptr;
    if (lhsNull || rhsNull)
        return lhsNull && rhsNull;
    // Both sides are alive here, and the instance ID decides, not the wrapper's address.
    return GetScriptingObjectInstanceID(lhs) == GetScriptingObjectInstanceID(rhs);
}

MonoObject* TrackedReferenceToScriptingObject(TrackedReference* record, MonoClass* klass)
{
    if (record == nullptr)
        return nullptr;
    if (record->m_ScriptHandle != 0)
    {
        if (MonoObject* target = mono_gchandle_get_target(record->m_ScriptHandle))
            return target;
        // The handle no longer leads to an object, so it is released before a new one overwrites
        // its slot.
        mono_gchandle_free(record->m_ScriptHandle);
        record->m_ScriptHandle = 0;
    }
    if (klass == nullptr)
        return nullptr;
    MonoObject* instance = mono_object_new(mono_domain_get(), klass);
    if (instance == nullptr)
        return nullptr;
    // A pinned handle keeps the wrapper alive and in place until ReleaseTrackedReference, even
    // when no script refers to it, so later calls return the same object.
    record->m_ScriptHandle = mono_gchandle_new(instance, true);
    reinterpret_cast<TrackedReferenceObject*>(instance)->m_Ptr = record;
    return instance;
}

void ReleaseTrackedReference(TrackedReference* record)
{
    if (record == nullptr || record->m_ScriptHandle == 0)
        return;
    // Scripts may still hold the wrapper after the record is gone, so its pointer is cleared
    // first, while the handle can still reach it.
    if (MonoObject* target = mono_gchandle_get_target(record->m_ScriptHandle))
        reinterpret_cast<TrackedReferenceObject*>(target)->m_Ptr = nullptr;
    mono_gchandle_free(record->m_ScriptHandle);
    // Zero marks the record as having no wrapper, which makes a second release do nothing.
    record->m_ScriptHandle = 0;
}

namespace
{
// A missing field gives -1, which equals none of the expected offsets, so the layout check fails
// for it as for a misplaced one.
int FieldOffset(MonoClass* klass, const char* name)
{
    MonoClassField* field = mono_class_get_field_from_name(klass, name);
    return field != nullptr ? static_cast<int>(mono_field_get_offset(field)) : -1;
}
} // namespace

bool CheckScriptingObjectLayout(MonoClass* objectClass, MonoClass* trackedReferenceClass)
{
    // The runtime lays reference fields first and may pad: read what it chose.
    const int instanceID = FieldOffset(objectClass, "m_InstanceID");
    const int cachedPtr = FieldOffset(objectClass, "m_CachedPtr");
    bool good = instanceID == kScriptingObjectInstanceIDOffset && cachedPtr == kScriptingObjectCachedPtrOffset;
    if (!good)
        ErrorString("OrvikEngine.Object lays m_InstanceID at " + std::to_string(instanceID) + " and m_CachedPtr at " +
                    std::to_string(cachedPtr) + "; the engine expects " +
                    std::to_string(kScriptingObjectInstanceIDOffset) + " and " +
                    std::to_string(kScriptingObjectCachedPtrOffset));
    // The tracked reference class is optional: null skips its check and leaves the result to the
    // object's layout.
    if (trackedReferenceClass != nullptr)
    {
        const int ptr = FieldOffset(trackedReferenceClass, "m_Ptr");
        if (ptr != kTrackedReferencePtrOffset)
        {
            ErrorString("OrvikEngine.TrackedReference lays m_Ptr at " + std::to_string(ptr) + "; the engine expects " +
                        std::to_string(kTrackedReferencePtrOffset));
            // The flag is only ever cleared here, so a failure found above stands, and both errors
            // are logged in one run.
            good = false;
        }
    }
    return good;
}
