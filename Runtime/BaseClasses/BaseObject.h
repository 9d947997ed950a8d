// Object: the root of every engine class, and the process-wide object table that maps
// instance IDs to live objects.
//
// Threads: objects are made, destroyed and looked up on the main thread. Writers of the table
// take its recursive lock, or hold it through LockInstanceIdMap (cloning, integration, the
// unused-asset collection). The *NoLock lookups and the class finders read without the lock and
// are main-thread only. The loading thread makes objects in creation mode 1, which never enter
// the table, and resolves IDs only through LookupOrLoadObjectThreadSafe.
//
// Instance IDs: signed, even, 0 = none. Run-time objects count down from -12 in steps of 2;
// file objects count up from 2. RaiseInstanceIdBounds moves them past -10000 and 10000 once the
// global managers are loaded. -1 and -2 are never used: they mark the table's empty and deleted
// buckets.
#pragma once

#include "Runtime/BaseClasses/AfterLoadMode.h"
#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Utilities/BaseAllocator.h"

#include <cstdint>
#include <new>
#include <string>
#include <vector>

class ScriptingObject;
class TypeTreeTransfer;
class BinaryWriteTransfer;
class BinaryReadTransfer;
class PPtrRemapTransfer;

// First line of every registered class: its class ID, its Super, and the check that the C++
// base is the one its row in the class list names.
#define ORVIK_DECLARE_OBJECT(Name, Base)                                                                               \
public:                                                                                                                \
    typedef Base Super;                                                                                                \
    static constexpr int kClassID = kClassID##Name;                                                                    \
    static const char* GetClassStringStatic()                                                                          \
    {                                                                                                                  \
        return #Name;                                                                                                  \
    }                                                                                                                  \
    static_assert(GetListedBaseClassID(kClassID##Name) == kClassID##Base,                                              \
                  #Name ": the class list names a different base class");                                              \
    int GetInstanceClassID() const override                                                                            \
    {                                                                                                                  \
        return kClassID;                                                                                               \
    }                                                                                                                  \
                                                                                                                       \
private:

// In the .cpp of every Concrete class: the factory entry that the class list registers.
#define ORVIK_IMPLEMENT_CLASS(Name)                                                                                    \
    static_assert(GetListedClassKind(kClassID##Name) == kListedConcrete,                                               \
                  #Name ": only classes listed as Concrete have a factory");                                           \
    extern const ClassFactoryEntry kClassFactory##Name;                                                                \
    const ClassFactoryEntry kClassFactory##Name = {&ProduceObject<Name>, static_cast<int>(sizeof(Name))}

// In the class body of every class with serialized fields, right under them: declares the one
// transfer function (base first, then the fields in order) and the transfer operations that run
// it. ORVIK_IMPLEMENT_TRANSFER (Runtime/Serialize/TransferFunctions.h) defines them in the .cpp.
#define ORVIK_DECLARE_TRANSFER(Name)                                                                                   \
public:                                                                                                                \
    template <class TransferFunction> void Transfer(TransferFunction& transfer);                                       \
    void TransferTypeTree(TypeTreeTransfer& transfer) override;                                                        \
    void TransferBinaryWrite(BinaryWriteTransfer& transfer) override;                                                  \
    void TransferBinaryRead(BinaryReadTransfer& transfer) override;                                                    \
    void TransferPPtrRemap(PPtrRemapTransfer& transfer) override;                                                      \
                                                                                                                       \
private:

// In the .cpp of a class listed in RegisterAllClasses.cpp as having initialize and clean-up
// callbacks: the callbacks that InitializeAllClasses and CleanupAllClasses run.
#define ORVIK_IMPLEMENT_CLASS_CALLBACKS(Name, initialize, cleanup)                                                     \
    extern const ClassCallbackEntry kClassCallbacks##Name;                                                             \
    const ClassCallbackEntry kClassCallbacks##Name = {initialize, cleanup}

class Object
{
public:
    static constexpr int kClassID = kClassIDObject;
    static const char* GetClassStringStatic() { return "Object"; }

    // Flag word: bit 0 persistent, bits 1-4 the hide flags, bits 5-12 the unused-asset
    // collection's scratch marks, bits 13-15 unused.
    enum
    {
        kPersistentFlag = 1 << 0,
        kHideFlagsShift = 1,
        kHideFlagsMask = 0xF << kHideFlagsShift,
        kScratchMarksShift = 5,
        kScratchMarksMask = 0xFF << kScratchMarksShift,
    };
    // Hide-flag bit of objects that survive level unloads and the unused-asset collection.
    static const int kHideFlagDontUnload = 4;

    // Objects come from CreateObjectFromClassId, which passes the allocator that supplied the
    // memory and the creation mode; they go through DestroyEngineObject or its relatives.
    Object(BaseAllocator* allocator, ObjectCreationMode mode);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return m_InstanceID; }
    // For the factory and the persistent manager; entering the table is separate.
    void SetInstanceID(int instanceID) { m_InstanceID = instanceID; }
    BaseAllocator* GetAllocator() const { return m_Allocator; }

    bool IsPersistent() const { return (m_ObjectFlags & kPersistentFlag) != 0; }
    void SetIsPersistent(bool persistent);
    int GetHideFlags() const { return (m_ObjectFlags & kHideFlagsMask) >> kHideFlagsShift; }
    bool IsDontUnload() const { return (GetHideFlags() & kHideFlagDontUnload) != 0; }
    int GetScratchMarks() const { return (m_ObjectFlags & kScratchMarksMask) >> kScratchMarksShift; }
    void SetScratchMarks(int marks);

    // Overridable operations, in this order. The base versions do nothing unless noted.
    // Modes of AfterLoad: a set of AfterLoadMode bits each class interprets.
    virtual void AfterLoad(AfterLoadMode mode) {}
    virtual void AfterLoadOnLoaderThread() {}
    virtual void CheckConsistency() {}
    virtual void Reset() {} // serialized fields to their defaults
    virtual void ResetForAddedComponent() {}
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char* name) {}
    virtual void ClearHideFlagsAndOwner(); // hide flags to 0
    // True tells the unused-asset collection not to follow the object's references.
    virtual bool IsLeafForUnusedAssetScan() const { return false; }
    virtual int GetInstanceClassID() const { return kClassIDObject; }
    virtual void SetHideFlags(int value); // keeps value & 15
    virtual int GetMemoryFootprint() const { return 0; }
    virtual bool IsScriptBacked() const { return false; } // true only for script behaviours
    // Serialization through the four visitors (Runtime/Serialize). Each opens the root node
    // "Base" typed by the class name, runs the class's Transfer and closes the root. Object
    // transfers nothing; classes with fields override them through ORVIK_DECLARE_TRANSFER.
    // The byte-swapped read does nothing in every class: big-endian files load no data.
    virtual void TransferTypeTree(TypeTreeTransfer& transfer);
    virtual void TransferBinaryWrite(BinaryWriteTransfer& transfer) {}
    virtual void TransferBinaryReadSwapped(BinaryReadTransfer& transfer) {}
    virtual void TransferBinaryRead(BinaryReadTransfer& transfer) {}
    virtual void TransferPPtrRemap(PPtrRemapTransfer& transfer) {}
    // The base of every class's transfer function: Object has no serialized fields.
    template <class TransferFunction> void Transfer(TransferFunction& transfer) {}

    const std::string& GetClassName() const { return ClassIdToName(GetInstanceClassID()); }
    bool IsDerivedFrom(int classID) const { return IsClassDerivedFrom(GetInstanceClassID(), classID); }

    // Walk the table without its lock (main thread). Count every object of classID or a class
    // derived from it, appending it (or its ID) to `out` when given; table order.
    static int FindObjectsOfClass(int classID, std::vector<Object*>* out);
    static int FindInstanceIdsOfClass(int classID, std::vector<int>* out);

    // The managed wrapper. With a wrapper: pins it with a strong handle and keeps both. With null:
    // clears the wrapper's native pointer, frees the handle and forgets both.
    void SetCachedScriptingObject(ScriptingObject* wrapper);
    ScriptingObject* GetCachedScriptingObject() const { return m_ScriptObject; }
    uint32_t GetScriptHandle() const { return m_ScriptHandle; }
    // Before a managed collection: trade the strong link for a weak handle only.
    void WeakenScriptingObject();
    // After it: re-attach the wrapper if it survived; false (and no handle) when it was collected
    // or there was no handle.
    bool StrengthenScriptingObject();

protected:
    // Runs last in every destructor chain: leaves the table, releases the wrapper, clears the ID.
    virtual ~Object();

private:
    friend void DeleteObjectWithAllocator(Object* object);

    BaseAllocator* m_Allocator;
    int m_InstanceID;
    uint16_t m_ObjectFlags;
    uint32_t m_ScriptHandle;
    ScriptingObject* m_ScriptObject;
};

// The factory of a Concrete class T (see ORVIK_IMPLEMENT_CLASS).
template <class T> Object* ProduceObject(BaseAllocator* allocator, ObjectCreationMode mode)
{
    void* memory = allocator->Allocate(sizeof(T));
    return memory ? new (memory) T(allocator, mode) : nullptr;
}

// The object when it is non-null and of class T or derived from it, else null.
template <class T> T* ObjectDynamicCast(Object* object)
{
    return object && object->IsDerivedFrom(T::kClassID) ? static_cast<T*>(object) : nullptr;
}
Object* ObjectDynamicCast(Object* object, int classID);

// Identity. The *NoLock forms are for callers that hold the table lock.
Object* AllocateInstanceId(Object* object); // next run-time ID, entered in the table
Object* AllocateInstanceIdNoLock(Object* object);
// Enters an object whose ID is already set (a file object). An ID already in the table keeps
// its entry; 0, -1 and -2 are refused with an error. Returns whether the object was entered.
bool InsertInstanceId(Object* object);
bool InsertInstanceIdNoLock(Object* object);
// The next run-time ID without entering anything (objects that must stay out of the table).
int ReserveRuntimeInstanceId();
// Lowers the run-time counter to -10000 unless it is already past it.
void ResetRuntimeInstanceIdCounter();
// The next file-object ID: 2 more than the highest given so far (2 first). The persistent
// manager's remapper numbers (file, path ID) pairs with it. 0 (logged), giving nothing, once the
// next ID would pass the largest int. Any thread.
int AllocateFileInstanceId();
// Reserves the file IDs base, base + 2, ..., base + 2 * lastOffset in one step for a whole-file
// load (base = 2 more than the highest given so far) and answers base; the counter continues
// after the block. 0, reserving nothing, when the block would pass the largest int. Any thread.
int AllocateFileInstanceIdRange(int lastOffset);
// Once the global managers are loaded: file IDs continue from at least 10000, run-time IDs from
// at most -10000. Any thread.
void RaiseInstanceIdBounds();
// Tests only: restarts both counters (-12 and 2 next); the table must be empty of counted IDs.
void ResetInstanceIdCountersForTests();

void LockInstanceIdMap();
void UnlockInstanceIdMap();

// Lookups: null for 0, for IDs never given and for destroyed objects.
Object* LookupObjectByInstanceIdNoLock(int instanceID); // main thread: the reference hot path
Object* LookupObjectByInstanceId(int instanceID);       // under the lock; any thread
// Main thread: the reference dereference (table, else load). Other threads: the locked lookup,
// else the persistent manager reads the object on this thread.
Object* LookupOrLoadObjectThreadSafe(int instanceID);
// In the table, or loadable by the persistent manager.
bool IsObjectAvailable(int instanceID);
// Sets to 0 every element whose ID is in the table; the caller holds the lock.
void RemoveInstanceIdsInUse(int* instanceIDs, int count);
// Bucket count of the object table (diagnostics and tests).
size_t GetInstanceIdMapBucketCount();

// Destruction; null does nothing.
void DeleteObjectWithAllocator(Object* object); // destructor, then memory back to its allocator; no lock
// Erases the object from the table under the table lock, then runs the destructor outside it,
// so destructors may take locks that rank before the table's.
void DestroyObjectLocked(Object* object);
// Deletion of many objects at once (unused-asset collection, level unload, clean-up, bundle
// unload): holds the table lock from construction to Finish (or destruction); each object given
// to Delete leaves the table at once, and all of them are destroyed in the order given after the
// lock is released, so destructors may take locks that rank before the table's, as
// DestroyObjectLocked allows. A deletion begun while another is open on this thread hands its
// objects to the outer one. Main thread.
class BulkObjectDeletion
{
public:
    BulkObjectDeletion();
    ~BulkObjectDeletion();
    BulkObjectDeletion(const BulkObjectDeletion&) = delete;
    BulkObjectDeletion& operator=(const BulkObjectDeletion&) = delete;

    void Delete(Object* object); // null does nothing
    // Releases the table lock and destroys what was deleted; the destructor does it otherwise.
    void Finish();

private:
    BulkObjectDeletion* m_Outer;
    std::vector<Object*> m_Objects;
    bool m_Open;
};
// The ordinary way to delete an engine object: a persistent object is first forgotten by the
// persistent manager, including its entry in its file.
void DestroyEngineObject(Object* object);
// Forgets the ID's file mapping (keeping the file's entry), then destroys the object if loaded.
void DestroyObjectByInstanceId(int instanceID);

// Physics sets this while its callbacks run; immediate destruction refuses while it is set.
void SetDisableImmediateDestruction(bool disable);
bool IsImmediateDestructionDisabled();
// The player has no edit mode.
inline bool IsWorldPlaying()
{
    return true;
}
