// Thread: a joinable engine thread with an abstract priority, over POSIX threads.
// A record is owned by one thread (usually the main thread), which alone calls Run,
// SetPriority and WaitForExit; the worker may poll IsQuitSignaled. The statics
// identify the main thread (engine start records it) and may be called from anywhere.
#pragma once

#include "Runtime/Threads/Semaphore.h"
#include <atomic>
#include <cstddef>
#include <ctime>
#include <pthread.h>
#include <sys/types.h>

class ThreadScheduler;

// Abstract priorities; any other value counts as the lowest.
enum ThreadPriority
{
    kLowPriority = 0,
    kBelowNormalPriority = 1, // halfway between the lowest and the creation priority
    kNormalPriority = 2,      // the priority the thread was created with
    kHighPriority = 4,
};

class Thread
{
public:
    typedef pthread_t ThreadID;
    typedef void* (*EntryFunction)(void* userData);

    Thread();
    // Logs "***Thread was not cleaned up!***" when the worker still runs or was never
    // joined; it never joins by itself, so every Run needs its WaitForExit.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts entry(userData) on a new thread with stackSize bytes of stack (0: the
    // platform default; small sizes are raised to the platform minimum), then applies a
    // priority set beforehand. extra is kept for the caller and not interpreted. False
    // (logged) when the thread could not be made or the record still holds an unjoined
    // thread.
    bool Run(EntryFunction entry, void* userData, size_t stackSize = 0, int extra = 0);
    // Optionally asks the worker to quit, then joins it. Does nothing on a record that
    // never ran; afterwards the record may run again.
    void WaitForExit(bool signalQuit);
    // Stores the abstract priority and, while the worker runs, applies it at once.
    void SetPriority(int priority);
    int GetPriority() const { return m_Priority; }

    // True from Run until entry returns (or until WaitForExit).
    bool IsRunning() const { return m_Running.load(); }
    // The stop request a worker may poll; cleared by Run.
    bool IsQuitSignaled() const { return m_QuitSignaled.load(); }
    void SignalQuit() { m_QuitSignaled.store(true); }

    // Suspends the calling thread, at microsecond resolution; resumes after signal
    // interruptions for the remaining time. Negative or NaN durations do not sleep.
    static void Sleep(double seconds);
    // The interval Sleep waits: whole seconds by single-precision floor, then the
    // double-precision fraction truncated to microseconds (0.05 -> 0 s, 50,000,000 ns).
    static timespec SleepInterval(double seconds);

    static ThreadID CurrentThreadID() { return pthread_self(); }
    static bool IsCurrentThread(ThreadID id) { return pthread_equal(pthread_self(), id) != 0; }

    // The engine's main thread: recorded once at engine start (tests record their own).
    static void SetMainThreadID(ThreadID id);
    static bool CurrentThreadIsMainThread();

    // Replaces the platform scheduler for every record (tests); null restores it.
    static void SetScheduler(ThreadScheduler* scheduler);

private:
    static void* ThreadEntry(void* self);
    void ApplyPriority(int priority);

    ThreadID m_Thread;
    bool m_HasThread;
    int m_StartPriority; // scheduling priority the worker was created with
    int m_Extra;
    void* m_UserData;
    EntryFunction m_Entry;
    std::atomic<bool> m_Running;
    std::atomic<bool> m_QuitSignaled;
    int m_Priority;

    // Linux ranks default-policy threads by nice value only; the worker reports its
    // kernel id at start so the owner can renice it (0: unknown, nice untouched).
    pid_t m_KernelThreadID;
    int m_StartNice;
    // Start handshake: the worker reports its id, then waits until Run has applied the
    // priority, so entry never runs at the creation priority by mistake.
    Semaphore m_WorkerStarted;
    Semaphore m_WorkerMayStart;

    static ThreadID s_MainThreadID;
    static ThreadScheduler* s_Scheduler;
};
