// Object, the instance-ID counters and the object table. See BaseObject.h for which threads
// may call what.
#include "Runtime/BaseClasses/BaseObject.h"

#include "Runtime/BaseClasses/InstanceIdMap.h"
#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/BaseClasses/PersistentObjectLoader.h"
#include "Runtime/BaseClasses/ScriptingGCHandles.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const int kFirstRuntimeCounter = -10; // decremented before use: -12 is the first ID
const int kRaisedRuntimeCounter = -10000;
const int kRaisedFileCounter = 10000;

// Constant-initialised, so the table works before static constructors run, and never destroyed,
// so objects deleted during static destruction still find it. It reserves nothing: it grows by
// doubling as objects arrive (a table made large up front halves again on the first insertions,
// whose shrink rule sees it nearly empty).
union NeverDestroyedMap
{
    constexpr NeverDestroyedMap() : m_Map() {}
    ~NeverDestroyedMap() {}
    InstanceIdMap m_Map;
};
NeverDestroyedMap s_NeverDestroyedMap;
InstanceIdMap& s_InstanceIdMap = s_NeverDestroyedMap.m_Map;
// Plain values guarded by the table lock (or used on the main thread).
int s_RuntimeCounter = kFirstRuntimeCounter;
int s_HighestFileInstanceID = 0;
bool s_DisableImmediateDestruction = false;

// Made on first use and never destroyed: objects may be deleted during static destruction.
Mutex& GetInstanceIdMutex()
{
    static Mutex* s_Mutex = new Mutex();
    return *s_Mutex;
}

bool InsertChecked(Object* object)
{
    const int instanceID = object->GetInstanceID();
    if (instanceID == 0 || instanceID == InstanceIdMap::kEmptyKey || instanceID == InstanceIdMap::kDeletedKey)
    {
        ErrorString("Instance ID " + std::to_string(instanceID) + " cannot be entered in the object table");
        return false;
    }
    return s_InstanceIdMap.Insert(instanceID, object);
}
} // namespace

Object::Object(BaseAllocator* allocator, ObjectCreationMode mode)
    : m_Allocator(allocator), m_InstanceID(0), m_ObjectFlags(0), m_ScriptHandle(0), m_ScriptObject(nullptr)
{
}

Object::~Object()
{
    // The callers hold the table lock or run where nothing else writes the table; after
    // DestroyObjectLocked the entry is already gone and this finds nothing.
    if (m_InstanceID != 0)
        s_InstanceIdMap.Erase(m_InstanceID, this);
    if (m_ScriptHandle != 0)
        SetCachedScriptingObject(nullptr);
    m_InstanceID = 0;
}

void Object::SetIsPersistent(bool persistent)
{
    if (persistent)
        m_ObjectFlags |= kPersistentFlag;
    else
        m_ObjectFlags &= ~kPersistentFlag;
}

void Object::SetScratchMarks(int marks)
{
    m_ObjectFlags = static_cast<uint16_t>((m_ObjectFlags & ~kScratchMarksMask) |
                                          ((marks << kScratchMarksShift) & kScratchMarksMask));
}

void Object::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("Base", GetClassName().c_str(), this, kNoTransferFlags);
    transfer.EndTransfer();
}

void Object::ClearHideFlagsAndOwner()
{
    m_ObjectFlags &= ~kHideFlagsMask;
}

void Object::SetHideFlags(int value)
{
    m_ObjectFlags = static_cast<uint16_t>((m_ObjectFlags & ~kHideFlagsMask) | (((value & 15) << kHideFlagsShift)));
}

int Object::FindObjectsOfClass(int classID, std::vector<Object*>* out)
{
    int count = 0;
    s_InstanceIdMap.ForEach(
        [&](int, Object* object)
        {
            if (!object->IsDerivedFrom(classID))
                return;
            ++count;
            if (out)
                out->push_back(object);
        });
    return count;
}

int Object::FindInstanceIdsOfClass(int classID, std::vector<int>* out)
{
    int count = 0;
    s_InstanceIdMap.ForEach(
        [&](int instanceID, Object* object)
        {
            if (!object->IsDerivedFrom(classID))
                return;
            ++count;
            if (out)
                out->push_back(instanceID);
        });
    return count;
}

