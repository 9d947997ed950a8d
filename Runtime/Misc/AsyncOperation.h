// AsyncOperation: a reference-counted piece of background work that scripts see as an
// asynchronous operation (done flag, progress, priority) and that a script coroutine can wait
// on. A new operation holds one reference, its creator's; the release that drops the last
// reference deletes it. While a coroutine waits, the operation stores the waiting behaviour by
// instance ID, so a behaviour destroyed meanwhile is simply not resumed.
//
// Threads: Retain and Release from any thread (each operation's own mutex guards its count).
// The coroutine wait is set, invoked and cleaned up on the main thread. AddScriptingReference and
// QueueMainThreadRelease from any thread (the managed handles and their finalizers);
// DrainMainThreadReleases and ReleaseScriptingReferences on the main thread.
#pragma once

#include "Runtime/Threads/Mutex.h"

class Object;

class AsyncOperation
{
public:
    typedef void (*CoroutineCallback)(Object* behaviour, void* coroutineData);
    typedef void (*CoroutineCleanup)(void* coroutineData);

    AsyncOperation();
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    // References.
    void Retain();
    // Deletes the operation when this drops the last reference.
    void Release();
    int GetRetainCount();

    // What scripts read.
    virtual bool IsDone() = 0;
    virtual float GetProgress() = 0;
    virtual int GetPriority() { return 0; }
    virtual void SetPriority(int priority) {}

    // The coroutine wait. A new wait replaces an old one without running its clean-up (the
    // scripting host sets one wait per operation).
    void SetCoroutineCallback(CoroutineCallback callback, Object* behaviour, void* coroutineData,
                              CoroutineCleanup cleanup);
    bool HasCoroutineCallback() const { return m_CoroutineCallback != nullptr; }
    // Resumes the waiting behaviour when it still exists; always runs the clean-up and clears
    // the wait.
    void InvokeCoroutine();
    // Runs the clean-up without resuming and clears the wait.
    void CleanupCoroutine();

    // A managed handle owns one reference, recorded here. Its finalizer gives it up off the main
    // thread: the release waits for the next drain on the main thread, so no operation is
    // deleted, and no wait cleaned up, while the main thread works with it. The queue is drained
    // each frame and before the runtime stops.
    static void AddScriptingReference(AsyncOperation* operation);
    static void QueueMainThreadRelease(AsyncOperation* operation);
    static void DrainMainThreadReleases();
    // Shut-down: drains, then releases every reference that handles still own. A handle the
    // collector never finalized (one a finished coroutine's enumerator still reaches, or one a
    // stale word on the stack keeps) would otherwise leak its operation. A finalizer that runs
    // later gives up nothing.
    static void ReleaseScriptingReferences();

protected:
    virtual ~AsyncOperation();

private:
    int m_RetainCount;
    Mutex m_RetainMutex;

    CoroutineCallback m_CoroutineCallback;
    CoroutineCleanup m_CoroutineCleanup;
    void* m_CoroutineData;
    int m_CoroutineBehaviourID; // the waiting behaviour, by instance ID
};
