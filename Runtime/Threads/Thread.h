// Thread: a joinable engine thread with an abstract priority.
// The statics identify the main thread; engine start records it.
#pragma once

#include <pthread.h>

class Thread
{
public:
    typedef pthread_t ThreadID;

    static ThreadID CurrentThreadID() { return pthread_self(); }
    static bool IsCurrentThread(ThreadID id) { return pthread_equal(pthread_self(), id) != 0; }

    // The engine's main thread: recorded once at engine start (tests record their own).
    static void SetMainThreadID(ThreadID id);
    static bool CurrentThreadIsMainThread();

private:
    static ThreadID s_MainThreadID;
};
