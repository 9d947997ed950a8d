// CoroutineRecord: one running script coroutine (an enumerator stepped by the delayed-call
// queue), its reference counting, the yield dispatch and the release queue through which managed
// Coroutine objects let go of their records.
//
// Threads: main thread, except QueueCoroutineRelease, which the finalizer thread calls.
#pragma once

#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/IntrusiveList.h"

#include <cstdint>

typedef struct _MonoClass MonoClass;
typedef struct _MonoMethod MonoMethod;
typedef struct _MonoObject MonoObject;
class MonoBehaviour;
class Object;
struct CoroutineRecord;

// How a coroutine waits on one kind of yielded object. Each waitable kind (operations, downloads,
// later sounds and network waits) registers its handler from its own subsystem, so the coroutine
// machinery knows none of them. A yielded object is the kind's when it is an instance of
// m_Class() and its first field, the native pointer, is set.
struct CoroutineYieldHandler
{
    MonoClass* (*m_Class)(); // null while the engine assembly is not loaded
    // Starts the wait on the native object. A wait that holds the record keeps a reference of
    // it (++m_RefCount) until the wait's cleanup drops it, and ends in CoroutineContinueCallback.
    void (*m_Wait)(CoroutineRecord& record, void* native, int instanceID);
    // Removes the behaviour's waits of this kind when its coroutines stop; may be null.
    void (*m_CancelWaits)(Object* behaviour);
};
// Later registrations of the same m_Wait replace the earlier one. Main thread.
void RegisterCoroutineYieldHandler(const CoroutineYieldHandler& handler);

// An object a record holds a reference of while it waits (an operation): m_Release drops the
// reference once the record finishes; m_StopWaiting removes the wait, then drops it.
struct CoroutineAwaitedKind
{
    void (*m_Release)(void* awaited);
    void (*m_StopWaiting)(void* awaited);
};

struct CoroutineRecord
{
    MonoObject* m_CoroutineEnumerator;
    uint32_t m_CoroutineEnumeratorGCHandle; // strong and pinned
    MonoMethod* m_CoroutineMethod;          // null when started from an enumerator object
    MonoMethod* m_MoveNext;
    MonoMethod* m_Current;
    // Direct calls of MoveNext and get_Current (enumerator classes only; null: the runtime's
    // invoke). They skip the invoke's argument handling and the boxing of MoveNext's result.
    uint8_t (*m_MoveNextThunk)(MonoObject* self, MonoObject** exception);
    MonoObject* (*m_CurrentThunk)(MonoObject* self, MonoObject** exception);
    MonoBehaviour* m_Behaviour; // null once stopped
    int m_RefCount;
    bool m_IsReferencedByMono; // a managed Coroutine object points to this record
    bool m_DoneRunning;
    CoroutineRecord* m_ContinueWhenFinished; // the one coroutine waiting for this one
    CoroutineRecord* m_WaitingFor;           // the coroutine this one waits for
    void* m_Awaited;                         // what this one waits for, with a reference; or null
    const CoroutineAwaitedKind* m_AwaitedKind;
    ListNode<CoroutineRecord> m_Node;        // in the behaviour's coroutine list

    CoroutineRecord();
};

// Makes a record holding one reference and a pinned handle on the enumerator.
CoroutineRecord* NewCoroutineRecord(MonoBehaviour* behaviour, MonoObject* enumerator, MonoMethod* method,
                                    MonoMethod* moveNext, MonoMethod* current);

// One step: MoveNext, then waits by what the enumerator yielded.
void ContinueCoroutine(CoroutineRecord* record);
// The queued continuation (user data: the record; its cleanup drops the queued reference).
void CoroutineContinueCallback(Object* behaviour, void* record);
void ReleaseCoroutineReference(CoroutineRecord* record);
// The managed Coroutine object went away (main thread).
void FreeCoroutineForScript(CoroutineRecord* record);

// Stopping: cancels the behaviour's queued continuations and the waits of every registered kind
// (their cleanups drop their references).
void CancelCoroutineWaits(Object* behaviour);
// A wait that holds an awaited object: the record keeps its reference until the object lets the
// record go on (TakeAwaited) or the record finishes or stops.
void SetAwaited(CoroutineRecord& record, void* awaited, const CoroutineAwaitedKind& kind);
// The awaited object is done: the record lets go of it. Null when it held none.
void ReleaseAwaited(CoroutineRecord& record);
// Stopping a record that waits for an awaited object: the wait is removed and its reference
// dropped (the record may be freed).
void StopWaitingForAwaited(CoroutineRecord* record);
// The queued continuation (from the next frame on, after Update), holding a reference of the record.
void QueueCoroutineNextFrame(CoroutineRecord& record);
// The cleanup a wait hands to its queue: drops the reference the wait held (user data: the record).
void CoroutineWaitCleanup(void* record);

// The finalizer thread hands records over here; DrainCoroutineReleaseQueue frees them on the
// main thread (each frame and before the runtime stops).
void QueueCoroutineRelease(CoroutineRecord* record);
void DrainCoroutineReleaseQueue();

// A new managed Coroutine object pointing to the record; null without the class.
MonoObject* NewManagedCoroutine(CoroutineRecord* record);