void Object::SetCachedScriptingObject(ScriptingObject* wrapper)
{
    ScriptingGCHandles* handles = GetScriptingGCHandles();
    if (wrapper)
    {
        if (!handles)
        {
            ErrorString("A managed wrapper cannot be attached before the scripting runtime has started");
            return;
        }
        ORVIK_ASSERT(m_ScriptHandle == 0);
        m_ScriptHandle = handles->NewPinnedHandle(wrapper);
        m_ScriptObject = wrapper;
        return;
    }
    if (m_ScriptHandle == 0)
        return;
    // Without handles the runtime is gone, and its wrappers and handles with it.
    if (handles)
    {
        // A weakened object keeps no wrapper pointer: its wrapper was already cut off.
        if (m_ScriptObject)
            handles->ClearCachedNativePointer(m_ScriptObject);
        handles->FreeHandle(m_ScriptHandle);
    }
    m_ScriptHandle = 0;
    m_ScriptObject = nullptr;
}

void Object::WeakenScriptingObject()
{
    // Without a wrapper pointer the handle is already the weak one.
    if (m_ScriptHandle == 0 || !m_ScriptObject)
        return;
    const uint32_t weakHandle = GetScriptingGCHandles()->NewWeakHandle(m_ScriptObject);
    SetCachedScriptingObject(nullptr);
    m_ScriptHandle = weakHandle;
}

bool Object::StrengthenScriptingObject()
{
    if (m_ScriptHandle == 0)
        return false;
    ScriptingGCHandles* handles = GetScriptingGCHandles();
    ScriptingObject* target = handles->GetHandleTarget(m_ScriptHandle);
    handles->FreeHandle(m_ScriptHandle);
    m_ScriptHandle = 0;
    m_ScriptObject = nullptr;
    if (!target)
        return false;
    SetCachedScriptingObject(target);
    return true;
}

Object* ObjectDynamicCast(Object* object, int classID)
{
    return object && object->IsDerivedFrom(classID) ? object : nullptr;
}

Object* AllocateInstanceId(Object* object)
{
    Mutex::AutoLock lock(GetInstanceIdMutex());
    return AllocateInstanceIdNoLock(object);
}

// The counter can be lowered again (level loads, tests) while objects live: never hand out the
// ID of a live object, or the table would answer for the wrong one.
static int NextFreeRuntimeIdNoLock()
{
    do
        s_RuntimeCounter -= 2;
    while (s_InstanceIdMap.Find(s_RuntimeCounter) != nullptr);
    return s_RuntimeCounter;
}

Object* AllocateInstanceIdNoLock(Object* object)
{
    object->SetInstanceID(NextFreeRuntimeIdNoLock());
    s_InstanceIdMap.Insert(s_RuntimeCounter, object);
    return object;
}

bool InsertInstanceId(Object* object)
{
    Mutex::AutoLock lock(GetInstanceIdMutex());
    return InsertChecked(object);
}

bool InsertInstanceIdNoLock(Object* object)
{
    return InsertChecked(object);
}

int ReserveRuntimeInstanceId()
{
    Mutex::AutoLock lock(GetInstanceIdMutex());
    return NextFreeRuntimeIdNoLock();
}

void ResetRuntimeInstanceIdCounter()
{
    Mutex::AutoLock lock(GetInstanceIdMutex());
    if (s_RuntimeCounter > kRaisedRuntimeCounter)
        s_RuntimeCounter = kRaisedRuntimeCounter;
}

int AllocateFileInstanceId()
{
    Mutex::AutoLock lock(GetInstanceIdMutex());
    // The same bound as a range: the largest even int, so the counter never wraps to negative
    // (run-time) IDs.
    if (s_HighestFileInstanceID > INT32_MAX - 1 - 2)
    {
        ErrorString("Cannot give a file object an instance ID: the instance ID range is exhausted");
        return 0;
    }
    s_HighestFileInstanceID += 2;
    return s_HighestFileInstanceID;
}

int AllocateFileInstanceIdRange(int lastOffset)
{
    Mutex::AutoLock lock(GetInstanceIdMutex());
    const int64_t base = int64_t(s_HighestFileInstanceID) + 2;
    const int64_t end = base + 2 * int64_t(lastOffset < 0 ? 0 : lastOffset);
    if (end > INT32_MAX - 1)
        return 0;
    s_HighestFileInstanceID = static_cast<int>(end);
    return static_cast<int>(base);
}

void RaiseInstanceIdBounds()
{
    Mutex::AutoLock lock(GetInstanceIdMutex());
    if (s_HighestFileInstanceID < kRaisedFileCounter)
        s_HighestFileInstanceID = kRaisedFileCounter;
    ResetRuntimeInstanceIdCounter();
}

