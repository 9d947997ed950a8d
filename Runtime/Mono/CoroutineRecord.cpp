// CoroutineRecord: stepping, yield dispatch, reference counting and the release queue. Main
// thread, except QueueCoroutineRelease (any thread, usually the finalizer thread).
#include "Runtime/Mono/CoroutineRecord.h"

#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/ManagerContext.h"
#include "Runtime/Mono/CommonScriptingClasses.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/LogAssert.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <mutex>
#include <vector>

namespace
{
// Continuation modes: after Update from the next frame on, the next fixed step, after rendering.
const DelayedCallMode kWaitNextFrameMode = kDelayedCallAfterUpdate | kDelayedCallNextFrame;
// Neither this mode nor the next one carries kDelayedCallNextFrame, so nothing here asks the queue
// to hold such a call over to a later frame.
const DelayedCallMode kWaitFixedStepMode = kDelayedCallFixedStep;
const DelayedCallMode kWaitEndOfFrameMode = kDelayedCallEndOfFrame;
const uint32_t kFieldAttributeStatic = 0x10;

std::vector<CoroutineYieldHandler>& YieldHandlers()
{
    // Built on first call, so a subsystem that registers during static initialisation still finds
    // a constructed list.
    static std::vector<CoroutineYieldHandler> s_Handlers;
    return s_Handlers;
}

// Made on first use and never destroyed: finalizers may still run during static destruction.
std::mutex& ReleaseQueueMutex()
{
    static std::mutex* s_Mutex = new std::mutex();
    return *s_Mutex;
}

// Touched only with ReleaseQueueMutex held, and never destroyed for the same reason as the mutex.
std::vector<CoroutineRecord*>& ReleaseQueue()
{
    static std::vector<CoroutineRecord*>* s_Queue = new std::vector<CoroutineRecord*>();
    return *s_Queue;
}

int BehaviourInstanceID(const CoroutineRecord* record)
{
    // A stopped record has no behaviour; its messages are then logged with instance ID 0.
    return record->m_Behaviour != nullptr ? record->m_Behaviour->GetInstanceID() : 0;
}

// The behaviour cancels its queued continuations before it goes (StopAllCoroutines; a queued
// continuation holds a reference, so its record is in the behaviour's list), so the queue may
// use it without looking it up: most of a resume's cost in long passes.
void QueueContinuation(CoroutineRecord* record, float delay, DelayedCallMode mode)
{
    // This reference belongs to the queued call and is dropped by CoroutineWaitCleanup. The
    // behaviour is dereferenced below, so a stopped record must not get here.
    ++record->m_RefCount;
    ScheduleDelayedCallForLiveTarget(&CoroutineContinueCallback, *record->m_Behaviour, delay, record, 0.0f,
                                     &CoroutineWaitCleanup, mode);
}

bool IsInstanceOf(MonoClass* klass, MonoClass* target)
{
    // A null target, a class that was not resolved, matches nothing. The false argument leaves
    // interfaces out of the check.
    return target != nullptr && (klass == target || mono_class_is_subclass_of(klass, target, false));
}

// The native pointer a handle object of the engine keeps in the first instance field its class
// declares (an IntPtr); null when the class declares none.
void* FirstNativePointer(MonoObject* object, MonoClass* declaringClass)
{
    void* iterator = nullptr;
    while (MonoClassField* field = mono_class_get_fields(declaringClass, &iterator))
    {
        if ((mono_field_get_flags(field) & kFieldAttributeStatic) != 0)
            continue;
        const int type = mono_type_get_type(mono_field_get_type(field));
        if (type != MONO_TYPE_I && type != MONO_TYPE_PTR)
            return nullptr;
        void* pointer = nullptr;
        mono_field_get_value(object, field, &pointer);
        return pointer;
    }
    return nullptr;
}

MonoClassField* CoroutinePointerField()
{
    MonoClass* coroutineClass = GetCommonScriptingClasses().m_Coroutine;
    return coroutineClass != nullptr ? mono_class_get_field_from_name(coroutineClass, "m_Ptr") : nullptr;
}

// The direct calls are typed for `bool MoveNext()` and `object get_Current()` (any reference type).
bool HasThunkableSignatures(MonoMethod* moveNext, MonoMethod* current)
{
    // The thunks return raw values, so the types must fit exactly. An enumerator whose get_Current
    // returns an int, for example, is refused here and goes through mono_runtime_invoke, which
    // boxes the result.
    MonoMethodSignature* moveNextSignature = mono_method_signature(moveNext);
    MonoMethodSignature* currentSignature = mono_method_signature(current);
    if (moveNextSignature == nullptr || currentSignature == nullptr ||
        mono_signature_get_param_count(moveNextSignature) != 0 || mono_signature_get_param_count(currentSignature) != 0)
        return false;
    const int moveNextType = mono_type_get_type(mono_signature_get_return_type(moveNextSignature));
    const int currentType = mono_type_get_type(mono_signature_get_return_type(currentSignature));
    return moveNextType == MONO_TYPE_BOOLEAN &&
           (currentType == MONO_TYPE_OBJECT || currentType == MONO_TYPE_CLASS || currentType == MONO_TYPE_STRING);
}

void FreeRecord(CoroutineRecord* record)
{
    ORVIK_ASSERT(Thread::CurrentThreadIsMainThread());
    // Handle 0 means none was made. Until the handle is freed, it alone is enough to keep the
    // enumerator alive.
    if (record->m_CoroutineEnumeratorGCHandle != 0)
        mono_gchandle_free(record->m_CoroutineEnumeratorGCHandle);
    delete record;
}
} // namespace

