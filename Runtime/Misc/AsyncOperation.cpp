// AsyncOperation: reference counting and the coroutine wait.
#include "Runtime/Misc/AsyncOperation.h"

#include "Runtime/BaseClasses/PPtr.h"
#include "Runtime/Threads/HandleReferences.h"

namespace
{
// Made on first use and never destroyed: finalizers may still run during static destruction.
HandleReferences<AsyncOperation>& ScriptingReferences()
{
    static HandleReferences<AsyncOperation>* s_References = new HandleReferences<AsyncOperation>();
    return *s_References;
}
} // namespace

// The count starts at 1, so whoever creates the operation already holds a reference and ends it
// with Release, not with delete.
AsyncOperation::AsyncOperation()
    : m_RetainCount(1), m_CoroutineCallback(nullptr), m_CoroutineCleanup(nullptr), m_CoroutineData(nullptr),
      m_CoroutineBehaviourID(0)
{
}

// A wait that is still set gets no cleanup here, so CleanupCoroutine has to run before this point
// if the coroutine data must be freed.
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
        // The result is taken under the lock so that just one caller sees zero: with a count of 2
        // and two threads releasing, one gets 1 and the other 0, and that one deletes.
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
    // The ID is kept instead of the pointer, so a behaviour destroyed during the wait is found
    // missing at lookup rather than called through a dangling pointer.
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

    // If the behaviour is gone the callback is skipped, but the cleanup below still runs. From
    // here on only locals are used, since the callback may change the members.
    if (Object* behaviour = DereferenceInstanceId(behaviourID))
        callback(behaviour, data);
    if (cleanup)
        cleanup(data);
}

// Drops the wait without resuming the coroutine. After InvokeCoroutine the callback is already
// null, so the same data is not cleaned up twice.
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

// This and the three functions below share one HandleReferences object, which whichever runs first
// creates.
void AsyncOperation::AddScriptingReference(AsyncOperation* operation)
{
    if (operation != nullptr)
        ScriptingReferences().Add(operation);
}

void AsyncOperation::QueueMainThreadRelease(AsyncOperation* operation)
{
    ScriptingReferences().QueueRelease(operation);
}

void AsyncOperation::DrainMainThreadReleases()
{
    ScriptingReferences().Drain();
}

void AsyncOperation::ReleaseScriptingReferences()
{
    ScriptingReferences().ReleaseAll();
}
