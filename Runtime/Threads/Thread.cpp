#include "Runtime/Threads/Thread.h"

Thread::ThreadID Thread::s_MainThreadID = pthread_self();

void Thread::SetMainThreadID(ThreadID id)
{
    s_MainThreadID = id;
}

bool Thread::CurrentThreadIsMainThread()
{
    return IsCurrentThread(s_MainThreadID);
}
