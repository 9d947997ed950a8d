// The internal calls of OrvikEngine.AsyncOperation, sorted by method name. The handle keeps the
// native operation's address in its first field and owns one reference, which its finalizer
// gives back through InternalDestroy; that runs on the finalizer thread, so it only queues the
// release for the main thread. Shut-down releases the references of handles never finalized. A handle without an operation (never made by the engine) reads
// as a finished operation.
#include "Runtime/Export/AsyncOperationBindings.h"

#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/CoroutineRecord.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingObject.h"
#include "Runtime/Threads/MainThreadReleases.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstring>

ScriptingObject* NewScriptingAsyncOperation(AsyncOperation* operation)
{
    MonoClass* klass = GetCommonScriptingClasses().m_AsyncOperation;
    MonoObject* handle = klass != nullptr && operation != nullptr ? mono_object_new(mono_domain_get(), klass) : nullptr;
    if (handle == nullptr)
    {
        if (operation != nullptr)
            operation->Release();
        return nullptr;
    }
    std::memcpy(reinterpret_cast<char*>(handle) + kScriptingObjectHeaderSize, &operation, sizeof(operation));
    AsyncOperation::AddScriptingReference(operation);
    return reinterpret_cast<ScriptingObject*>(handle);
}

AsyncOperation* GetAsyncOperationOf(ScriptingObject* handle)
{
    if (handle == nullptr)
        return nullptr;
    AsyncOperation* operation = nullptr;
    std::memcpy(&operation, reinterpret_cast<const char*>(handle) + kScriptingObjectHeaderSize, sizeof(operation));
    return operation;
}

static void OrvikEngine_AsyncOperation_InternalDestroy(ScriptingObject* self)
{
    AsyncOperation::QueueMainThreadRelease(GetAsyncOperationOf(self));
}

static int OrvikEngine_AsyncOperation_get_isDone(ScriptingObject* self)
{
    AsyncOperation* operation = GetAsyncOperationOf(self);
    return operation == nullptr || operation->IsDone();
}

static int OrvikEngine_AsyncOperation_get_priority(ScriptingObject* self)
{
    AsyncOperation* operation = GetAsyncOperationOf(self);
    return operation != nullptr ? operation->GetPriority() : 0;
}

static float OrvikEngine_AsyncOperation_get_progress(ScriptingObject* self)
{
    AsyncOperation* operation = GetAsyncOperationOf(self);
    return operation != nullptr ? operation->GetProgress() : 1.0f;
}

static void OrvikEngine_AsyncOperation_set_priority(ScriptingObject* self, int priority)
{
    if (AsyncOperation* operation = GetAsyncOperationOf(self))
        operation->SetPriority(priority);
}

static const InternalCallEntry kAsyncOperationBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, AsyncOperation, InternalDestroy),
    ORVIK_INTERNAL_CALL(OrvikEngine, AsyncOperation, get_isDone),
    ORVIK_INTERNAL_CALL(OrvikEngine, AsyncOperation, get_priority),
    ORVIK_INTERNAL_CALL(OrvikEngine, AsyncOperation, get_progress),
    ORVIK_INTERNAL_CALL(OrvikEngine, AsyncOperation, set_priority),
};

namespace
{
// A coroutine that yields an operation holds a reference of it while it waits.
const CoroutineAwaitedKind kAwaitedOperation = {
    [](void* operation) { static_cast<AsyncOperation*>(operation)->Release(); },
    [](void* operation)
    {
        static_cast<AsyncOperation*>(operation)->CleanupCoroutine();
        static_cast<AsyncOperation*>(operation)->Release();
    },
};

// The operation completed: the record lets go of it, then goes on.
void AsyncOperationContinueCallback(Object* behaviour, void* record)
{
    ReleaseAwaited(*static_cast<CoroutineRecord*>(record));
    CoroutineContinueCallback(behaviour, record);
}

void WaitForAsyncOperation(CoroutineRecord& record, void* native, int instanceID)
{
    AsyncOperation* operation = static_cast<AsyncOperation*>(native);
    if (operation->IsDone())
        QueueCoroutineNextFrame(record);
    else if (!operation->HasCoroutineCallback())
    {
        // The wait holds one reference of the record (dropped by its cleanup); the record holds
        // one of the operation.
        ++record.m_RefCount;
        operation->Retain();
        SetAwaited(record, operation, kAwaitedOperation);
        operation->SetCoroutineCallback(&AsyncOperationContinueCallback, record.m_Behaviour, &record,
                                        &CoroutineWaitCleanup);
    }
    else
    {
        ErrorStringObject("This asynchronous operation is already being yielded from another coroutine. An "
                          "asynchronous operation can only be yielded once.",
                          instanceID);
        QueueCoroutineNextFrame(record);
    }
}

void InstallAsyncOperationHooks()
{
    RegisterCoroutineYieldHandler(
        {[] { return GetCommonScriptingClasses().m_AsyncOperation; }, &WaitForAsyncOperation, nullptr});
    RegisterMainThreadReleaseDrain(&AsyncOperation::DrainMainThreadReleases);
    RegisterShutDownRelease(&AsyncOperation::ReleaseScriptingReferences);
}
} // namespace

const InternalCallTable kAsyncOperationBindings =
    ORVIK_INTERNAL_CALL_TABLE_INSTALLING(kAsyncOperationBindingsEntries, &InstallAsyncOperationHooks);
