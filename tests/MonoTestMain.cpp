// Entry of the test binaries that embed the managed runtime: the test process plays the engine's
// main thread, and ends as the player does, without the runtime's wait for its threads.
#include "Runtime/Mono/ScriptingRuntime.h"
#include "Runtime/Threads/Thread.h"
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    Thread::SetMainThreadID(Thread::CurrentThreadID());
    testing::InitGoogleTest(&argc, argv);
    ExitScriptingProcess(RUN_ALL_TESTS());
}
