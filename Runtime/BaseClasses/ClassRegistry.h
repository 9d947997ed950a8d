// The class registry: one ClassInfo per engine class, the name map, the derived-from matrix
// and the factory that makes objects by class ID.
//
// Threads: registration, class initialisation and clean-up run on the main thread at start-up
// and shut-down, while no other thread uses objects. In between the registry is read-only and
// any thread may query it; the loading thread creates objects through it (creation mode 1).
#pragma once

#include "Runtime/BaseClasses/ClassIDs.h"
#include "Runtime/BaseClasses/DynamicBitSet.h"

#include <string>
#include <vector>

class Object;
class BaseAllocator;

// How CreateObjectFromClassId treats the instance-ID table.
enum ObjectCreationMode
{
    kCreateObjectDefault = 0,           // main thread; table updates take the table lock
    kCreateObjectFromLoadingThread = 1, // the object never enters the table here; integration enters it later
    kCreateObjectTableLocked = 2,       // the caller holds the table lock (cloning)
};

typedef Object* (*ClassFactory)(BaseAllocator* allocator, ObjectCreationMode mode);
typedef void (*ClassCallback)();

// What a built class contributes to its registration (see ORVIK_IMPLEMENT_CLASS).
struct ClassFactoryEntry
{
    ClassFactory m_Factory;
    int m_Size;
};

// The initialize and clean-up callbacks of a class that has them (see
// ORVIK_IMPLEMENT_CLASS_CALLBACKS and the list in RegisterAllClasses.cpp).
struct ClassCallbackEntry
{
    ClassCallback m_Initialize;
    ClassCallback m_Cleanup;
};

struct ClassInfo
{
    const ClassInfo* m_Base; // null for Object
    ClassFactory m_Factory;  // null for Object and for classes not built yet
    int m_ClassID;
    std::string m_ClassName;
    int m_Size; // bytes the factory allocates; 0 where it allocates nothing
    bool m_IsAbstract;
};

// Registration, in start-up order: RegisterAllClasses, then InitializeClassRegistry.
void RegisterAllClasses(); // installs the register callback of every listed class but Object
// Stores the callbacks of one class ID. A second registration of an ID logs
// "ClassID: %d is already registered. ClassID's have to be unique" and overwrites the entry.
void RegisterClassCallbacks(int classID, ClassCallback registerClass, ClassCallback initialize, ClassCallback cleanup);
// Adds a ClassInfo; an ID already registered is ignored. The base must be registered first
// (a missing base leaves m_Base null).
void RegisterClassInfo(int classID, int baseClassID, const char* name, int size, ClassFactory factory, bool isAbstract);
// Runs every register callback in ID order, builds the derived-from matrix and numbers the
// messages (again: the numbers never change), so handlers registered afterwards find them numbered.
void InitializeClassRegistry();
void InitializeAllClasses(); // every initialize callback, in ID order
void CleanupAllClasses();    // every cleanup callback, in ID order; then drops the callback table

// Queries.
const ClassInfo* FindClassInfo(int classID);
int GetSuperClassID(int classID);                // 0 for Object and unregistered IDs
const std::string& ClassIdToName(int classID);   // "" for an unregistered ID
int ClassNameToId(const std::string& className); // -1 for an unknown name
int ClassNameToIdCStr(const char* className);
// The side of the derived-from matrix that InitializeClassRegistry builds. RegisterAllClasses
// sets kMaxClassID; 0 lets InitializeClassRegistry use the highest registered ID + 1.
void SetMaxClassID(int maxClassID);
int GetMaxClassID(); // the side of the built matrix; 0 before InitializeClassRegistry
// Appends, in ascending ID order, baseClassID and every class derived from it.
void FindAllDerivedClasses(int baseClassID, std::vector<int>* out, bool onlyNonAbstract);

namespace ClassRegistryDetail
{
// Written only by InitializeClassRegistry, together with the matrix; read by the inline test.
extern int s_MatrixSide;
extern DynamicBitSet s_DerivedFromMatrix;
} // namespace ClassRegistryDetail

// True when class `derived` is `base` or derives from it: one bit of a flat matrix. IDs below
// 0 or at or above the matrix side derive from nothing.
inline bool IsClassDerivedFrom(int derived, int base)
{
    const unsigned side = static_cast<unsigned>(ClassRegistryDetail::s_MatrixSide);
    if (static_cast<unsigned>(derived) >= side || static_cast<unsigned>(base) >= side)
        return false;
    return ClassRegistryDetail::s_DerivedFromMatrix.Test(static_cast<size_t>(derived) * side + base);
}

// Makes an object of a registered class. A non-zero instanceID is taken by the object (a file
// object); 0 gives it a new run-time ID. A null allocator means the default heap allocator.
// Returns null, and uses no instance ID, for an unknown, abstract or not yet built class, a bad
// mode, or a failed allocation.
Object* CreateObjectFromClassId(int classID, int instanceID, BaseAllocator* allocator, ObjectCreationMode mode);

// Tests only: replaces the factory entry of a registered class, so a test can stand in a class
// that is not built yet. Returns the previous entry for the test to put back.
ClassFactoryEntry SetClassFactoryForTests(int classID, ClassFactoryEntry entry);