void ResetInstanceIdCountersForTests()
{
    Mutex::AutoLock lock(GetInstanceIdMutex());
    s_RuntimeCounter = kFirstRuntimeCounter;
    s_HighestFileInstanceID = 0;
}

void LockInstanceIdMap()
{
    GetInstanceIdMutex().Lock();
}

void UnlockInstanceIdMap()
{
    GetInstanceIdMutex().Unlock();
}

Object* LookupObjectByInstanceIdNoLock(int instanceID)
{
    return s_InstanceIdMap.Find(instanceID);
}

Object* LookupObjectByInstanceId(int instanceID)
{
    Mutex::AutoLock lock(GetInstanceIdMutex());
    return s_InstanceIdMap.Find(instanceID);
}

Object* LookupOrLoadObjectThreadSafe(int instanceID)
{
    if (Thread::CurrentThreadIsMainThread())
        return DereferenceInstanceId(instanceID);
    if (Object* object = LookupObjectByInstanceId(instanceID))
        return object;
    PersistentObjectLoader* loader = GetPersistentObjectLoader();
    return loader && instanceID > 0 ? loader->ReadObjectThreaded(instanceID) : nullptr;
}

bool IsObjectAvailable(int instanceID)
{
    if (LookupObjectByInstanceId(instanceID))
        return true;
    PersistentObjectLoader* loader = GetPersistentObjectLoader();
    return loader && loader->IsObjectAvailable(instanceID);
}

void RemoveInstanceIdsInUse(int* instanceIDs, int count)
{
    for (int i = 0; i < count; ++i)
    {
        if (instanceIDs[i] != 0 && s_InstanceIdMap.Find(instanceIDs[i]))
            instanceIDs[i] = 0;
    }
}

size_t GetInstanceIdMapBucketCount()
{
    return s_InstanceIdMap.GetBucketCount();
}

void DeleteObjectWithAllocator(Object* object)
{
    if (!object)
        return;
    BaseAllocator* allocator = object->m_Allocator;
    void* memory = dynamic_cast<void*>(object); // the start of the most-derived object
    object->~Object();
    allocator->Deallocate(memory);
}

void DestroyObjectLocked(Object* object)
{
    if (!object)
        return;
    // Only the erase happens under the table lock. Destructors notify other systems, whose locks
    // come before the table's in the lock order; running them under it could deadlock.
    {
        Mutex::AutoLock lock(GetInstanceIdMutex());
        if (object->GetInstanceID() != 0)
            s_InstanceIdMap.Erase(object->GetInstanceID(), object);
    }
    DeleteObjectWithAllocator(object);
}

namespace
{
thread_local BulkObjectDeletion* s_OpenBulkDeletion = nullptr;
}

BulkObjectDeletion::BulkObjectDeletion() : m_Outer(s_OpenBulkDeletion), m_Open(true)
{
    GetInstanceIdMutex().Lock();
    s_OpenBulkDeletion = this;
}

BulkObjectDeletion::~BulkObjectDeletion()
{
    Finish();
}

void BulkObjectDeletion::Delete(Object* object)
{
    if (!object)
        return;
    if (object->GetInstanceID() != 0)
        s_InstanceIdMap.Erase(object->GetInstanceID(), object);
    (m_Outer ? m_Outer->m_Objects : m_Objects).push_back(object);
}

void BulkObjectDeletion::Finish()
{
    if (!m_Open)
        return;
    m_Open = false;
    s_OpenBulkDeletion = m_Outer;
    GetInstanceIdMutex().Unlock();
    std::vector<Object*> objects;
    objects.swap(m_Objects);
    for (Object* object : objects)
        DeleteObjectWithAllocator(object);
}

void DestroyEngineObject(Object* object)
{
    if (!object)
        return;
    PersistentObjectLoader* loader = GetPersistentObjectLoader();
    if (object->IsPersistent() && loader)
        loader->MakeObjectUnpersistent(object->GetInstanceID(), PersistentObjectLoader::kDestroyFileEntry);
    DestroyObjectLocked(object);
}

void DestroyObjectByInstanceId(int instanceID)
{
    if (PersistentObjectLoader* loader = GetPersistentObjectLoader())
        loader->MakeObjectUnpersistent(instanceID, PersistentObjectLoader::kKeepFileEntry);
    DestroyObjectLocked(LookupObjectByInstanceIdNoLock(instanceID));
}

void SetDisableImmediateDestruction(bool disable)
{
    s_DisableImmediateDestruction = disable;
}

bool IsImmediateDestructionDisabled()
{
    return s_DisableImmediateDestruction;
}
