// Entry of the test binaries that embed the managed runtime: the test process plays the engine's
// main thread.
#include "Runtime/Threads/Thread.h"
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    Thread::SetMainThreadID(Thread::CurrentThreadID());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