CoroutineRecord::CoroutineRecord()
    : m_CoroutineEnumerator(nullptr), m_CoroutineEnumeratorGCHandle(0), m_CoroutineMethod(nullptr), m_MoveNext(nullptr),
      m_Current(nullptr), m_MoveNextThunk(nullptr), m_CurrentThunk(nullptr), m_Behaviour(nullptr), m_RefCount(1),
      m_IsReferencedByMono(false), m_DoneRunning(false), m_ContinueWhenFinished(nullptr), m_WaitingFor(nullptr),
      m_Awaited(nullptr), m_AwaitedKind(nullptr), m_Node(this)
{
}

CoroutineRecord* NewCoroutineRecord(MonoBehaviour* behaviour, MonoObject* enumerator, MonoMethod* method,
                                    MonoMethod* moveNext, MonoMethod* current)
{
    CoroutineRecord* record = new CoroutineRecord();
    record->m_CoroutineEnumerator = enumerator;
    // Pinned because m_CoroutineEnumerator is a raw pointer the collector does not update; if the
    // object moved, the next step would call into stale memory.
    record->m_CoroutineEnumeratorGCHandle = mono_gchandle_new(enumerator, true);
    record->m_CoroutineMethod = method;
    record->m_MoveNext = moveNext;
    record->m_Current = current;
    if (!mono_class_is_valuetype(mono_object_get_class(enumerator)) && HasThunkableSignatures(moveNext, current))
    {
        // Both thunks are set together or stay null together, so a record never mixes a direct
        // MoveNext with an invoked get_Current on account of its signatures.
        record->m_MoveNextThunk =
            reinterpret_cast<uint8_t (*)(MonoObject*, MonoObject**)>(mono_method_get_unmanaged_thunk(moveNext));
        record->m_CurrentThunk =
            reinterpret_cast<MonoObject* (*)(MonoObject*, MonoObject**)>(mono_method_get_unmanaged_thunk(current));
    }
    record->m_Behaviour = behaviour;
    return record;
}

