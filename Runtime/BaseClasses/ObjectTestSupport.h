// Test support for code built on engine objects: registers the engine classes once per
// process as engine start does, and a recording stand-in for the persistent manager.
// Test binaries only; main thread unless noted.
#pragma once

#include "Runtime/BaseClasses/BaseObject.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/BaseClasses/PersistentObjectLoader.h"

#include <atomic>
#include <set>
#include <utility>
#include <vector>

inline void RegisterEngineClassesForTests()
{
    static bool s_Registered = false;
    if (s_Registered)
        return;
    s_Registered = true;
    RegisterAllClasses();
    InitializeClassRegistry();
    GetManagerContext().InitializeClassIds();
}

// The run-time ID that the next object will get, when the previous one was `taken`: IDs of
// objects still alive (process-wide ones, or those earlier tests of the process keep) are skipped,
// so a test never counts on IDs being contiguous. Main thread.
inline int NextRuntimeInstanceIdAfter(int taken)
{
    int next = taken - 2;
    while (LookupObjectByInstanceIdNoLock(next) != nullptr)
        next -= 2;
    return next;
}

// Registers a test-only class T once per process: T::kClassID must be an ID the class list leaves
// unused (and below the matrix side); its registered base is T::Super unless given. Rebuilds the
// derived-from matrix.
template <class T> void RegisterTestClass(const char* name, int baseClassID = T::Super::kClassID)
{
    static_assert(GetListedClassKind(T::kClassID) == kListedUnknown, "test classes take an unused class ID");
    static_assert(T::kClassID > 0 && T::kClassID < kMaxClassID, "test class IDs lie inside the matrix");
    RegisterEngineClassesForTests();
    if (FindClassInfo(T::kClassID))
        return;
    RegisterClassInfo(T::kClassID, baseClassID, name, static_cast<int>(sizeof(T)), &ProduceObject<T>, false);
    InitializeClassRegistry();
}

// A persistent manager that "has" the IDs in m_Loadable: loading one makes a persistent
// EditorExtension with that ID. Records every call; installed for the lifetime of the object.
class RecordingLoader : public PersistentObjectLoader
{
public:
    RecordingLoader() { SetPersistentObjectLoader(this); }
    ~RecordingLoader() override { SetPersistentObjectLoader(nullptr); }

    Object* LoadObject(int instanceID) override
    {
        ++m_LoadCalls;
        return Make(instanceID, kCreateObjectDefault);
    }
    Object* ReadObjectThreaded(int instanceID) override
    {
        ++m_ThreadedReadCalls;
        return Make(instanceID, kCreateObjectFromLoadingThread);
    }
    bool IsObjectAvailable(int instanceID) override { return m_Loadable.count(instanceID) != 0; }
    void MakeObjectUnpersistent(int instanceID, UnpersistMode mode) override
    {
        m_Unpersisted.push_back(std::make_pair(instanceID, mode));
    }
    int FileAndPathIdToInstanceId(const LocalSerializedObjectIdentifier&) override { return 0; }
    LocalSerializedObjectIdentifier InstanceIdToFileAndPathId(int) override
    {
        return LocalSerializedObjectIdentifier();
    }

    std::set<int> m_Loadable;
    std::atomic<int> m_LoadCalls{0};
    std::atomic<int> m_ThreadedReadCalls{0};
    std::vector<std::pair<int, UnpersistMode>> m_Unpersisted;

private:
    Object* Make(int instanceID, ObjectCreationMode mode)
    {
        if (m_Loadable.count(instanceID) == 0)
            return nullptr;
        Object* object = CreateObjectFromClassId(kClassIDEditorExtension, instanceID, nullptr, mode);
        object->SetIsPersistent(true);
        return object;
    }
};

// The IDs in the object table now; with DestroyObjectsNotIn, a fixture destroys whatever its test
// left (objects a load pulled in through references included), components before game objects.
inline std::set<int> InstanceIDsInTable()
{
    std::vector<int> ids;
    Object::FindInstanceIdsOfClass(kClassIDObject, &ids);
    return std::set<int>(ids.begin(), ids.end());
}

inline void DestroyObjectsNotIn(const std::set<int>& kept)
{
    for (bool gameObjects : {false, true})
    {
        for (int id : InstanceIDsInTable())
        {
            Object* object = kept.count(id) ? nullptr : LookupObjectByInstanceId(id);
            if (object != nullptr && (object->GetInstanceClassID() == kClassIDGameObject) == gameObjects)
                DestroyObjectLocked(object);
        }
    }
}
