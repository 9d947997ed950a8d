// PreloadManager: loads levels and assets in the background. Callers queue operations; one
// loading thread performs them one at a time, highest priority first, while the main thread
// keeps running frames. Each frame the main thread integrates thread-loaded objects within a
// time budget set by the background-loading priority, runs the main-thread step of an operation
// whose loading is done while the loading thread waits for it, and finally completes finished
// operations (resuming the coroutines that wait on them) and drops the queue's references.
//
// Threads: the main thread calls everything here; the loading thread runs the loading loop.
// Lock order: the loading mutex, then the queue mutex. The queue mutex guards the queue, the
// completed list and the loading operation and is never held while an operation runs. The
// loading mutex is held for the whole of Perform and the wait for the main-thread step, so
// LockPreloading gives the main thread a point where no background read is in progress. The
// main-thread step hand-off is the integrating-operation field plus a semaphore: the loading
// thread publishes the operation and blocks; the main thread takes it, runs the step and
// signals.
//
// No thread polls for the other: the idle loading thread sleeps on an event signalled when work
// is queued or the thread must stop, and the main thread's waiting loops (waiting for all
// operations, for the loading mutex, for the thread to stop) sleep on an event signalled when
// thread-loaded objects become ready to integrate, a main-thread step is due, an operation
// completes, the loading mutex is released, or the loop ends. The old poll intervals (0.1 s for
// the loading thread; 0.02, 0.004 and 0.01 s for the main thread) remain only as the longest
// such a sleep lasts before the sleeper looks again.
#pragma once

#include "Runtime/Misc/PreloadManagerOperation.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Threads/Semaphore.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Threads/ThreadEvent.h"

#include <atomic>
#include <string>
#include <vector>

// How the loading thread runs managed code: it attaches to the domain current on the main thread
// when it starts. The scripting runtime sets these when it starts; unset, the thread runs
// unattached, as it does without a runtime.
struct LoadingThreadScriptingHooks
{
    void* (*m_CurrentDomain)();
    void* (*m_Attach)(void* domain); // the thread's record for m_Detach
    void (*m_Detach)(void* thread);
};
void SetLoadingThreadScriptingHooks(const LoadingThreadScriptingHooks& hooks);

class PreloadManager
{
public:
    // The loading thread's stack.
    static const size_t kLoadingThreadStackSize = 512 * 1024;

    PreloadManager();
    // Stop must have run (ReleasePreloadManager does both).
    ~PreloadManager();
    PreloadManager(const PreloadManager&) = delete;
    PreloadManager& operator=(const PreloadManager&) = delete;

    // Queueing. The queue holds one reference to each operation until it is completed.
    void AddToQueue(PreloadManagerOperation* operation);
    // Queues a level load (modes: 0 replace the level, 1 additive, 2 the first scene from
    // "mainData", 3 preload the assets of a bundle without a level path). The caller owns the
    // returned reference and must Release it.
    AsyncOperation* LoadLevelAsync(const std::string& levelPath, const std::string& sharedAssetsPath, int levelIndex,
                                   int mode, bool mustCompleteNextFrame);

    // Main thread. Once per frame: blocks until everything queued is finished when an operation
    // must complete next frame or `completeQueued` asks for it, otherwise one
    // UpdatePreloadingSingleStep. A run on a fixed frame time completes what is queued, coroutines
    // resumed, in every frame, so that a background load ends on the same frame however slow the
    // loading thread is.
    void UpdatePreloading(bool completeQueued = false);
    // Starts the loading thread when work is queued, integrates thread-loaded objects within
    // the priority's budget, runs a due main-thread step and completes finished operations.
    void UpdatePreloadingSingleStep();
    // Blocks the main thread until nothing is queued or loading.
    void WaitForAllAsyncOperations();
    // True while an operation is queued or being performed.
    bool IsLoadingOrQueued();

    // Holds the loading mutex from the main thread, integrating meanwhile so that the loading
    // thread can finish the operation in progress. No operation starts until UnlockPreloading.
    void LockPreloading();
    void UnlockPreloading();

    // The background-loading priority (0 low, 1 below normal, 2 normal, 4 high), applied to the
    // loading thread at once when it runs. Starting the thread sets it to 1.
    void SetThreadPriority(int priority);
    int GetThreadPriority() const { return m_Thread.GetPriority(); }
    // Seconds of thread-loaded object integration per frame at a priority: 2, 4, 10 and 50 ms
    // for 0, 1, 2 and 4; 4 ms for any other value.
    static double GetIntegrationTimeBudget(int priority);

    // Quits the loading thread after its current operation (integrating meanwhile), completes
    // what finished and drops every queued operation without resuming its coroutine.
    void Stop();

private:
    static void* LoadingThreadEntry(void* self);
    void LoadingLoop();
    // Takes the queued operation of highest priority (the earliest of equals); null when empty.
    PreloadManagerOperation* TakeNextOperation();
    void ProcessCompletedOperations();
    // True when the main thread has work now: objects ready to integrate, a main-thread step
    // due, or completed operations. The waiting loops sleep only when it is false.
    bool HasMainThreadWork();
    // Sleeps the main thread until the loading side wakes it or `maxSeconds` pass.
    void WaitForLoadingThread(double maxSeconds);

    Thread m_Thread;

    Mutex m_QueueMutex;
    std::vector<PreloadManagerOperation*> m_Queue; // arrival order
    std::vector<PreloadManagerOperation*> m_CompletedOperations;
    PreloadManagerOperation* m_LoadingOperation;

    Mutex m_LoadingMutex;
    std::atomic<PreloadManagerOperation*> m_IntegratingOperation;
    Semaphore m_IntegrationSemaphore;

    // Wakes the idle loading thread: work queued, or the thread must stop.
    ThreadEvent m_LoadingThreadWake;
    // Wakes the main thread's waiting loops (see the top of the file).
    ThreadEvent m_MainThreadWake;
    // Set by the loading thread as its loop ends, before it wakes the main thread: Stop need not
    // wait for the thread record's running flag, which drops a moment later.
    std::atomic<bool> m_LoadingLoopEnded;

    // The main thread's managed domain, captured when the loading thread starts and forgotten
    // once the thread has attached to it.
    void* m_CapturedDomain;
};

// The one preload manager, made on first use.
PreloadManager& GetPreloadManager();
// The manager when it was made, else null.
PreloadManager* GetPreloadManagerPtr();
// Quit: stops the manager when it exists.
void StopPreloadManager();
// Quit: stops and deletes the manager when it exists.
void ReleasePreloadManager();
