// Entry of the test binaries that embed the managed runtime: the test process plays the engine's
// main thread, and ends as the player does, without the runtime's wait for its threads.
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Threads/Thread.h"
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    Thread::SetMainThreadID(Thread::CurrentThreadID());
    // As the player: in the runtime's default mode a collection requested from the main thread
    // aborts the process. A value set by the user wins.
    setenv("MONO_THREADS_SUSPEND", "preemptive", 0);
    testing::InitGoogleTest(&argc, argv);
    ExitScriptingProcess(RUN_ALL_TESTS());
}
