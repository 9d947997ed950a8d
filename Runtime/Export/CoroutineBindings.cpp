// The internal calls of OrvikEngine.Coroutine, sorted by method name. ReleaseCoroutine runs on
// the finalizer thread, so it only hands the record to the main thread's release queue.
#include "Runtime/Export/CoroutineBindings.h"

#include "Runtime/Mono/CoroutineRecord.h"
#include "Runtime/Mono/ScriptingObject.h"
#include "Runtime/Threads/MainThreadReleases.h"

#include <cstring>

static void OrvikEngine_Coroutine_ReleaseCoroutine(ScriptingObject* self)
{
    if (self == nullptr)
        return;
    // The record's address is the first field after the object header.
    CoroutineRecord* record = nullptr;
    std::memcpy(&record, reinterpret_cast<const char*>(self) + kScriptingObjectHeaderSize, sizeof(record));
    QueueCoroutineRelease(record);
}

static const InternalCallEntry kCoroutineBindingsEntries[] = {
    ORVIK_INTERNAL_CALL(OrvikEngine, Coroutine, ReleaseCoroutine),
};

// The records the finalizer thread hands over are freed with the frame's other releases.
static void InstallCoroutineReleases()
{
    RegisterMainThreadReleaseDrain(&DrainCoroutineReleaseQueue);
}

const InternalCallTable kCoroutineBindings =
    ORVIK_INTERNAL_CALL_TABLE_INSTALLING(kCoroutineBindingsEntries, &InstallCoroutineReleases);
