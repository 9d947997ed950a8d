// Class registry, derived-from matrix and factory. Registration runs on the main thread
// before other threads use objects; queries and the factory may run on any thread afterwards.
#include "Runtime/BaseClasses/ClassRegistry.h"

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Utilities/BaseAllocator.h"
#include "Runtime/Utilities/LogAssert.h"

#include <map>
#include <memory>

namespace ClassRegistryDetail
{
int s_MatrixSide = 0;
DynamicBitSet s_DerivedFromMatrix;
} // namespace ClassRegistryDetail

namespace
{
struct ClassCallbacks
{
    ClassCallback m_Register;
    ClassCallback m_Initialize;
    ClassCallback m_Cleanup;
};

// Ordered by class ID; the name map keys its names byte-wise. Map nodes never move, so
// ClassInfo::m_Base pointers stay valid.
std::map<int, ClassInfo> s_ClassInfos;
std::map<std::string, int> s_ClassNameToId;
// Indexed by class ID; made on first registration, dropped by CleanupAllClasses.
std::unique_ptr<std::vector<ClassCallbacks>> s_Callbacks;
int s_MaxClassID = 0;

const std::string s_EmptyName;
} // namespace

void RegisterClassCallbacks(int classID, ClassCallback registerClass, ClassCallback initialize, ClassCallback cleanup)
{
    if (classID < 0)
    {
        ErrorString("RegisterClassCallbacks: negative class ID " + std::to_string(classID));
        return;
    }
    if (!s_Callbacks)
        s_Callbacks.reset(new std::vector<ClassCallbacks>());
    std::vector<ClassCallbacks>& callbacks = *s_Callbacks;
    if (callbacks.size() < static_cast<size_t>(classID) + 1)
        callbacks.resize(classID + 1, ClassCallbacks{nullptr, nullptr, nullptr});

    ClassCallbacks& entry = callbacks[classID];
    if (entry.m_Register || entry.m_Initialize || entry.m_Cleanup)
        ORVIK_LOG_AT("ClassID: " + std::to_string(classID) + " is already registered. ClassID's have to be unique",
                     kLogModeDuplicateClass, 0);
    entry = ClassCallbacks{registerClass, initialize, cleanup};
}

void RegisterClassInfo(int classID, int baseClassID, const char* name, int size, ClassFactory factory, bool isAbstract)
{
    if (s_ClassInfos.count(classID) != 0)
        return;
    ClassInfo& info = s_ClassInfos[classID];
    info.m_Base = FindClassInfo(baseClassID);
    info.m_Factory = factory;
    info.m_ClassID = classID;
    info.m_ClassName = name;
    info.m_Size = size;
    info.m_IsAbstract = isAbstract;
    s_ClassNameToId[info.m_ClassName] = classID;
}

void SetMaxClassID(int maxClassID)
{
    s_MaxClassID = maxClassID;
}

int GetMaxClassID()
{
    return ClassRegistryDetail::s_MatrixSide;
}

void InitializeClassRegistry()
{
    if (!s_Callbacks)
        return;
    // Copied: a register callback may register further callbacks.
    const std::vector<ClassCallbacks> callbacks = *s_Callbacks;
    for (const ClassCallbacks& entry : callbacks)
    {
        if (entry.m_Register)
            entry.m_Register();
    }

    const int highestID = s_ClassInfos.empty() ? -1 : s_ClassInfos.rbegin()->first;
    if (s_MaxClassID == 0)
        s_MaxClassID = highestID + 1;
    else if (s_MaxClassID < highestID + 1)
        ErrorString("ms_MaxClassID < (--gRTTI.end ())->first + 1");

    // Bit [d * side + b] is set when b lies on the base chain of d (d itself included).
    const int side = s_MaxClassID;
    DynamicBitSet& matrix = ClassRegistryDetail::s_DerivedFromMatrix;
    ClassRegistryDetail::s_MatrixSide = 0; // queries answer false while the matrix is rebuilt
    matrix.Resize(0);
    matrix.Resize(static_cast<size_t>(side) * side, false);
    for (const auto& idAndInfo : s_ClassInfos)
    {
        const int derived = idAndInfo.first;
        if (derived >= side)
            continue;
        for (const ClassInfo* base = &idAndInfo.second; base; base = base->m_Base)
        {
            if (base->m_ClassID < side)
                matrix.Set(static_cast<size_t>(derived) * side + base->m_ClassID);
        }
    }
    ClassRegistryDetail::s_MatrixSide = side;

    // Classes register their message handlers by message number, from their initialize callbacks
    // (or a test's set-up): every process numbers the messages here, with the classes, first.
    GetMessageHandler().InitializeMessageIdentifiers();
}