void ContinueCoroutine(CoroutineRecord* record)
{
    // MoveNext runs script code that may stop this very coroutine and drop the other references;
    // this one keeps the record valid until the call returns.
    ++record->m_RefCount;
    MonoObject* thrown = nullptr;
    bool keepsRunning = false;
    if (record->m_MoveNextThunk != nullptr)
        keepsRunning = record->m_MoveNextThunk(record->m_CoroutineEnumerator, &thrown) != 0 && thrown == nullptr;
    else
    {
        MonoObject* moved = mono_runtime_invoke(record->m_MoveNext, record->m_CoroutineEnumerator, nullptr, &thrown);
        // The invoke returns a boxed value, so its class is checked before unboxing. Anything but
        // a true boolean, or a thrown exception, counts as not running on.
        keepsRunning = thrown == nullptr && moved != nullptr &&
                       mono_object_get_class(moved) == mono_get_boolean_class() &&
                       *static_cast<mono_bool*>(mono_object_unbox(moved)) != 0;
    }
    // Only this step's reference is left, so the others were dropped during MoveNext. For example,
    // a count of 1 rises to 2 above, a stop takes it back to 1, and the release here brings it to
    // 0. The record may be freed by that, so nothing may read it afterwards.
    if (record->m_RefCount <= 1)
    {
        ReleaseCoroutineReference(record);
        return;
    }
    --record->m_RefCount;

    // An exception ends the coroutine because no continuation is queued. A coroutine waiting for
    // this one is not resumed; ReleaseCoroutineReference drops its reference when this record's
    // last one goes.
    if (thrown != nullptr)
    {
        LogManagedException(thrown, BehaviourInstanceID(record), "");
        return;
    }
    if (!keepsRunning)
    {
        if (CoroutineRecord* waiter = record->m_ContinueWhenFinished)
        {
            // Both links are cut before the waiter is stepped: its step may begin a new wait and
            // set m_WaitingFor again, and this record's final release must not drop the waiter's
            // reference a second time.
            waiter->m_WaitingFor = nullptr;
            record->m_ContinueWhenFinished = nullptr;
            if (waiter->m_Behaviour != nullptr)
                ContinueCoroutine(waiter);
            // Pays back the reference taken when the wait began. It comes after the step, so the
            // waiter stays alive throughout, and a stopped waiter is released without being
            // stepped.
            ReleaseCoroutineReference(waiter);
        }
        return;
    }
    // MoveNext may have stopped the coroutine while another reference keeps the record alive; its
    // yielded value is then not even read.
    if (record->m_Behaviour == nullptr)
        return;

    // Read before get_Current runs more script code, so the logging below does not depend on what
    // that code does to the record's behaviour.
    const int instanceID = BehaviourInstanceID(record);
    thrown = nullptr;
    MonoObject* current = record->m_CurrentThunk != nullptr
                              ? record->m_CurrentThunk(record->m_CoroutineEnumerator, &thrown)
                              : mono_runtime_invoke(record->m_Current, record->m_CoroutineEnumerator, nullptr, &thrown);
    if (thrown != nullptr)
    {
        LogManagedException(thrown, instanceID, "");
        return;
    }
    if (current == nullptr)
    {
        QueueContinuation(record, 0.0f, kWaitNextFrameMode);
        return;
    }

    const CommonScriptingClasses& classes = GetCommonScriptingClasses();
    MonoClass* klass = mono_object_get_class(current);
    void* handle = nullptr;
    if (IsInstanceOf(klass, classes.m_WaitForSeconds))
    {
        // Stays 0 if the field is missing. The mode still holds the call to the next frame, so
        // even a wait of 0 seconds does not resume within this step.
        float seconds = 0.0f;
        if (MonoClassField* field = mono_class_get_field_from_name(classes.m_WaitForSeconds, "m_Seconds"))
            mono_field_get_value(current, field, &seconds);
        QueueContinuation(record, seconds, kWaitNextFrameMode);
    }
    else if (IsInstanceOf(klass, classes.m_WaitForFixedUpdate))
        QueueContinuation(record, 0.0f, kWaitFixedStepMode);
    else if (IsInstanceOf(klass, classes.m_WaitForEndOfFrame))
        QueueContinuation(record, 0.0f, kWaitEndOfFrameMode);
    else if (IsInstanceOf(klass, classes.m_Coroutine))
    {
        CoroutineRecord* awaited = nullptr;
        if (MonoClassField* field = CoroutinePointerField())
            mono_field_get_value(current, field, &awaited);
        // With nothing left to wait for, the coroutine steps again inside this call and loses no
        // frame. A finished record can still be read here because the managed object's flag holds
        // back its deletion.
        if (awaited == nullptr || awaited->m_DoneRunning)
            ContinueCoroutine(record);
        else if (awaited->m_ContinueWhenFinished == nullptr)
        {
            // The two links are set as a pair, and the awaited record now owns a reference of this
            // one. No delayed call is queued: the resume comes from the awaited coroutine's last
            // step.
            awaited->m_ContinueWhenFinished = record;
            record->m_WaitingFor = awaited;
            ++record->m_RefCount;
        }
        else
            ORVIK_LOG_AT("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine "
                         "can wait for another coroutine!",
                         kLogModeLog, instanceID);
    }
    else
    {
        for (const CoroutineYieldHandler& handler : YieldHandlers())
        {
            MonoClass* handlerClass = handler.m_Class();
            if (IsInstanceOf(klass, handlerClass) && (handle = FirstNativePointer(current, handlerClass)) != nullptr)
            {
                // The handler now decides when the coroutine goes on. Returning at once avoids
                // queueing a second continuation, which would step it twice.
                handler.m_Wait(*record, handle, instanceID);
                return;
            }
        }
        // Reached by objects no handler takes, such as a boxed number, and by waitable objects
        // whose native pointer is null.
        QueueContinuation(record, 0.0f, kWaitNextFrameMode);
    }
}

