// Heap exhaustion in the allocators whose callers cannot handle null: a clear line, then abort.
#include "Runtime/Utilities/BaseAllocator.h"
#include "Runtime/Utilities/LinearChunkAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>

// AddressSanitizer's heap stops an impossible request itself, before our check sees null.
#if defined(__SANITIZE_ADDRESS__)
#define ORVIK_SKIP_UNDER_ASAN() GTEST_SKIP() << "the sanitizer's heap aborts impossible requests itself"
#else
#define ORVIK_SKIP_UNDER_ASAN()
#endif

TEST(AllocatorDeathTest, HeapExhaustionEndsTheProcessWithAClearLine)
{
    ORVIK_SKIP_UNDER_ASAN();
    EXPECT_DEATH(GetDefaultAllocator().Allocate(SIZE_MAX),
                 "^Out of memory: the heap could not supply 18446744073709551615 bytes for OrvikDefaultAllocator\n");
    EXPECT_DEATH(
        {
            LinearChunkAllocator list(1024);
            list.Allocate(SIZE_MAX - 1, 1);
        },
        "^Out of memory: the heap could not supply 18446744073709551614 bytes for LinearChunkAllocator\n");
    // Size plus alignment slack would wrap around.
    EXPECT_DEATH(
        {
            LinearChunkAllocator list(1024);
            list.Allocate(SIZE_MAX - 8, 64);
        },
        "LinearChunkAllocator");
}