void InitializeAllClasses()
{
    if (!s_Callbacks)
        return;
    for (const ClassCallbacks& entry : *s_Callbacks)
    {
        if (entry.m_Initialize)
            entry.m_Initialize();
    }
}

void CleanupAllClasses()
{
    if (!s_Callbacks)
        return;
    for (const ClassCallbacks& entry : *s_Callbacks)
    {
        if (entry.m_Cleanup)
            entry.m_Cleanup();
    }
    s_Callbacks.reset();
}

const ClassInfo* FindClassInfo(int classID)
{
    std::map<int, ClassInfo>::const_iterator it = s_ClassInfos.find(classID);
    return it == s_ClassInfos.end() ? nullptr : &it->second;
}

int GetSuperClassID(int classID)
{
    const ClassInfo* info = FindClassInfo(classID);
    return info && info->m_Base ? info->m_Base->m_ClassID : 0;
}

const std::string& ClassIdToName(int classID)
{
    const ClassInfo* info = FindClassInfo(classID);
    return info ? info->m_ClassName : s_EmptyName;
}

int ClassNameToId(const std::string& className)
{
    std::map<std::string, int>::const_iterator it = s_ClassNameToId.find(className);
    return it == s_ClassNameToId.end() ? -1 : it->second;
}

int ClassNameToIdCStr(const char* className)
{
    return className ? ClassNameToId(std::string(className)) : -1;
}

void FindAllDerivedClasses(int baseClassID, std::vector<int>* out, bool onlyNonAbstract)
{
    for (const auto& idAndInfo : s_ClassInfos)
    {
        if (!IsClassDerivedFrom(idAndInfo.first, baseClassID))
            continue;
        if (onlyNonAbstract && idAndInfo.second.m_IsAbstract)
            continue;
        out->push_back(idAndInfo.first);
    }
}

Object* CreateObjectFromClassId(int classID, int instanceID, BaseAllocator* allocator, ObjectCreationMode mode)
{
    if (mode != kCreateObjectDefault && mode != kCreateObjectFromLoadingThread && mode != kCreateObjectTableLocked)
    {
        ErrorString("CreateObjectFromClassId: unknown creation mode " + std::to_string(static_cast<int>(mode)));
        return nullptr;
    }
    const ClassInfo* info = FindClassInfo(classID);
    if (!info || !info->m_Factory)
        return nullptr;
    if (!allocator)
        allocator = &GetDefaultAllocator();
    Object* object = info->m_Factory(allocator, mode);
    if (!object)
        return nullptr;

    if (instanceID != 0)
    {
        object->SetInstanceID(instanceID);
        if (mode == kCreateObjectDefault)
            InsertInstanceId(object);
        else if (mode == kCreateObjectTableLocked)
            InsertInstanceIdNoLock(object);
        // Loading thread: the persistent manager enters the object when it integrates it.
    }
    else if (mode == kCreateObjectTableLocked)
        AllocateInstanceIdNoLock(object);
    else if (mode == kCreateObjectFromLoadingThread)
        object->SetInstanceID(ReserveRuntimeInstanceId()); // kept out of the table like every loading-thread object
    else
        AllocateInstanceId(object);
    return object;
}

ClassFactoryEntry SetClassFactoryForTests(int classID, ClassFactoryEntry entry)
{
    std::map<int, ClassInfo>::iterator it = s_ClassInfos.find(classID);
    if (it == s_ClassInfos.end())
    {
        ErrorString("SetClassFactoryForTests: class ID " + std::to_string(classID) + " is not registered");
        return ClassFactoryEntry{nullptr, 0};
    }
    ClassFactoryEntry previous = {it->second.m_Factory, it->second.m_Size};
    it->second.m_Factory = entry.m_Factory;
    it->second.m_Size = entry.m_Size;
    return previous;
}
