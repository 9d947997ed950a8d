// The internal calls of OrvikEngine.AsyncOperation, sorted by method name. The handle keeps the
// native operation's address in its first field and owns one reference, which its finalizer
// gives back through InternalDestroy; that runs on the finalizer thread, so it only queues the
// release for the main thread. Shut-down releases the references of handles never finalized. A handle without an operation (never made by the engine) reads
// as a finished operation.
#include "Runtime/Export/AsyncOperationBindings.h"

#include "Runtime/Misc/AsyncOperation.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/ScriptingObject.h"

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

static const InternalCallEntry kEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, AsyncOperation, InternalDestroy),
    ORVIK_INTERNAL_CALL(OrvikEngine, AsyncOperation, get_isDone),
    ORVIK_INTERNAL_CALL(OrvikEngine, AsyncOperation, get_priority),
    ORVIK_INTERNAL_CALL(OrvikEngine, AsyncOperation, get_progress),
    ORVIK_INTERNAL_CALL(OrvikEngine, AsyncOperation, set_priority),
};

const InternalCallTable kAsyncOperationBindings = ORVIK_INTERNAL_CALL_TABLE(kEntries);
