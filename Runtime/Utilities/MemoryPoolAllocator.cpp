// The shared node pools behind MemoryPoolAllocator. Main thread only.
#include "Runtime/Utilities/MemoryPoolAllocator.h"

namespace
{
const size_t kNodePoolBubbleSize = 32768;
const size_t kNodePoolBlockSizes[] = {16, 20, 56};
const size_t kNodePoolCount = sizeof(kNodePoolBlockSizes) / sizeof(kNodePoolBlockSizes[0]);
} // namespace

MemoryPool* GetNodeMemoryPool(size_t size, size_t alignment)
{
    static MemoryPool* s_Pools[kNodePoolCount] = {};
    for (size_t i = 0; i < kNodePoolCount; ++i)
    {
        size_t blockSize = kNodePoolBlockSizes[i];
        // Blocks sit at multiples of the block size from a heap-aligned bubble start.
        if (size > blockSize || alignment > kHeapAlignment || blockSize % alignment != 0)
            continue;
        if (!s_Pools[i])
            s_Pools[i] = new MemoryPool(true, "mempoolalloc", blockSize, kNodePoolBubbleSize);
        return s_Pools[i];
    }
    return nullptr;
}