void RegisterCoroutineYieldHandler(const CoroutineYieldHandler& handler)
{
    for (CoroutineYieldHandler& registered : YieldHandlers())
    {
        if (registered.m_Wait == handler.m_Wait)
        {
            // Replaced in place, so the order in which handlers are tried does not change and a
            // repeated registration adds no duplicate.
            registered = handler;
            return;
        }
    }
    YieldHandlers().push_back(handler);
}

void QueueCoroutineNextFrame(CoroutineRecord& record)
{
    // Takes its own reference through QueueContinuation, so a handler calling this must not add
    // one for the same wait.
    QueueContinuation(&record, 0.0f, kWaitNextFrameMode);
}

void CoroutineWaitCleanup(void* userData)
{
    ReleaseCoroutineReference(static_cast<CoroutineRecord*>(userData));
}

void SetAwaited(CoroutineRecord& record, void* awaited, const CoroutineAwaitedKind& kind)
{
    // Stores the pointer without taking a reference: the caller hands over one it already holds.
    // The kind is kept by address and must outlive the wait.
    record.m_Awaited = awaited;
    record.m_AwaitedKind = &kind;
}

void ReleaseAwaited(CoroutineRecord& record)
{
    void* awaited = record.m_Awaited;
    if (awaited == nullptr)
        return;
    // Cleared before the release, so a nested or repeated call finds null and the reference is
    // dropped once.
    record.m_Awaited = nullptr;
    record.m_AwaitedKind->m_Release(awaited);
}

void CoroutineContinueCallback(Object* behaviour, void* userData)
{
    CoroutineRecord* record = static_cast<CoroutineRecord*>(userData);
    // Stopping clears m_Behaviour, so a continuation that still arrives for a stopped record fails
    // this test and is not stepped.
    if (record->m_Behaviour != behaviour)
    {
        ErrorString("Coroutine continue failure");
        return;
    }
    ContinueCoroutine(record);
}

void ReleaseCoroutineReference(CoroutineRecord* record)
{
    if (--record->m_RefCount > 0)
        return;
    // Set before anything is let go, so a script that yields the managed object later sees a
    // finished coroutine and does not wait for it.
    record->m_DoneRunning = true;
    if (CoroutineRecord* waiter = record->m_ContinueWhenFinished)
    {
        // A normal finish has already taken this link, so a waiter found here belongs to a
        // coroutine that was stopped or threw. It is released, not resumed. That can end the
        // waiter too and run on down a chain; with both links cut first, the nested call does not
        // come back to this record.
        record->m_ContinueWhenFinished = nullptr;
        waiter->m_WaitingFor = nullptr;
        ReleaseCoroutineReference(waiter);
    }
    if (CoroutineRecord* awaited = record->m_WaitingFor)
    {
        // Removes the back link, or the awaited coroutine would later continue a record that is
        // gone.
        awaited->m_ContinueWhenFinished = nullptr;
        record->m_WaitingFor = nullptr;
    }
    // The awaited object's wait held a reference, so it no longer refers to this record.
    ReleaseAwaited(*record);
    record->m_Node.RemoveFromList();
    // While a managed object points here, the memory stays and FreeCoroutineForScript deletes it
    // later. Otherwise this was the last user.
    if (!record->m_IsReferencedByMono)
        FreeRecord(record);
}

