// Entry of the native test binaries: the test process plays the engine's main thread.
#include "Runtime/Threads/Thread.h"
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    // The driver's shader cache writes from its own thread, which can still be running when the
    // process ends (the leak checker then fails stopping it), and would make runs depend on what
    // earlier runs left in the user's cache folder.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    Thread::SetMainThreadID(Thread::CurrentThreadID());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
