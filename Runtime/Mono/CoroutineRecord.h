// CoroutineRecord: one running script coroutine (an enumerator stepped by the delayed-call
// queue), its reference counting, the yield dispatch and the release queue through which managed
// Coroutine objects let go of their records.
//
// Threads: main thread, except QueueCoroutineRelease, which the finalizer thread calls.
#pragma once

#include "Runtime/BaseClasses/DelayedCallManager.h"
#include "Runtime/BaseClasses/IntrusiveList.h"

#include <cstdint>

typedef struct _MonoMethod MonoMethod;
typedef struct _MonoObject MonoObject;
class AsyncOperation;
class MonoBehaviour;
class Object;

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
    AsyncOperation* m_AsyncOperation;        // the operation this one waits for, with a reference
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

// Stopping: cancels the behaviour's queued continuations, request polls and keyboard polls
// (their cleanups drop their references).
void CancelCoroutineWaits(Object* behaviour);
// Stopping a record that waits for an operation: the wait is removed and its reference dropped
// (the record may be freed).
void StopWaitingForAsyncOperation(CoroutineRecord* record);

// Whether the on-screen keyboard is open; its subsystem installs the query. Without it a yielded
// keyboard waits a frame like any other object. A keyboard object (like a download request, which
// waits through WaitForWWW) is live when its first field, a native pointer, is set.
// Null: none. Main thread, while no coroutine waits on the keyboard.
void SetCoroutineKeyboardQuery(bool (*isKeyboardActive)());

// The finalizer thread hands records over here; DrainCoroutineReleaseQueue frees them on the
// main thread (each frame and before the runtime stops).
void QueueCoroutineRelease(CoroutineRecord* record);
void DrainCoroutineReleaseQueue();

// A new managed Coroutine object pointing to the record; null without the class.
MonoObject* NewManagedCoroutine(CoroutineRecord* record);