void CancelCoroutineWaits(Object* behaviour)
{
    // Without the manager there is no queue to cancel in, and the handlers' waits are not visited
    // either.
    if (GetGameManagerIfExists(ManagerContext::kDelayedCallManager) == nullptr)
        return;
    DelayedCallManager& calls = GetDelayedCallManager();
    calls.CancelCalls(PPtr<Object>(behaviour), &CoroutineContinueCallback);
    for (const CoroutineYieldHandler& handler : YieldHandlers())
    {
        if (handler.m_CancelWaits != nullptr)
            handler.m_CancelWaits(behaviour);
    }
}

void StopWaitingForAwaited(CoroutineRecord* record)
{
    void* awaited = record->m_Awaited;
    if (awaited == nullptr)
        return;
    // Cleared first: the wait's cleanup may free the record. The awaited object's completion then
    // finds no wait, so the reference is dropped exactly once, here.
    record->m_Awaited = nullptr;
    // The record may be gone once this returns, so callers must not use it afterwards.
    record->m_AwaitedKind->m_StopWaiting(awaited);
}

void FreeCoroutineForScript(CoroutineRecord* record)
{
    if (record == nullptr || !record->m_IsReferencedByMono)
        return;
    // Still running or waiting: only the flag is dropped, and the final ReleaseCoroutineReference
    // deletes the record. Whichever side lets go last frees it, so it is freed once.
    if (record->m_RefCount > 0)
    {
        record->m_IsReferencedByMono = false;
        return;
    }
    // The release that brought the count to zero also took the node out of the list, so a node
    // still attached means that rule was broken. It is unlinked so the list keeps no pointer to
    // freed memory.
    if (record->m_Node.IsInList())
    {
        ErrorString("coroutine->m_Node.is_attached()");
        record->m_Node.RemoveFromList();
    }
    FreeRecord(record);
}

void QueueCoroutineRelease(CoroutineRecord* record)
{
    if (record == nullptr)
        return;
    // Only the pointer is stored. The record's count and flags are not atomic and belong to the
    // main thread, so they are not read here.
    std::lock_guard<std::mutex> lock(ReleaseQueueMutex());
    ReleaseQueue().push_back(record);
}

void DrainCoroutineReleaseQueue()
{
    std::vector<CoroutineRecord*> drained;
    {
        std::lock_guard<std::mutex> lock(ReleaseQueueMutex());
        // Swapping under the lock keeps it short: the finalizer thread can go on queueing while
        // the records are freed, and what it adds waits for the next drain.
        drained.swap(ReleaseQueue());
    }
    for (CoroutineRecord* record : drained)
        FreeCoroutineForScript(record);
}

MonoObject* NewManagedCoroutine(CoroutineRecord* record)
{
    MonoClass* coroutineClass = GetCommonScriptingClasses().m_Coroutine;
    MonoClassField* field = CoroutinePointerField();
    if (coroutineClass == nullptr || field == nullptr)
        return nullptr;
    MonoObject* object = mono_object_new(mono_domain_get(), coroutineClass);
    if (object == nullptr)
        return nullptr;
    mono_field_set_value(object, field, &record);
    // Set only once the object really holds the pointer. On the failure paths above it stays
    // false, so the record is freed by its count alone. The managed object is tracked by this flag
    // and adds nothing to m_RefCount.
    record->m_IsReferencedByMono = true;
    return object;
}
