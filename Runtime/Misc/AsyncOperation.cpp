// AsyncOperation: reference counting and the coroutine wait.
#include "Runtime/Misc/AsyncOperation.h"

#include "Runtime/BaseClasses/PPtr.h"

#include <mutex>
#include <unordered_map>
#include <vector>

namespace
{
// Made on first use and never destroyed: finalizers may still run during static destruction.
std::mutex& ReleaseQueueMutex()
{
    static std::mutex* s_Mutex = new std::mutex();
    return *s_Mutex;
}

std::vector<AsyncOperation*>& ReleaseQueue()
{
    static std::vector<AsyncOperation*>* s_Queue = new std::vector<AsyncOperation*>();
    return *s_Queue;
}

// References owned by managed handles, by operation (guarded by the queue's mutex). An
// operation is listed only while one of its references is, so its address is not reused.
std::unordered_map<AsyncOperation*, int>& ScriptingReferences()
{
    static std::unordered_map<AsyncOperation*, int>* s_References = new std::unordered_map<AsyncOperation*, int>();
    return *s_References;
}
} // namespace

AsyncOperation::AsyncOperation()
    : m_RetainCount(1), m_CoroutineCallback(nullptr), m_CoroutineCleanup(nullptr), m_CoroutineData(nullptr),
      m_CoroutineBehaviourID(0)
{
}

AsyncOperation::~AsyncOperation() {}

void AsyncOperation::Retain()
{
    Mutex::AutoLock lock(m_RetainMutex);
    ++m_RetainCount;
}

void AsyncOperation::Release()
{
    bool last;
    {
        Mutex::AutoLock lock(m_RetainMutex);
        last = --m_RetainCount == 0;
    }
    // Outside the lock: the mutex dies with the operation.
    if (last)
        delete this;
}

int AsyncOperation::GetRetainCount()
{
    Mutex::AutoLock lock(m_RetainMutex);
    return m_RetainCount;
}

void AsyncOperation::SetCoroutineCallback(CoroutineCallback callback, Object* behaviour, void* coroutineData,
                                          CoroutineCleanup cleanup)
{
    m_CoroutineCallback = callback;
    m_CoroutineCleanup = cleanup;
    m_CoroutineData = coroutineData;
    m_CoroutineBehaviourID = behaviour ? behaviour->GetInstanceID() : 0;
}

void AsyncOperation::InvokeCoroutine()
{
    if (!m_CoroutineCallback)
        return;
    // Clear the wait first: the callback may set a new one or release the operation's other
    // references.
    CoroutineCallback callback = m_CoroutineCallback;
    CoroutineCleanup cleanup = m_CoroutineCleanup;
    void* data = m_CoroutineData;
    const int behaviourID = m_CoroutineBehaviourID;
    m_CoroutineCallback = nullptr;
    m_CoroutineCleanup = nullptr;
    m_CoroutineData = nullptr;
    m_CoroutineBehaviourID = 0;

    if (Object* behaviour = DereferenceInstanceId(behaviourID))
        callback(behaviour, data);
    if (cleanup)
        cleanup(data);
}

void AsyncOperation::CleanupCoroutine()
{
    if (!m_CoroutineCallback)
        return;
    CoroutineCleanup cleanup = m_CoroutineCleanup;
    void* data = m_CoroutineData;
    m_CoroutineCallback = nullptr;
    m_CoroutineCleanup = nullptr;
    m_CoroutineData = nullptr;
    m_CoroutineBehaviourID = 0;
    if (cleanup)
        cleanup(data);
}

void AsyncOperation::AddScriptingReference(AsyncOperation* operation)
{
    if (operation == nullptr)
        return;
    std::lock_guard<std::mutex> lock(ReleaseQueueMutex());
    ++ScriptingReferences()[operation];
}

void AsyncOperation::QueueMainThreadRelease(AsyncOperation* operation)
{
    if (operation == nullptr)
        return;
    std::lock_guard<std::mutex> lock(ReleaseQueueMutex());
    // Not listed: shut-down has released it already.
    std::unordered_map<AsyncOperation*, int>::iterator found = ScriptingReferences().find(operation);
    if (found == ScriptingReferences().end())
        return;
    if (--found->second == 0)
        ScriptingReferences().erase(found);
    ReleaseQueue().push_back(operation);
}

void AsyncOperation::DrainMainThreadReleases()
{
    std::vector<AsyncOperation*> drained;
    {
        std::lock_guard<std::mutex> lock(ReleaseQueueMutex());
        drained.swap(ReleaseQueue());
    }
    for (AsyncOperation* operation : drained)
        operation->Release();
}

void AsyncOperation::ReleaseScriptingReferences()
{
    DrainMainThreadReleases();
    std::unordered_map<AsyncOperation*, int> held;
    {
        std::lock_guard<std::mutex> lock(ReleaseQueueMutex());
        held.swap(ScriptingReferences());
    }
    for (const std::pair<AsyncOperation* const, int>& entry : held)
    {
        for (int i = 0; i < entry.second; ++i)
            entry.first->Release();
    }
}
